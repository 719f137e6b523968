// The player on the real host's timer thread: pauses, resumes, stops and reloads race with the
// ticks and must neither crash nor hang (run under the sanitizers as well).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "midi_fixtures.h"
#include "midi_player.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

TEST(MidiRealTimerTest, ControlsRaceWithTheTimerThread) {
    soundtest::TempFolder folder;
    std::string events;
    for (int i = 0; i < 400; ++i)
        events += miditest::NoteOn(i == 0 ? 0 : 1, i % 16, 40 + i % 40, 64);
    std::string path = folder.File("busy.mid");
    soundtest::Write(path, miditest::Smf(0, 500, {events + miditest::EndOfTrack()}));
    ASSERT_EQ(Midi_Open(), 1);
    ASSERT_EQ(Midi_Load(0, path.c_str()), 1);
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(Midi_Play(0, round % 2), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        EXPECT_EQ(Midi_Pause(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
        EXPECT_EQ(Midi_Resume(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
        EXPECT_EQ(platform::testing::ActiveTimerCount(), 1);
        if (round % 5 == 4) {
            ASSERT_EQ(Midi_Load(0, path.c_str()), 1);  // stops the song first
            EXPECT_EQ(platform::testing::ActiveTimerCount(), 0);
        }
    }
    EXPECT_EQ(Midi_Close(), 1);
    EXPECT_EQ(platform::testing::ActiveTimerCount(), 0);
}
