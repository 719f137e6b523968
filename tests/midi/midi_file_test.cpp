// The Standard MIDI File reader on files built in the tests: parsing, merging, packing,
// tempo conversion, and every malformed shape failing cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "midi_file.h"
#include "midi_fixtures.h"
#include "platform/testing.h"
#include "sound_fixtures.h"

namespace {

using namespace miditest;

// Hands the list back through Midi_FreeEvents, so a failed ASSERT that leaves a test early still
// frees it. unique_ptr skips the deleter for a null pointer, which is what a failed parse gives.
struct FreeEvents {
    void operator()(MidiEvent* events) const { Midi_FreeEvents(events); }
};
using EventList = std::unique_ptr<MidiEvent, FreeEvents>;

// Gives a null list when the parse fails. Without a `timing` the reader fills a local one.
EventList Parse(const std::string& file, MidiTiming* timing = nullptr) {
    MidiTiming local{};
    MidiTiming* t = timing != nullptr ? timing : &local;
    return EventList(
        Midi_ParseFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), t));
}

// The records before the end marker.
std::vector<MidiEvent> Records(const MidiEvent* events) {
    std::vector<MidiEvent> out;
    // The walk stops on nothing but the end marker, and `events` must not be null. The copies are
    // shallow: a data.pointer in them is the same as in the list, so the list has to outlive their
    // use.
    for (const MidiEvent* e = events; e->type != kMidiEndMarker; ++e) out.push_back(*e);
    return out;
}

// Parses, packs and converts as a load does.
std::vector<MidiEvent> Convert(const std::string& file, EventList& keep) {
    // The parse must come first because it fills the timing that Midi_TicksToMs reads. The list
    // goes to the caller's `keep`, which also tells a failed parse (null) from a song without
    // records, as both return an empty vector.
    MidiTiming timing{};
    keep = Parse(file, &timing);
    if (!keep) return {};
    Midi_PackShortMessages(keep.get());
    Midi_TicksToMs(keep.get(), &timing);
    return Records(keep.get());
}

// One record as wanted after conversion. The message holds the status, then the first and second
// data byte, from the low end up: 0x643C90 is status 0x90, key 0x3C (60), velocity 0x64 (100). The
// type leaves the channel out, so status 0x91 has type 0x90.
struct Expected {
    std::uint32_t time;
    std::uint32_t message;  // packed short message; 0 for records that are not channel events
    std::uint16_t type;
};

struct GoodCase {
    const char* name;
    std::string file;
    std::vector<Expected> events;
};

// Times follow from ticks * tempo / division. With the default 500000 us and division 480, 480
// ticks are 500 ms; after a tempo of 250000 the next 480 add 250, giving 750. In the merged case
// 1000000 us make 240 ticks 500 ms for both other tracks. At division 3 a tick is 166.67 ms, so
// the notes fall at 166, 333 and 500; cutting each delta to whole milliseconds would give 166, 332
// and 498.
TEST(MidiFileTest, WellFormedFilesGiveTimedPackedRecords) {
    const std::string text200(200, 'x');
    const std::vector<GoodCase> cases = {
        {"note on and off half a second apart",
         Smf(0, 480, {NoteOn(0, 0, 60, 100) + NoteOff(480, 0, 60) + EndOfTrack()}),
         {{0, 0x643C90, 0x90}, {500, 0x3C80, 0x80}}},
        {"tempo change applies from the next record",
         Smf(0, 480,
             {NoteOn(480, 0, 60, 100) + Tempo(0, 250000) + NoteOff(480, 0, 60) + EndOfTrack()}),
         {{500, 0x643C90, 0x90}, {500, 0, 0xFF}, {750, 0x3C80, 0x80}}},
        {"running status continues the last channel status",
         Smf(0, 96,
             {VarLen(0) + Bytes({0x91, 0x3C, 0x40}) + VarLen(96) + Bytes({0x3E, 0x41}) +
              VarLen(96) + Bytes({0x40, 0x00}) + EndOfTrack()}),
         {{0, 0x403C91, 0x90}, {500, 0x413E91, 0x90}, {1000, 0x004091, 0x90}}},
        {"running status survives meta events; one-byte messages",
         Smf(0, 480,
             {VarLen(0) + Bytes({0xC2, 0x05}) + Meta(0, 0x01, "hi") + VarLen(0) + Bytes({0x06}) +
              VarLen(0) + Bytes({0xD3, 0x70}) + VarLen(0) + Bytes({0xE4, 0x00, 0x40}) +
              EndOfTrack()}),
         {{0, 0x05C2, 0xC0},
          {0, 0, 0xFF},
          {0, 0x06C2, 0xC0},
          {0, 0x70D3, 0xD0},
          {0, 0x4000E4, 0xE0}}},
        {"text of 200 bytes with a two-byte length is skipped whole",
         Smf(0, 480, {Meta(0, 0x01, text200) + NoteOn(0, 0, 64, 1) + EndOfTrack()}),
         {{0, 0, 0xFF}, {0, 0x014090, 0x90}}},
        {"short form of the sequence number",
         Smf(0, 480, {Meta(0, 0x00, "") + NoteOn(0, 0, 64, 1) + EndOfTrack()}),
         {{0, 0, 0xFF}, {0, 0x014090, 0x90}}},
        {"tempo 0 keeps the previous tempo",
         Smf(0, 480, {Tempo(0, 0) + NoteOn(480, 0, 60, 1) + EndOfTrack()}),
         {{0, 0, 0xFF}, {500, 0x013C90, 0x90}}},
        {"a track without end-of-track keeps its last event",
         Smf(0, 480, {NoteOn(0, 0, 60, 1) + NoteOff(480, 0, 60)}),
         {{0, 0x013C90, 0x90}, {500, 0x3C80, 0x80}}},
        {"an empty track", Smf(0, 480, {""}), {}},
        {"format 1 with no tracks", Smf(1, 480, {}), {}},
        {"format 1 merges by time, track order on equal times",
         Smf(1, 480,
             {Tempo(0, 1000000) + EndOfTrack(),
              NoteOn(240, 1, 60, 1) + NoteOff(240, 1, 60) + EndOfTrack(),
              NoteOn(240, 2, 62, 1) + NoteOff(480, 2, 62) + EndOfTrack()}),
         {{0, 0, 0xFF},
          {500, 0x013C91, 0x90},
          {500, 0x013E92, 0x90},
          {1000, 0x3C81, 0x80},
          {1500, 0x3E82, 0x80}}},
        {"fractions of a millisecond carry over",
         Smf(0, 3,
             {NoteOn(1, 0, 60, 1) + NoteOn(1, 0, 61, 1) + NoteOn(1, 0, 62, 1) + EndOfTrack()}),
         {{166, 0x013C90, 0x90}, {333, 0x013D90, 0x90}, {500, 0x013E90, 0x90}}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        EventList keep;
        std::vector<MidiEvent> got = Convert(c.file, keep);
        ASSERT_TRUE(keep);
        ASSERT_EQ(got.size(), c.events.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].time, c.events[i].time);
            EXPECT_EQ(got[i].type, c.events[i].type);
            // A 0 marks a value that is not compared, since a meta record can keep other data
            // there, such as a tempo.
            if (c.events[i].message != 0) {
                EXPECT_EQ(got[i].data.value, c.events[i].message);
            }
        }
    }
}

// Looks at the parser's output before packing and conversion, so times are still ticks: the SysEx
// stands at 10. The end-of-track events leave no records, which makes four: three metas and the
// SysEx.
TEST(MidiFileTest, MetaAndSysExRecordsKeepTheirContents) {
    const std::string text200(200, 'q');
    std::string file = Smf(1, 480,
                           {Tempo(0, 400000) + Meta(0, 0x58, Bytes({6, 3, 24, 8})) +
                                Meta(0, 0x03, text200) + EndOfTrack(),
                            SysEx(10, Bytes({0x7E, 0x7F, 0x09, 0x01, 0x22, 0x33})) + EndOfTrack()});
    MidiTiming timing{};
    EventList events = Parse(file, &timing);
    ASSERT_TRUE(events);
    EXPECT_EQ(timing.format, 1);
    EXPECT_EQ(timing.division, 480);
    EXPECT_EQ(timing.trackCount, 1);  // merged
    std::vector<MidiEvent> records = Records(events.get());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].metaType, 0x51);
    EXPECT_EQ(records[0].data.value, 400000u);
    EXPECT_EQ(records[1].metaType, 0x58);
    EXPECT_EQ(records[1].data.data1, 6);
    EXPECT_EQ(records[1].data.data2, 3);
    EXPECT_EQ(records[2].metaType, 0x03);
    // The string is built without a length, so the match also shows that the reader put a zero
    // after the 200 bytes.
    EXPECT_EQ(std::string(static_cast<const char*>(records[2].data.pointer)), text200);
    EXPECT_EQ(records[3].type, 0xF0);
    EXPECT_EQ(records[3].time, 10u);
    // The length counts the six data bytes without the leading F0, so seven bytes are compared
    // below. The input does not end in F7, and its last byte, 0x33, gives way to one.
    ASSERT_EQ(records[3].length, 6u);
    const auto* sysex = static_cast<const std::uint8_t*>(records[3].data.pointer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sysex), 7),
              Bytes({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0x22, 0xF7}));
}

struct BadCase {
    const char* name;
    std::string file;
    bool unknownEvent = false;
};

TEST(MidiFileTest, MalformedFilesFailWithoutReadingPastTheirEnd) {
    const std::string good = NoteOn(0, 0, 60, 1) + EndOfTrack();
    std::string lengthPastEnd = Smf(0, 480, {good});
    // The header chunk takes 14 bytes (4 + 4 + 6), and byte 7 of the track chunk is the low byte
    // of its big-endian length. `good` is 8 bytes long, so the field now says 9, one more than the
    // file holds.
    lengthPastEnd[14 + 7] = static_cast<char>(good.size() + 1);
    const std::vector<BadCase> cases = {
        {"empty file", ""},
        {"short header", Header(0, 1, 480).substr(0, 13)},
        {"header without a track", Header(0, 1, 480)},
        {"header length 7", Header(0, 1, 480, 7) + Track(good)},
        {"format 2", Header(2, 1, 480) + Track(good)},
        {"34 tracks", Header(1, 34, 480) + Track(good)},
        {"division 0", Smf(0, 0, {good})},
        {"track length past the end", lengthPastEnd},
        {"cut inside a track header", Header(0, 1, 480) + "MTrk" + Bytes({0, 0})},
        {"fewer tracks than the header says", Header(1, 2, 480) + Track(good)},
        {"five-byte delta time", Smf(0, 480, {Bytes({0x81, 0x80, 0x80, 0x80, 0x00}) + good})},
        {"delta time cut by the track end", Smf(0, 480, {Bytes({0x81})})},
        {"note cut by the track end", Smf(0, 480, {VarLen(0) + Bytes({0x90, 0x3C})})},
        {"status cut by the track end", Smf(0, 480, {NoteOn(0, 0, 60, 1) + VarLen(5)})},
        {"meta length past the track end",
         Smf(0, 480, {VarLen(0) + Bytes({0xFF, 0x01, 0x10, 'a'}) + EndOfTrack()})},
        {"meta type cut", Smf(0, 480, {VarLen(0) + Bytes({0xFF})})},
        {"five-byte meta length",
         Smf(0, 480, {VarLen(0) + Bytes({0xFF, 0x01, 0x80, 0x80, 0x80, 0x80, 0x01}) + good})},
        {"SysEx length past the track end",
         Smf(0, 480, {VarLen(0) + Bytes({0xF0, 0x7F, 0x01}) + EndOfTrack()})},
        {"a failing second track frees the first",
         Smf(1, 480,
             {Meta(0, 0x01, "text") + SysEx(0, Bytes({1, 0xF7})) + EndOfTrack(),
              Bytes({0x81, 0x81, 0x81, 0x81, 0x81})})},
        {"data byte without running status", Smf(0, 480, {VarLen(0) + Bytes({0x3C, 0x40})}), true},
        {"system common status", Smf(0, 480, {VarLen(0) + Bytes({0xF1, 0x00}) + good}), true},
        {"realtime status after a text",
         Smf(0, 480, {Meta(0, 0x01, "abc") + VarLen(0) + Bytes({0xF8}) + good}), true},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The box counts below are for one file, so boxes left by the case before must be gone.
        soundtest::ResetHost();
        // An exact-size heap copy, so that a read past the end is caught under ASan.
        std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[c.file.size()]);
        std::memcpy(bytes.get(), c.file.data(), c.file.size());
        MidiTiming timing{};
        EXPECT_EQ(Midi_ParseFile(bytes.get(), c.file.size(), &timing), nullptr);
        const auto& boxes = platform::testing::MessageBoxes();
        if (c.unknownEvent) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Unknown MIDI Event");
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(boxes[0].style & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST(MidiFileTest, HelpersReadNumbersAndPackMessages) {
    struct VarLenCase {
        std::string bytes;
        std::uint32_t value;
        std::uint32_t used;
    };
    // Each byte gives seven bits, high ones first, and a set top bit means that another follows:
    // C0 80 00 is 0x40 << 14, or 0x100000. Four bytes give at most 28 bits, hence 0x0FFFFFFF as
    // the largest value.
    const std::vector<VarLenCase> varLens = {
        {Bytes({0x00}), 0, 1},
        {Bytes({0x7F}), 0x7F, 1},
        {Bytes({0x81, 0x00}), 0x80, 2},
        {Bytes({0xC0, 0x80, 0x00}), 0x100000, 3},
        {Bytes({0xFF, 0xFF, 0xFF, 0x7F}), 0x0FFFFFFF, 4},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), 0, 0},  // more than four bytes
        {Bytes({0x81}), 0, 0},                          // cut off
    };
    for (const VarLenCase& c : varLens) {
        // Starts at a value no case expects, so a failing read has to write 0 and cannot just
        // leave it alone.
        std::uint32_t used = 99;
        const auto* p = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(Midi_ReadVarLen(p, p + c.bytes.size(), &used), c.value);
        EXPECT_EQ(used, c.used);
    }
    const std::uint8_t big[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(Midi_ReadBigEndian(2, big), 0x1234u);
    EXPECT_EQ(Midi_ReadBigEndian(4, big), 0x12345678u);
    EXPECT_EQ(Midi_ReadBigEndian(5, big), 0u);

    MidiEvent event{};
    event.data.data1 = 0x3C;
    event.data.data2 = 0x7F;
    // The channel goes into the low half of the status: 0x90 with 9 gives 0x99. Types 0xC0 and
    // 0xD0 take one data byte, so data2 is dropped, while 0xFF and 0xF0 have no short form and
    // pack to 0.
    event.channel = 9;
    const std::pair<std::uint16_t, std::uint32_t> packs[] = {
        {0x80, 0x7F3C89}, {0x90, 0x7F3C99}, {0xA0, 0x7F3CA9}, {0xB0, 0x7F3CB9}, {0xC0, 0x3CC9},
        {0xD0, 0x3CD9},   {0xE0, 0x7F3CE9}, {0xFF, 0},        {0xF0, 0},
    };
    for (auto [type, packed] : packs) {
        event.type = type;
        EXPECT_EQ(Midi_PackShortMessage(event), packed) << type;
    }
    char copy[4];
    // The size includes the closing zero, so four bytes hold three characters.
    Midi_CopyString(copy, "abcdef", sizeof copy);
    EXPECT_STREQ(copy, "abc");
}

TEST(MidiFileTest, WholeFileReadsIntoMemoryAndMissingFilesFail) {
    soundtest::TempFolder folder;
    std::string file = OneNoteSong(69, 100);
    soundtest::Write(folder.File("a.mid"), file);
    MidiFileBytes bytes = Midi_LoadWholeFile(folder.File("a.mid").c_str());
    ASSERT_NE(bytes.bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.bytes), bytes.size), file);
    Midi_FreeWholeFile(bytes);
    // The call clears the caller's own struct, so no stale pointer remains in it.
    EXPECT_EQ(bytes.bytes, nullptr);
    EXPECT_EQ(Midi_LoadWholeFile(folder.File("none.mid").c_str()).bytes, nullptr);
    // A named pipe or a folder in the song's place is no file to read, and never waited on.
    ASSERT_TRUE(testsupport::MakeNamedPipe(folder.File("pipe.mid")));
    EXPECT_EQ(Midi_LoadWholeFile(folder.File("pipe.mid").c_str()).bytes, nullptr);
    EXPECT_EQ(Midi_LoadWholeFile(folder.Path().c_str()).bytes, nullptr);
}

}  // namespace
