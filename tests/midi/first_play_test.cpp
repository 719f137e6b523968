// A process whose player has never had the timer capabilities: without them it cannot play.
#include <gtest/gtest.h>

#include "midi_fixtures.h"
#include "midi_player.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

TEST(MidiFirstPlayTest, NoTimerCapabilitiesMeansNoPeriodAndNoPlay) {
    soundtest::ResetHost();
    soundtest::TempFolder folder;
    std::string path = folder.File("a.mid");
    soundtest::Write(path, miditest::OneNoteSong(60, 100));
    ASSERT_EQ(Midi_Load(0, path.c_str()), 1);  // opens the output on the way
    platform::testing::SetTimerCaps(1, 1000, false);
    EXPECT_EQ(Midi_Play(0, 0), 0);
    EXPECT_EQ(platform::testing::ActiveTimerCount(), 0);
    platform::testing::SetTimerCaps(1, 1000, true);
    EXPECT_EQ(Midi_Play(0, 0), 1);
    EXPECT_EQ(platform::testing::ActiveTimerPeriods(), std::vector<UINT>{5});
    EXPECT_EQ(Midi_Close(), 1);
    EXPECT_EQ(platform::testing::ActiveTimerCount(), 0);
    EXPECT_FALSE(platform::testing::MidiOutIsOpen());
}
