// The records file "option.ini": every field of g_Record in order, little-endian, complemented.
#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "game/file_replace.h"
#include "game/records.h"
#include "game/state.h"
#include "platform/regular_file.h"

namespace {

constexpr const char* kRecordsFile = "option.ini";

// Fixed words that every build that shares records files must keep.
constexpr std::uint16_t kFormatMarker = 0x5643;
constexpr std::uint16_t kHeaderDefault = 0x0104;
constexpr std::uint32_t kCheckWordDefault = 0x00574F43;
constexpr std::uint32_t kReservedADefault = 0x00410000;
constexpr std::uint32_t kReservedBDefault = 0x00420000;
// Entry 14 of bestTimes holds the sum of the entries before it, so the sum stops short of it.
constexpr std::size_t kCheckedTimes = 14;
constexpr std::uint16_t kLowestStage = 1;
constexpr std::uint16_t kHighestStage = 12;

// Calls visit(field) for every field of the record in the file's order.
template <class Visit>
void ForEachField(SaveRecord& record, Visit visit) {
    // This order and the field widths are the file format. The widths must add up to
    // RECORDS_FILE_SIZE, because reading and writing both walk the bytes without a bounds check.
    for (std::uint16_t& word : record.header) visit(word);
    visit(record.highestStage);
    visit(record.reservedWord);
    for (std::uint32_t& time : record.bestTimes) visit(time);
    for (std::uint32_t& word : record.reservedA) visit(word);
    for (std::uint32_t& word : record.reservedB) visit(word);
}

std::uint32_t SumOfBestTimes(const SaveRecord& record) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kCheckedTimes; ++i) sum += record.bestTimes[i];
    return sum;
}

void SetDefaults() {
    g_Record = {};
    g_Record.header[14] = kHeaderDefault;
    g_Record.bestTimes[14] = kCheckWordDefault;
    g_Record.reservedA[14] = kReservedADefault;
    g_Record.reservedB[14] = kReservedBDefault;
    g_Record.highestStage = kLowestStage;
    // Fills entries 0 to 12 only, so the word put in entry 14 above stays until WriteRecordsImage
    // replaces it with the sum.
    ResetBestTimes();
}

}  // namespace

void ReadRecordsImage(const unsigned char* bytes, std::size_t size) {
    // A file too short for the whole record holds nothing that can be trusted.
    if (bytes == nullptr || size < RECORDS_FILE_SIZE) {
        SetDefaults();
        return;
    }
    std::size_t at = 0;
    ForEachField(g_Record, [&](auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        Field value = 0;
        // The lowest byte comes first and the complement is undone afterwards: BC A9 gives 0xA9BC,
        // which becomes 0x5643.
        for (std::size_t i = 0; i < sizeof(Field); ++i)
            value = static_cast<Field>(value | static_cast<Field>(bytes[at + i]) << (8 * i));
        field = static_cast<Field>(~value);
        at += sizeof(Field);
    });
    // The sum needs all the fields in g_Record, whose former values are gone by now, so a mismatch
    // resets the whole record.
    if (SumOfBestTimes(g_Record) != g_Record.bestTimes[14] && g_Record.header[0] == kFormatMarker) {
        SetDefaults();
        return;
    }
    // Another marker is used as read, but only with values that the game can work with.
    g_Record.header[1] = std::min(g_Record.header[1], MAX_FINISHED_GAMES);
    // The sum covers the times alone, so this range is applied even when it matches: 0 becomes 1
    // and 40 becomes 12.
    g_Record.highestStage = std::clamp(g_Record.highestStage, kLowestStage, kHighestStage);
}

void WriteRecordsImage(unsigned char (&bytes)[RECORDS_FILE_SIZE]) {
    g_Record.bestTimes[14] = SumOfBestTimes(g_Record);
    g_Record.header[0] = kFormatMarker;
    // Copied after the check word and marker are set, so that the image carries both.
    SaveRecord copy = g_Record;
    std::size_t at = 0;
    ForEachField(copy, [&](auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        // The complement of a 16-bit word is an int, and the cast brings it back to the field's
        // width.
        const Field stored = static_cast<Field>(~field);
        for (std::size_t i = 0; i < sizeof(Field); ++i)
            bytes[at + i] = static_cast<unsigned char>(stored >> (8 * i));
        at += sizeof(Field);
    });
}

void LoadRecords() {
    unsigned char bytes[RECORDS_FILE_SIZE];
    // Stays 0 when the file can't be opened, so ReadRecordsImage sets the defaults without looking
    // at the unfilled bytes.
    std::size_t size = 0;
    RemoveStaleTemporaries(kRecordsFile);
    if (std::FILE* file = platform::OpenRegularFileForRead(kRecordsFile)) {
        size = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
    }
    ReadRecordsImage(bytes, size);
}

bool SaveRecords() {
    unsigned char bytes[RECORDS_FILE_SIZE];
    // Changes g_Record too, so its marker and check word are updated even if the write then fails.
    WriteRecordsImage(bytes);
    return ReplaceFileContents(kRecordsFile, bytes, sizeof bytes);
}
