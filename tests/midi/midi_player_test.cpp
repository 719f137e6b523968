// The MIDI player on the headless host's virtual clock: dispatch times, loop, pause, resume,
// stop, loads of the playing song, SysEx and the timer period.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "midi_fixtures.h"
#include "midi_player.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

using namespace miditest;
namespace pt = platform::testing;

// At division 500 and the default tempo one tick is one millisecond.
std::string NotesAt(const std::vector<std::uint32_t>& times) {
    // Takes ascending times and turns them into deltas: 0, 10, 11 become 0, 10, 1. A smaller time
    // after a larger one would wrap in the unsigned subtraction. Keys count up from 60, so a test
    // can tell its notes apart.
    std::string events;
    std::uint32_t previous = 0;
    int key = 60;
    for (std::uint32_t t : times) {
        events += NoteOn(t - previous, 0, key++, 100);
        previous = t;
    }
    return Smf(0, 500, {events + EndOfTrack()});
}

std::vector<DWORD> AllOffMessages() {
    std::vector<DWORD> out;
    for (DWORD channel = 0; channel < 16; ++channel) {
        // Controllers 0x78 (all sound off) and 0x7B (all notes off) with value 0, for 16 channels:
        // 32 messages in the order the tests expect from the player.
        out.push_back(0x78B0 + channel);
        out.push_back(0x7BB0 + channel);
    }
    return out;
}

// Gives each test a reset host and an open player, and expects closing to succeed even where a
// test leaves its song playing.
class MidiPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::ResetHost();
        ASSERT_EQ(Midi_Open(), 1);
    }
    void TearDown() override { EXPECT_EQ(Midi_Close(), 1); }

    void Load(int song, const std::string& file) {
        std::string path = folder.File("song" + std::to_string(song) + ".mid");
        soundtest::Write(path, file);
        ASSERT_EQ(Midi_Load(song, path.c_str()), 1);
    }

    // Moves the clock a millisecond at a time, firing the timer as it comes due.
    static void Run(int ms) {
        // Single steps let a tick fall on its own millisecond, which the exact send times in the
        // tests depend on.
        for (int i = 0; i < ms; ++i) {
            soundtest::AdvanceClockMs(1);
            pt::RunDueTimers();
        }
    }

    // The note-on keys sent, each with its time relative to `start`.
    static std::vector<std::pair<int, DWORD>> NotesSent(DWORD start) {
        std::vector<std::pair<int, DWORD>> out;
        // Reads what was logged since the last ClearMidiMessages. Masking the low half of the
        // status takes note-ons of any channel, and the key sits in the second byte.
        for (const auto& m : pt::MidiMessages())
            if ((m.message & 0xF0) == 0x90)
                out.push_back({(m.message >> 8) & 0x7F, m.time - start});
        return out;
    }

    soundtest::TempFolder folder;
};

using Notes = std::vector<std::pair<int, DWORD>>;

TEST_F(MidiPlayerTest, EventsGoOutAtTheFirstTickAfterTheirTime) {
    Load(0, NotesAt({0, 10, 11, 500}));
    DWORD start = timeGetTime();
    ASSERT_EQ(Midi_Play(0, 0), 1);
    EXPECT_EQ(pt::ActiveTimerPeriods(), std::vector<UINT>{5});
    Run(600);
    // With a tick every 5 ms, an event goes out at the first tick later than its time, not at an
    // equal one: 10 waits for the tick at 15 and leaves together with 11.
    EXPECT_EQ(NotesSent(start), (Notes{{60, 5}, {61, 15}, {62, 15}, {63, 505}}));
    EXPECT_EQ(pt::MidiMessages().size(), 4u);  // nothing else went out
}

TEST_F(MidiPlayerTest, LoopRestartsAtTheTickThatFindsTheEnd) {
    Load(1, NotesAt({0, 100}));
    DWORD start = timeGetTime();
    ASSERT_EQ(Midi_Play(1, 1), 1);
    Run(105);
    EXPECT_EQ(Midi_GetElapsedMs(), 105u);
    Run(5);  // the tick at 110 finds the end marker
    EXPECT_EQ(Midi_GetElapsedMs(), 0u);
    Run(110);
    // The clock restarts at 110, so the second pass is the first shifted by that much: 110 + 5 and
    // 110 + 105.
    EXPECT_EQ(NotesSent(start), (Notes{{60, 5}, {61, 105}, {60, 115}, {61, 215}}));
}

TEST_F(MidiPlayerTest, WithoutLoopTheSongEndsAndItsClockStops) {
    Load(1, NotesAt({0, 100}));
    DWORD start = timeGetTime();
    ASSERT_EQ(Midi_Play(1, 0), 1);
    Run(300);
    EXPECT_EQ(NotesSent(start), (Notes{{60, 5}, {61, 105}}));
    const std::uint32_t ended = Midi_GetElapsedMs();
    // The end is noticed shortly after the last note; the exact tick is left open, but the clock
    // must not move after it.
    EXPECT_LE(ended, 115u);
    Run(1000);
    EXPECT_EQ(Midi_GetElapsedMs(), ended);
    EXPECT_EQ(pt::ActiveTimerCount(), 1);  // started until stopped
    EXPECT_EQ(Midi_Stop(), 1);
    EXPECT_EQ(pt::ActiveTimerCount(), 0);
}

TEST_F(MidiPlayerTest, PauseSilencesHoldsTheClockAndResumeContinues) {
    Load(2, NotesAt({0, 1000, 2000}));
    DWORD start = timeGetTime();
    ASSERT_EQ(Midi_Play(2, 0), 1);
    Run(1200);
    EXPECT_EQ(NotesSent(start), (Notes{{60, 5}, {61, 1005}}));
    EXPECT_EQ(Midi_Resume(), 0);  // not paused

    pt::ClearMidiMessages();
    ASSERT_EQ(Midi_Pause(), 1);
    std::vector<DWORD> sent;
    for (const auto& m : pt::MidiMessages()) sent.push_back(m.message);
    EXPECT_EQ(sent, AllOffMessages());

    const std::uint32_t before = Midi_GetElapsedMs();
    Run(3000);
    EXPECT_EQ(pt::MidiMessages().size(), 32u);  // nothing sent while paused
    EXPECT_NEAR(Midi_GetElapsedMs(), before, 5);

    ASSERT_EQ(Midi_Resume(), 1);
    EXPECT_EQ(Midi_Resume(), 0);
    // The host's clock is 4200 ms past the start here and the third note is due about 800 later,
    // near 5000, so 900 ms are enough to catch it.
    Run(900);
    Notes notes = NotesSent(start);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, 62);
    // 800 ms of song were left at the pause; the pause itself does not count.
    EXPECT_NEAR(static_cast<double>(notes[0].second), 1200 + 3000 + 800, 10);
}

TEST_F(MidiPlayerTest, StopResetsAndPlayStartsOver) {
    Load(0, NotesAt({0, 50}));
    // Play raises the count of timer period requests by one and Stop must take it back, or the
    // request would outlive the song.
    const int requests = pt::TimerPeriodRequests();
    ASSERT_EQ(Midi_Play(0, 1), 1);
    EXPECT_EQ(pt::TimerPeriodRequests(), requests + 1);
    Run(20);
    pt::ClearMidiMessages();
    ASSERT_EQ(Midi_Stop(), 1);
    EXPECT_EQ(pt::ActiveTimerCount(), 0);
    EXPECT_EQ(pt::TimerPeriodRequests(), requests);
    std::vector<DWORD> sent;
    for (const auto& m : pt::MidiMessages()) sent.push_back(m.message);
    EXPECT_EQ(sent, AllOffMessages());
    EXPECT_EQ(Midi_Stop(), 0);
    EXPECT_EQ(Midi_Resume(), 0);

    pt::ClearMidiMessages();
    DWORD start = timeGetTime();
    ASSERT_EQ(Midi_Play(0, 0), 1);
    Run(10);
    EXPECT_EQ(NotesSent(start), (Notes{{60, 5}}));
}

TEST_F(MidiPlayerTest, PlayOfAnEmptyNumberStopsTheCurrentSongAndFails) {
    Load(0, NotesAt({0, 50}));
    ASSERT_EQ(Midi_Play(0, 1), 1);
    for (int song : {7, -1, 256}) {
        // Number 7 has no song, and -1 and 256 are out of range. The first call is the one that
        // stops song 0; the other two start with nothing playing and must fail as well.
        EXPECT_EQ(Midi_Play(song, 0), 0);
        EXPECT_EQ(pt::ActiveTimerCount(), 0);
    }
    EXPECT_EQ(Midi_Load(256, "x.mid"), 0);
    EXPECT_EQ(Midi_Unload(-1), 1);
}

TEST_F(MidiPlayerTest, LoadOrUnloadOfThePlayingSongStopsIt) {
    Load(3, NotesAt({0, 5000}));
    Load(4, NotesAt({0}));
    ASSERT_EQ(Midi_Play(3, 0), 1);
    Run(20);
    Load(4, NotesAt({0, 10}));  // another number: the song plays on
    EXPECT_EQ(pt::ActiveTimerCount(), 1);

    pt::ClearMidiMessages();
    // Reusing the number of the playing song stops it, with the 32 off messages. The new file has
    // key 80, which shows below that the old events are gone.
    Load(3, Smf(0, 500, {NoteOn(0, 0, 80, 1) + EndOfTrack()}));
    EXPECT_EQ(pt::ActiveTimerCount(), 0);
    EXPECT_EQ(pt::MidiMessages().size(), 32u);
    DWORD start = timeGetTime();
    ASSERT_EQ(Midi_Play(3, 0), 1);
    Run(10);
    EXPECT_EQ(NotesSent(start), (Notes{{80, 5}}));

    EXPECT_EQ(Midi_Unload(3), 1);
    EXPECT_EQ(pt::ActiveTimerCount(), 0);
    EXPECT_EQ(Midi_Play(3, 0), 0);
}

TEST_F(MidiPlayerTest, FailedLoadsSayWhichFileAndFreeThePreviousSong) {
    Load(5, NotesAt({0}));
    char folderName[256];
    ASSERT_NE(getcwd(folderName, sizeof folderName), nullptr);
    ::testing::internal::CaptureStderr();
    // The old song 5 is given up although the load fails, so the Play below finds nothing. The
    // message names the file behind the current folder.
    EXPECT_EQ(Midi_Load(5, "no-such-song.mid"), 0);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string("MIDI") + "\x83\x74\x83\x40\x83\x43\x83\x8B[" + folderName +
                        "\\no-such-song.mid]"),
              std::string::npos)
        << said;
    EXPECT_EQ(Midi_Play(5, 0), 0);

    std::string bad = folder.File("bad.mid");
    // This file can be opened, but the parser refuses format 2, so the load fails by its other
    // way: on the contents and not on a missing file.
    soundtest::Write(bad, Smf(2, 480, {EndOfTrack()}));
    Load(6, NotesAt({0}));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Midi_Load(6, bad.c_str()), 0);
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\\" + bad + "]"), std::string::npos) << said;
    EXPECT_EQ(Midi_Play(6, 0), 0);
}

TEST_F(MidiPlayerTest, SysExGoesOutAsOneLongMessage) {
    Load(0, Smf(0, 500,
                {SysEx(0, Bytes({0x7E, 0x7F, 0x09, 0x01, 0xF7})) + NoteOn(20, 0, 60, 1) +
                 EndOfTrack()}));
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(Midi_Play(0, 0), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "MIDI:SysEx:f0,7e,7f,09,01,f7\n");
    DWORD start = timeGetTime();
    Run(30);
    auto longs = pt::MidiLongMessages();
    ASSERT_EQ(longs.size(), 1u);
    EXPECT_EQ(longs[0].time - start, 5u);
    EXPECT_EQ(longs[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(NotesSent(start), (Notes{{60, 25}}));

    // Stop gives the buffers back, so the song plays the same again.
    ASSERT_EQ(Midi_Stop(), 1);
    pt::ClearMidiMessages();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(Midi_Play(0, 0), 1);
    ::testing::internal::GetCapturedStderr();
    Run(10);
    longs = pt::MidiLongMessages();
    ASSERT_EQ(longs.size(), 1u);
    EXPECT_EQ(longs[0].bytes.size(), 6u);
}

TEST_F(MidiPlayerTest, TimerPeriodFollowsTheDeviceCapabilities) {
    Load(0, NotesAt({0}));
    struct Case {
        UINT min, max;
        bool available;
        UINT period;
    };
    // The wanted period is 5, held within the device's range: a minimum of 10 gives 10, a maximum
    // of 3 gives 3. The last row depends on the one before it, whose 20 is the period that stays,
    // so the order matters.
    const Case cases[] = {
        {1, 1000, true, 5},   {10, 1000, true, 10}, {1, 3, true, 3},
        {20, 1000, true, 20}, {1, 1000, false, 20},  // unavailable: the previous period stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        pt::SetTimerCaps(c.min, c.max, c.available);
        ASSERT_EQ(Midi_Play(0, 0), 1);
        EXPECT_EQ(pt::ActiveTimerPeriods(), std::vector<UINT>{c.period});
        ASSERT_EQ(Midi_Stop(), 1);
    }
}

// The timer thread ticks while the host's thread pauses and resumes: a pause's 32 messages are
// the last thing sent, and nothing follows them until the resume.
TEST_F(MidiPlayerTest, PauseFromTheHostNeverInterleavesWithTicks) {
    std::vector<std::uint32_t> times;
    // 2000 notes, 2 ms apart, so the ticks keep having something to send while the pauses race
    // with them.
    for (std::uint32_t t = 0; t < 4000; t += 2) times.push_back(t);
    std::string file = NotesAt(times);
    Load(0, file);
    // The same song, converted here, is the timer's user word.
    MidiTiming timing{};
    MidiEvent* events =
        Midi_ParseFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &timing);
    ASSERT_NE(events, nullptr);
    Midi_PackShortMessages(events);
    Midi_TicksToMs(events, &timing);
    ASSERT_EQ(Midi_Play(0, 1), 1);

    std::atomic<bool> done{false};
    std::thread ticker([&] {
        // This thread moves the clock and calls the timer procedure directly; the main thread does
        // not run the due timers in this test.
        while (!done) {
            soundtest::AdvanceClockMs(1);
            Midi_TimerProc(0, 0, reinterpret_cast<DWORD_PTR>(events), 0, 0);
        }
    });
    const std::vector<DWORD> offs = AllOffMessages();
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(Midi_Pause(), 1);
        // A copy, taken right after the pause. A tick that slipped a note in among the off
        // messages would shift the last 32 and fail the comparison.
        auto sent = pt::MidiMessages();
        ASSERT_GE(sent.size(), 32u);
        for (std::size_t i = 0; i < 32; ++i)
            ASSERT_EQ(sent[sent.size() - 32 + i].message, offs[i]) << round;
        std::this_thread::yield();
        ASSERT_EQ(pt::MidiMessages().size(), sent.size()) << round;
        ASSERT_EQ(Midi_Resume(), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    done = true;
    // The ticker uses `events` until it ends, so the join has to come before the list is freed.
    ticker.join();
    ASSERT_EQ(Midi_Stop(), 1);
    Midi_FreeEvents(events);
}

}  // namespace
