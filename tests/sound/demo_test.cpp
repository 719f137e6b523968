// Plays a WAV effect and Ogg music through the exported interface the way the game does.
#include <gtest/gtest.h>

#include <cmath>

#include "murmex.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

using namespace soundtest;

double Rms(const std::vector<std::int16_t>& mix) {
    double sum = 0;
    for (auto s : mix) sum += double(s) * s;
    return mix.empty() ? 0 : std::sqrt(sum / mix.size());
}

TEST(GameUseTest, EffectsAndMusicPlayAtTheirVolumesAndStop) {
    ResetHost();
    EnsureWindow();
    TempFolder folder;
    std::string effect = folder.File("jump.wav");
    Write(effect, MakeWav(Noise(1, 16, 22050, 22050, 2)));
    std::string music = folder.File("grass.ogg");
    // One second: decoded whole by the load, so the mix below, which runs far ahead of real
    // time, never overtakes a decode worker.
    Write(music, MakeOgg(2, 44100, 1.0, 330.0));

    ASSERT_TRUE(gSound.Initialize(false));
    ASSERT_TRUE(gSound.Load(2, effect.c_str(), false, nullptr));
    ASSERT_TRUE(gSound.Load(30, music.c_str(), false, nullptr));
    EXPECT_EQ(gSound.GetFrequency(30), 44100);

    gSound.Play(30, true);
    double full = Rms(AdvanceAndMix(500));
    EXPECT_GT(full, 1000);
    gSound.CtrlVolume(30, 70);  // -30 dB
    double quiet = Rms(AdvanceAndMix(500));
    EXPECT_NEAR(quiet / full, std::pow(10.0, -1.5), 0.01);

    gSound.Play(2, false);
    EXPECT_GT(Rms(AdvanceAndMix(200)), quiet * 2);
    for (int frame = 0; frame < 240; ++frame) {
        AdvanceAndMix(16);
        if (frame % 120 == 0) gSound.CallByFrame();
    }
    EXPECT_GT(Rms(AdvanceAndMix(100)), 0);  // the music loops on
    gSound.StopAll();
    EXPECT_EQ(Rms(AdvanceAndMix(100)), 0);
    EXPECT_TRUE(gSound.Deinitialize());
}

}  // namespace
