// MIDI songs heard: the exported interface loads and plays a ".mid" file, and the synthesiser
// renders it into the same captured mix as the sound buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "midi_fixtures.h"
#include "murmex.h"
#include "platform/mmtimer.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

namespace pt = platform::testing;
constexpr int kFlute = 73;  // a near-pure tone, so its fundamental dominates
constexpr int kA4 = 69;

class MidiSynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::ResetHost();
        soundtest::EnsureWindow();
        ASSERT_TRUE(Murmex_Initialize(false));
    }
    void TearDown() override {
        Murmex_Deinitialize();
        pt::SetMidiSoundFont("");
    }

    std::string WriteSong(const std::string& name, const std::string& bytes) {
        std::string path = folder.File(name);
        soundtest::Write(path, bytes);
        return path;
    }

    // Runs the clock and the timers `ms` milliseconds and returns the left channel mixed.
    static std::vector<double> Listen(int ms) {
        std::vector<double> left;
        for (int i = 0; i < ms / 10; ++i) {
            soundtest::AdvanceClockMs(10);
            pt::RunDueTimers();
            std::vector<std::int16_t> mix = pt::MixAudio(441);
            for (std::size_t f = 0; f < 441; ++f) left.push_back(mix[2 * f]);
        }
        return left;
    }

    static double Rms(const std::vector<double>& samples) {
        double sum = 0;
        for (double s : samples) sum += s * s;
        return samples.empty() ? 0 : std::sqrt(sum / samples.size());
    }

    // The frequency with the most energy between 50 Hz and 4 kHz, to a tenth of a hertz.
    static double DominantFrequency(const std::vector<double>& samples) {
        auto power = [&](double hz) {
            double w = 2 * M_PI * hz / pt::kMixRate, s1 = 0, s2 = 0;
            for (double x : samples) {
                double s0 = x + 2 * std::cos(w) * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
        };
        double best = 0, bestPower = -1;
        for (double hz = 50; hz <= 4000; hz += 5)
            if (double p = power(hz); p > bestPower) best = hz, bestPower = p;
        for (double hz = best - 5; hz <= best + 5; hz += 0.1)
            if (double p = power(hz); p > bestPower) best = hz, bestPower = p;
        return best;
    }

    soundtest::TempFolder folder;
};

TEST_F(MidiSynthTest, OneNoteSongSoundsAtItsPitch) {
    ASSERT_TRUE(pt::MidiSynthHasSoundFont()) << "the General MIDI SoundFont is not installed";
    std::string path = WriteSong("a4.MID", miditest::OneNoteSong(kA4, 1500, kFlute));
    ASSERT_TRUE(Murmex_Load(0, path.c_str(), false));
    ASSERT_TRUE(Murmex_Play(0, false));
    Listen(200);  // the attack
    std::vector<double> held = Listen(600);
    EXPECT_GT(Rms(held), 300.0);
    EXPECT_NEAR(DominantFrequency(held), 440.0, 440.0 * 0.02);
    EXPECT_GE(Murmex_GetPlayingTimeByMSec(0), 790u);

    // A pause cuts the note at once: what is left is the reverberation dying away.
    ASSERT_TRUE(Murmex_Pause(0));
    EXPECT_LT(Rms(Listen(100)), Rms(held) / 4);
    Listen(900);
    EXPECT_LT(Rms(Listen(200)), 5.0);
    ASSERT_TRUE(Murmex_Resume(0));
    Listen(1500);
    ASSERT_TRUE(Murmex_Stop(0));
    EXPECT_EQ(pt::ActiveTimerCount(), 0);
}

TEST_F(MidiSynthTest, WithoutASoundFontTheOutputIsOpenAndSilent) {
    pt::SetMidiSoundFont("/nonexistent/none.sf2");
    EXPECT_FALSE(pt::MidiSynthHasSoundFont());
    std::string path = WriteSong("a4.mid", miditest::OneNoteSong(kA4, 1000, kFlute));
    ASSERT_TRUE(Murmex_Load(1, path.c_str(), false));
    ASSERT_TRUE(Murmex_Play(1, false));
    EXPECT_TRUE(pt::MidiOutIsOpen());
    std::vector<double> heard = Listen(500);
    EXPECT_EQ(Rms(heard), 0.0);
    EXPECT_FALSE(pt::MidiMessages().empty());  // the song played all the same
}

TEST_F(MidiSynthTest, ExportedInterfaceDrivesTheSongAndIgnoresBadFiles) {
    std::string path = WriteSong("tune.mid", miditest::OneNoteSong(60, 300));
    ASSERT_TRUE(Murmex_Load(2, path.c_str(), false));
    ASSERT_TRUE(Murmex_Play(2, true));
    Listen(100);
    EXPECT_FALSE(pt::MidiMessages().empty());
    EXPECT_FALSE(Murmex_SeekToTime(2, 10));
    EXPECT_TRUE(Murmex_Pause(2));
    const unsigned long paused = Murmex_GetPlayingTimeByMSec(2);
    Listen(500);
    EXPECT_NEAR(static_cast<double>(Murmex_GetPlayingTimeByMSec(2)), paused, 10);
    EXPECT_TRUE(Murmex_Resume(2));
    EXPECT_TRUE(Murmex_Unload(2));  // stops the playing song
    EXPECT_EQ(pt::ActiveTimerCount(), 0);

    // A malformed file still "loads" (the player reports it), and plays nothing.
    std::string bad = WriteSong("bad.mid", "MThd");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Murmex_Load(3, bad.c_str(), false));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Murmex_Play(3, false));
    EXPECT_EQ(pt::ActiveTimerCount(), 0);
}

}  // namespace
