#include "game/settings.h"

#include <cstdint>
#include <cstdio>

#include "game/state.h"

namespace {

constexpr const char* kSettingsFile = "config.ini";

std::uint16_t* const kSettings[] = {&g_WindowSize, &g_KeyType, &g_PadType, &g_TimerDisplay};

}  // namespace

void LoadSettings() {
    std::FILE* file = std::fopen(kSettingsFile, "rb");
    if (file == nullptr) {
        g_WindowSize = WINDOW_640X480;
        g_KeyType = 0;
        g_PadType = 0;
        g_TimerDisplay = 0;
    } else {
        // A short file leaves the fields it does not hold as they were.
        for (std::uint16_t* field : kSettings) {
            unsigned char bytes[2];
            if (std::fread(bytes, 1, 2, file) != 2) break;
            *field = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
        }
        if (g_PadType > 3) g_PadType = 0;
        std::fclose(file);
    }
    // The records file "option.ini" comes with the records.
}

void SaveSettings() {
    std::FILE* file = std::fopen(kSettingsFile, "wb");
    if (file != nullptr) {
        for (const std::uint16_t* field : kSettings) {
            unsigned char bytes[2] = {static_cast<unsigned char>(*field & 0xFF),
                                      static_cast<unsigned char>(*field >> 8)};
            std::fwrite(bytes, 1, 2, file);
        }
        std::fclose(file);
    }
}
