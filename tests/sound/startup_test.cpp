// Start-up without a MIDI output in a process that has never initialised the library: the
// built-in readers are then never registered, so WAV and Ogg loads fail.
#include <gtest/gtest.h>

#include "murmex.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

using namespace soundtest;

TEST(FirstStartUpTest, WithoutMidiOutputNothingLoads) {
    ResetHost();
    EnsureWindow();
    TempFolder folder;
    std::string wav = folder.File("a.wav");
    Write(wav, MakeWav(Noise(1, 16, 22050, 100)));
    std::string ogg = folder.File("a.ogg");
    Write(ogg, MakeOgg(1, 22050, 0.2));
    platform::testing::SetMidiOutDeviceCount(0);
    EXPECT_FALSE(gSound.Initialize(false));
    EXPECT_FALSE(gSound.Load(0, wav.c_str(), false, nullptr));
    EXPECT_FALSE(gSound.Load(1, ogg.c_str(), true, nullptr));
    EXPECT_FALSE(gSound.Initialize(false));
    EXPECT_TRUE(gSound.Deinitialize());

    platform::testing::SetMidiOutDeviceCount(1);
    ASSERT_TRUE(gSound.Initialize(false));
    EXPECT_TRUE(gSound.Load(0, wav.c_str(), false, nullptr));
    EXPECT_TRUE(gSound.Load(1, ogg.c_str(), true, nullptr));
    EXPECT_TRUE(gSound.Deinitialize());
}

TEST(FirstStartUpTest, StartsBeforeTheProgramHasAWindow) {
    ResetHost();  // and no window of our own: the game initialises before creating it
    EXPECT_TRUE(gSound.Initialize(false));
    EXPECT_TRUE(platform::testing::MessageBoxes().empty());
    EXPECT_TRUE(platform::testing::AudioDeviceOpen());
    EXPECT_TRUE(gSound.Deinitialize());
}

}  // namespace
