// Whole sounds are decoded on a worker ahead of playing: what plays is the file, from the
// start or from a seek made at once; a slot given the file it already holds does not read it
// again, but a changed file is read anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "audio_file.h"
#include "murmex.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

using namespace soundtest;

constexpr unsigned long kSeconds = 6;
constexpr unsigned long kRate = 44100;
constexpr unsigned long kDataBytes = kSeconds * kRate * 2;  // mono, 16-bit

std::atomic<int> g_opens{0};

// Sample n of the made-up sound: distinct over the whole length.
std::int16_t SampleAt(unsigned long n) {
    return static_cast<std::int16_t>((n * 7919u) % 60000u) - 30000;
}

// A reader that makes its sound up and takes its time over it (1 ms a read), as a slow
// decoder would; it counts how often it is opened.
class SlowReader : public CTIAudioFile {
public:
    bool Open(const char* file) override {
        ++g_opens;
        name = strdup(file);
        return true;
    }
    bool Read(long position, void* buffer, unsigned long* bytes) override {
        if (position == kFromStart) offset = 0;
        if (position >= 0) offset = static_cast<unsigned long>(position) * kRate / 1000 * 2;
        usleep(1000);
        unsigned long give = std::min(*bytes, kDataBytes - offset) & ~1ul;
        auto* out = static_cast<std::int16_t*>(buffer);
        for (unsigned long i = 0; i < give / 2; ++i) out[i] = SampleAt(offset / 2 + i);
        offset += give;
        *bytes = give;
        return true;
    }
    bool Close() override {
        std::free(name);
        name = nullptr;
        return true;
    }
    CTIAudioFile* CreateInstance() override { return new SlowReader; }
    WAVEFORMATEX* GetFormat() override { return &format; }
    unsigned long GetDataSize() override { return kDataBytes; }
    unsigned long GetLengthMs() override { return kSeconds * 1000; }

    WAVEFORMATEX format{1, 1, kRate, kRate * 2, 2, 16, 0};
    unsigned long offset = 0;
};

class WholeSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHost();
        EnsureWindow();
        ASSERT_TRUE(gSound.Initialize(false));
        static SlowReader prototype;
        Murmex_RegisterAudioFormat("slow", &prototype);
        path = folder.File("song.slow");
        Write(path, "the reader makes its own sound");
        g_opens = 0;
    }
    void TearDown() override { gSound.Deinitialize(); }

    // `frames` of the mix from where the slot plays now, against the sound from `first`.
    static int Mismatches(unsigned long first, std::size_t frames) {
        auto mix = platform::testing::MixAudio(frames);
        int wrong = 0;
        for (std::size_t f = 0; f < frames && first + f < kDataBytes / 2; ++f)
            wrong += mix[2 * f] != SampleAt(first + f);
        return wrong;
    }

    TempFolder folder;
    std::string path;
};

TEST_F(WholeSoundTest, PlaysTheWholeFileFromTheStartOrWhereItWasSentAtOnce) {
    ASSERT_TRUE(gSound.Load(2, path.c_str(), false, nullptr));
    ASSERT_TRUE(gSound.Play(2, false));
    // Playing waits only for the first stretch: the first second is there at once.
    EXPECT_EQ(Mismatches(0, kRate), 0);
    // A seek far ahead waits for its own stretch.
    ASSERT_TRUE(gSound.SeekToTime(2, 5000));
    EXPECT_EQ(Mismatches(5 * kRate, kRate / 2), 0);
    // Given time the worker finishes (late on a busy machine); then every sample is the file's.
    int wrong = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (wrong != 0 && std::chrono::steady_clock::now() < end) {
        usleep(10'000);
        ASSERT_TRUE(gSound.Play(2, false));
        wrong = Mismatches(0, kSeconds * kRate);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(g_opens, 1);
}

TEST_F(WholeSoundTest, ALoadWhileTheWorkerDecodesStopsItAndTheNewFileWins) {
    ASSERT_TRUE(gSound.Load(2, path.c_str(), false, nullptr));
    const std::string other = folder.File("other.wav");
    Pcm pcm = Noise(1, 16, 22050, 2205, 9);
    Write(other, MakeWav(pcm));
    ASSERT_TRUE(gSound.Load(2, other.c_str(), false, nullptr));
    ASSERT_TRUE(gSound.Play(2, false));
    auto mix = platform::testing::MixAudio(100);
    EXPECT_EQ(mix[0], Sample16(pcm, 0, 0));
    EXPECT_TRUE(gSound.Unload(2));
}

TEST_F(WholeSoundTest, TheSameFileAgainIsNotReadAgainButAChangedOneIs) {
    ASSERT_TRUE(gSound.Load(2, path.c_str(), false, nullptr));
    ASSERT_TRUE(gSound.Play(2, true));
    ASSERT_TRUE(gSound.CtrlVolume(2, 40));
    platform::testing::MixAudio(kRate / 2);
    ASSERT_GT(gSound.GetPlayingTimeByMSec(2), 0u);

    // As a fresh load leaves it: stopped, at the start, at full volume.
    ASSERT_TRUE(gSound.Load(2, path.c_str(), false, nullptr));
    EXPECT_EQ(g_opens, 1);
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(2), 0u);
    EXPECT_EQ(gSound.GetVolume(2), 100);
    EXPECT_EQ(platform::testing::MixAudio(10)[0], 0);  // stopped
    ASSERT_TRUE(gSound.Play(2, false));
    EXPECT_EQ(Mismatches(0, kRate / 2), 0);

    // Loaded again while paused: stopped at the start as well.
    ASSERT_TRUE(gSound.Pause(2));
    ASSERT_GT(gSound.GetPlayingTimeByMSec(2), 0u);
    ASSERT_TRUE(gSound.Load(2, path.c_str(), false, nullptr));
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(2), 0u);
    EXPECT_FALSE(gSound.Resume(2));
    EXPECT_EQ(g_opens, 1);

    // The file was replaced: it is read again.
    Write(path, "another file in its place, longer than the first one was");
    ASSERT_TRUE(gSound.Load(2, path.c_str(), false, nullptr));
    EXPECT_EQ(g_opens, 2);
    // A stream of it is never taken from the whole sound.
    ASSERT_TRUE(gSound.Load(3, path.c_str(), true, nullptr));
    EXPECT_EQ(g_opens, 3);
}

}  // namespace
