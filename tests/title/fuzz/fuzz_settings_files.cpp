// Fuzz targets for the readers of "config.ini" and "option.ini": any bytes give settings and
// records that the game can use, and a records file written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/records.h"
#include "game/settings.h"
#include "game/state.h"

namespace {

void CheckSettings(const std::uint8_t* data, std::size_t size) {
    g_WindowSize = g_KeyType = g_PadType = g_TimerDisplay = 0;
    ReadSettingsImage(data, size);
    if (g_WindowSize > 3 || g_KeyType > 2 || g_PadType > 3) std::abort();
    if (size >= 8 && g_TimerDisplay != (data[6] | data[7] << 8)) std::abort();
}

void CheckRecords(const std::uint8_t* data, std::size_t size) {
    ReadRecordsImage(data, size);
    if (g_Record.highestStage < 1 || g_Record.highestStage > 12) std::abort();
    if (g_Record.header[1] > MAX_FINISHED_GAMES) std::abort();
    unsigned char first[RECORDS_FILE_SIZE];
    unsigned char second[RECORDS_FILE_SIZE];
    WriteRecordsImage(first);
    ReadRecordsImage(first, sizeof first);
    WriteRecordsImage(second);
    if (std::memcmp(first, second, sizeof first) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef FUZZ_RECORDS
    CheckRecords(data, size);
#else
    CheckSettings(data, size);
#endif
    return 0;
}
