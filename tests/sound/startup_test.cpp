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

TEST(FirstStartUpTest, WithoutAnyWindowItCannotStart) {
    ResetHost();
    while (HWND window = FindWindowA(nullptr, nullptr)) DestroyWindow(window);
    if (FindWindowA(nullptr, nullptr) != nullptr) GTEST_SKIP() << "windows cannot be destroyed";
    EXPECT_FALSE(gSound.Initialize(false));
    const auto& boxes = platform::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Murmex_Initialize()\nCannotGetHWND-Error.");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_FALSE(platform::testing::AudioDeviceOpen());
    EXPECT_TRUE(gSound.Deinitialize());
}

}  // namespace
