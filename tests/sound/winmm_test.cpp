// The winmm stand-ins: RIFF reading, timers on the virtual clock, MIDI output records.
#include <gtest/gtest.h>

#include "platform/midiout.h"
#include "platform/mmio.h"
#include "platform/mmtimer.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

using namespace soundtest;

// Builds a RIFF file in memory, writes it to a temporary folder and walks it as a wave loader
// would: into the form, on to the data chunk, then byte by byte through the handle's own buffer.
TEST(MmioTest, DescendsFindsChunksAndReadsThroughTheBuffer) {
    TempFolder folder;
    std::string big(20000, 'x');
    // The step of 7 runs through all 256 byte values before repeating, so bytes lost or repeated
    // at a buffer refill show up in the comparison.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    std::string file = Riff("WAVE", Chunk("odd ", "abc") + Chunk("data", big));
    Write(folder.File("a.wav"), file);
    std::string path = folder.File("a.wav");
    HMMIO h = mmioOpenA(path.data(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(h, nullptr);
    MMCKINFO riff{};
    ASSERT_EQ(mmioDescend(h, &riff, nullptr, 0), 0u);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    EXPECT_EQ(riff.fccType, mmioFOURCC('W', 'A', 'V', 'E'));
    EXPECT_EQ(riff.dwDataOffset, 8u);
    MMCKINFO data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    ASSERT_EQ(mmioDescend(h, &data, &riff, MMIO_FINDCHUNK), 0u);
    // The RIFF header and form type take 12 bytes; the odd chunk takes 8 of header, 3 of data and
    // 1 of padding; the data chunk's own header takes 8, so its data starts at 32.
    EXPECT_EQ(data.dwDataOffset, 12u + 12u + 8u);  // past the padded odd chunk
    EXPECT_EQ(data.cksize, 20000u);

    MMIOINFO info{};
    ASSERT_EQ(mmioGetInfo(h, &info, 0), 0u);
    std::string got;
    while (got.size() < big.size()) {
        if (info.pchNext >= info.pchEndRead) {
            ASSERT_EQ(mmioAdvance(h, &info, MMIO_READ), 0u);
            // A successful advance may still bring no bytes; without this check the read below
            // would run past the buffer.
            ASSERT_LT(info.pchNext, info.pchEndRead);
        }
        got += *info.pchNext++;
    }
    // The loop moved only the local copy of the read pointer, so it is handed back to the handle
    // here.
    ASSERT_EQ(mmioSetInfo(h, &info, 0), 0u);
    EXPECT_EQ(got, big);
    ASSERT_EQ(mmioAdvance(h, &info, MMIO_READ), 0u);
    EXPECT_EQ(info.pchNext, info.pchEndRead);  // the end of the file brings nothing

    MMCKINFO missing{};
    missing.ckid = mmioFOURCC('n', 'o', 'n', 'e');
    // Back to the first chunk after the form type, so the search passes both chunks before giving
    // up.
    mmioSeek(h, 12, SEEK_SET);
    EXPECT_EQ(mmioDescend(h, &missing, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    EXPECT_EQ(mmioSeek(h, -1, SEEK_SET), -1);
    mmioClose(h, 0);
    char absent[] = "/nonexistent/file.wav";
    EXPECT_EQ(mmioOpenA(absent, nullptr, MMIO_READ), nullptr);
}

// The user value carries the address of the test's counter, which must outlive the timer.
struct Ticks {
    static void Callback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        ++*reinterpret_cast<int*>(user);
    }
};

TEST(TimerTest, PeriodicAndOneShotTimersFollowTheVirtualClock) {
    ResetHost();
    int periodic = 0, once = 0;
    UINT id =
        timeSetEvent(5, 5, Ticks::Callback, reinterpret_cast<DWORD_PTR>(&periodic), TIME_PERIODIC);
    UINT single =
        timeSetEvent(20, 5, Ticks::Callback, reinterpret_cast<DWORD_PTR>(&once), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    ASSERT_NE(single, 0u);
    AdvanceClockMs(4);
    EXPECT_EQ(platform::testing::RunDueTimers(), 0);
    // The clock now stands 100 ms past the start: 100 / 5 makes 20 periodic calls, all caught up
    // in one run, and the one-shot fired once at 20.
    AdvanceClockMs(96);
    platform::testing::RunDueTimers();
    EXPECT_EQ(periodic, 20);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_NE(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
    AdvanceClockMs(50);
    EXPECT_EQ(platform::testing::RunDueTimers(), 0);
    // Only the periodic timer was killed; the one-shot left the count by itself after firing.
    EXPECT_EQ(platform::testing::ActiveTimerCount(), 0);

    platform::testing::SetFault(platform::testing::Fault::TimerCreate);
    // A zero id means failure. The null user value is harmless only because no timer exists to
    // call back with it.
    EXPECT_EQ(timeSetEvent(5, 5, Ticks::Callback, 0, TIME_PERIODIC), 0u);
}

TEST(MidiOutTest, OpensRecordsShortMessagesAndCloses) {
    ResetHost();
    EXPECT_EQ(midiOutGetNumDevs(), 1u);
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), 0u);
    EXPECT_TRUE(platform::testing::MidiOutIsOpen());
    // Exact times can be compared because the clock is virtual and moves here only by the 10 ms
    // step.
    DWORD sent = timeGetTime();
    midiOutShortMsg(out, 0x7BB0);
    AdvanceClockMs(10);
    midiOutShortMsg(out, 0x403C90);
    auto records = platform::testing::MidiMessages();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].message, 0x7BB0u);
    EXPECT_EQ(records[0].time, sent);
    EXPECT_EQ(records[1].time, sent + 10);
    EXPECT_EQ(midiOutReset(out), 0u);
    EXPECT_EQ(midiOutClose(out), 0u);
    // The variable still holds the old handle, which must be refused once closed.
    EXPECT_NE(midiOutClose(out), 0u);
    EXPECT_NE(midiOutShortMsg(out, 0x90), 0u);
    EXPECT_FALSE(platform::testing::MidiOutIsOpen());

    platform::testing::SetFault(platform::testing::Fault::MidiOutOpen);
    EXPECT_NE(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), 0u);
}

}  // namespace
