/*
 * Moves four 16-bit settings between the shared globals and a small binary file, low byte first.
 * Reading and writing walk the same table of pointers, so the two directions agree on the layout.
 * Loading and saving the settings also load and save the records.
 */
#include "game/settings.h"

#include <cstdint>
#include <cstdio>

#include "game/file_replace.h"
#include "game/input.h"
#include "game/records.h"
#include "game/state.h"
#include "platform/regular_file.h"

namespace {

constexpr const char* kSettingsFile = "config.ini";

// The order here is the file format: entry k sits at bytes 2k and 2k + 1. SaveSettings writes two
// bytes per entry into a buffer of SETTINGS_FILE_SIZE, so a new entry needs that constant raised
// as well.
std::uint16_t* const kSettings[] = {&g_WindowSize, &g_KeyType, &g_PadType, &g_TimerDisplay};

void SetDefaults() {
    g_WindowSize = WINDOW_640X480;
    g_KeyType = KEYTYPE_ZX;
    g_PadType = PADTYPE_A;
    g_TimerDisplay = 0;
}

}  // namespace

// With three bytes of input, just the window size is read: at is then 2, and 2 + 2 > 3 ends the
// loop.
void ReadSettingsImage(const unsigned char* bytes, std::size_t size) {
    std::size_t at = 0;
    for (std::uint16_t* field : kSettings) {
        if (at + 2 > size) break;
        *field = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
    }
    // The window size and the layouts index tables: a value out of range takes the default.
    if (g_WindowSize > WINDOW_960X720) g_WindowSize = WINDOW_640X480;
    if (g_KeyType > KEYTYPE_SXZC) g_KeyType = KEYTYPE_ZX;
    if (g_PadType > PADTYPE_D) g_PadType = PADTYPE_A;
}

void LoadSettings() {
    RemoveStaleTemporaries(kSettingsFile);
    if (std::FILE* file = platform::OpenRegularFileForRead(kSettingsFile)) {
        unsigned char bytes[SETTINGS_FILE_SIZE];
        const std::size_t size = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        ReadSettingsImage(bytes, size);
    } else {
        SetDefaults();
    }
    LoadRecords();
}

void SaveSettings() {
    unsigned char bytes[SETTINGS_FILE_SIZE];
    std::size_t at = 0;
    for (const std::uint16_t* field : kSettings) {
        bytes[at++] = static_cast<unsigned char>(*field & 0xFF);
        bytes[at++] = static_cast<unsigned char>(*field >> 8);
    }
    ReplaceFileContents(kSettingsFile, bytes, sizeof bytes);
    SaveRecords();
}
