// Streamed slots: a ten-second ring refilled by CallByFrame, checked sample by sample in the
// captured mix.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include "murmex.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

using namespace soundtest;

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHost();
        EnsureWindow();
        ASSERT_TRUE(gSound.Initialize(false));
    }
    void TearDown() override { gSound.Deinitialize(); }

    // Plays for `ms` in steps of `step` ms, calling CallByFrame after each; returns the mix.
    std::vector<std::int16_t> Run(int ms, int step = 100) {
        std::vector<std::int16_t> all;
        for (int t = 0; t < ms; t += step) {
            auto part = AdvanceAndMix(step);
            all.insert(all.end(), part.begin(), part.end());
            gSound.CallByFrame();
        }
        return all;
    }

    TempFolder folder;
};

// Every sample of channel `channel` of `mix` from `from` on continues `data` (mono 16-bit,
// looping) without a gap; returns the number of frames checked.
std::size_t ExpectContinues(const std::vector<std::int16_t>& mix, int channel, std::size_t from,
                            const Pcm& data, std::size_t dataFrame) {
    std::size_t frames = data.Frames();
    std::size_t checked = 0;
    for (std::size_t f = from; f < mix.size() / 2; ++f, ++checked) {
        std::size_t at = (dataFrame + (f - from)) % frames;
        if (mix[2 * f + channel] != Sample16(data, at, 0)) {
            ADD_FAILURE() << "frame " << f << " differs from data frame " << at;
            break;
        }
    }
    return checked;
}

// The pages of an Ogg file, each with its header, segment table and body.
std::vector<std::string> OggPages(const std::string& bytes) {
    std::vector<std::string> pages;
    std::size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const std::size_t segments = static_cast<std::uint8_t>(bytes[at + 26]);
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments && at + 27 + i < bytes.size(); ++i)
            size += static_cast<std::uint8_t>(bytes[at + 27 + i]);
        pages.push_back(bytes.substr(at, size));
        at += size;
    }
    return pages;
}

// Everything that decodes, on past the holes that missing pages leave.
Pcm DecodeAcrossHoles(const std::string& path, int channels) {
    Pcm pcm{channels, 16, 44100, ""};
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
    char buffer[4096];
    for (;;) {
        const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, nullptr);
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        pcm.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ov_clear(&vf);
    return pcm;
}

TEST_F(StreamTest, ALoopingStreamDeliversEveryPassWithoutGaps) {
    Pcm data = Noise(1, 16, 44100, 44100 * 25, 21);  // 25 seconds
    std::string path = folder.File("long.wav");
    Write(path, MakeWav(data));
    ASSERT_TRUE(gSound.Load(0, path.c_str(), true, nullptr));
    ASSERT_TRUE(gSound.Play(0, true));
    auto mix = Run(60000);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, data, 0), 44100u * 60);
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(0), 60000u);  // counts on across passes
}

TEST_F(StreamTest, AShortLoopingStreamFillsItsRingWithRepeats) {
    Pcm data = Noise(1, 16, 44100, 44100 * 3 + 17, 5);
    std::string path = folder.File("short.wav");
    Write(path, MakeWav(data));
    ASSERT_TRUE(gSound.Load(1, path.c_str(), true, nullptr));
    ASSERT_TRUE(gSound.Play(1, true));
    auto mix = Run(25000, 250);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, data, 0), 44100u * 25);
}

TEST_F(StreamTest, TwoStreamsAreBothRefilled) {
    Pcm a = Noise(1, 16, 44100, 44100 * 12, 1);
    Pcm b = Noise(1, 16, 44100, 44100 * 13, 2);
    Write(folder.File("a.wav"), MakeWav(a));
    Write(folder.File("b.wav"), MakeWav(b));
    ASSERT_TRUE(gSound.Load(0, folder.File("a.wav").c_str(), true, nullptr));
    ASSERT_TRUE(gSound.Load(1, folder.File("b.wav").c_str(), true, nullptr));
    gSound.CtrlPan(0, -10000);  // a on the left only
    gSound.CtrlPan(1, 10000);   // b on the right only
    gSound.Play(0, true);
    gSound.Play(1, true);
    auto mix = Run(30000, 50);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, a, 0), 44100u * 30);
    EXPECT_EQ(ExpectContinues(mix, 1, 0, b, 0), 44100u * 30);
}

TEST_F(StreamTest, SeekToAFractionKeepsALoopingStreamGoing) {
    Pcm data = Noise(1, 16, 44100, 44100 * 12, 8);
    Write(folder.File("s.wav"), MakeWav(data));
    ASSERT_TRUE(gSound.Load(2, folder.File("s.wav").c_str(), true, nullptr));
    gSound.Play(2, true);
    Run(3000);
    ASSERT_TRUE(gSound.SeekToTime(2, 2500));
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(2), 2500u);
    // The write cursor's lead of one mix chunk still holds the old audio; from there on the
    // data continues at 2.5 s, across the end and around again.
    auto mix = Run(40000);
    EXPECT_EQ(ExpectContinues(mix, 0, 1025, data, 44100 * 5 / 2), 44100u * 40 - 1025);
}

TEST_F(StreamTest, PauseAndResumeContinueWhereTheStreamWas) {
    Pcm data = Noise(1, 16, 44100, 44100 * 15, 4);
    Write(folder.File("p.wav"), MakeWav(data));
    ASSERT_TRUE(gSound.Load(3, folder.File("p.wav").c_str(), true, nullptr));
    gSound.Play(3, true);
    Run(4000);
    ASSERT_TRUE(gSound.Pause(3));
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(3), 4000u);
    auto silent = Run(3000);
    for (auto s : silent) ASSERT_EQ(s, 0);
    ASSERT_TRUE(gSound.Resume(3));
    auto mix = Run(20000);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, data, 44100 * 4), 44100u * 20);
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(3), 24000u);
}

TEST_F(StreamTest, ALoopingStreamResumedOrSoughtNearItsEndPlaysOnFromThere) {
    Pcm data = Noise(1, 16, 44100, 44100 * 12, 9);
    Write(folder.File("near.wav"), MakeWav(data));
    ASSERT_TRUE(gSound.Load(7, folder.File("near.wav").c_str(), true, nullptr));
    gSound.Play(7, true);
    Run(11000);
    ASSERT_TRUE(gSound.Pause(7));
    Run(500);
    ASSERT_TRUE(gSound.Resume(7));
    auto mix = Run(20000);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, data, 44100 * 11), 44100u * 20);

    ASSERT_TRUE(gSound.SeekToTime(7, 10800));
    mix = Run(20000);
    EXPECT_EQ(ExpectContinues(mix, 0, 1025, data, 44100 * 108 / 10), 44100u * 20 - 1025);

    // The playing time counts on across passes (30.8 s); a resume goes on within the data.
    ASSERT_TRUE(gSound.Pause(7));
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(7), 30800u);
    ASSERT_TRUE(gSound.Resume(7));
    mix = Run(15000);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, data, 44100 * 68 / 10), 44100u * 15);
}

// Every sample of both channels of `mix` from frame `from` on is silent.
void ExpectSilentFrom(const std::vector<std::int16_t>& mix, std::size_t from) {
    for (std::size_t i = 2 * from; i < mix.size(); ++i)
        if (mix[i] != 0) {
            ADD_FAILURE() << "frame " << i / 2 << " is not silent";
            return;
        }
}

TEST_F(StreamTest, ANonLoopingStreamEndsInSilence) {
    // Resumed after a pause, it plays to its end once.
    Pcm data = Noise(1, 16, 44100, 44100 * 15, 10);
    Write(folder.File("once15.wav"), MakeWav(data));
    ASSERT_TRUE(gSound.Load(8, folder.File("once15.wav").c_str(), true, nullptr));
    gSound.Play(8, false);
    Run(4000);
    ASSERT_TRUE(gSound.Pause(8));
    Run(1000);
    ASSERT_TRUE(gSound.Resume(8));
    auto mix = Run(13000);
    ExpectSilentFrom(mix, 44100 * 11);
    mix.resize(2 * 44100 * 11);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, data, 44100 * 4), 44100u * 11);
    EXPECT_FALSE(gSound.Pause(8));  // stopped at its end

    // Its end falls between two services: what follows the data until the stop is silence,
    // not the start of the data again.
    Pcm odd = Noise(1, 16, 44100, 44100 * 1155 / 100, 11);
    Write(folder.File("odd.wav"), MakeWav(odd));
    ASSERT_TRUE(gSound.Load(9, folder.File("odd.wav").c_str(), true, nullptr));
    gSound.Play(9, false);
    mix = Run(12000);
    ExpectSilentFrom(mix, odd.Frames());
    mix.resize(2 * odd.Frames());
    EXPECT_EQ(ExpectContinues(mix, 0, 0, odd, 0), odd.Frames());
}

TEST_F(StreamTest, ANonLoopingStreamStopsAtTheFirstServiceAfterItsEnd) {
    Pcm data = Noise(1, 16, 44100, 44100 * 2, 6);
    Write(folder.File("once.wav"), MakeWav(data));
    ASSERT_TRUE(gSound.Load(4, folder.File("once.wav").c_str(), true, nullptr));
    gSound.Play(4, false);
    auto mix = Run(2000);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, data, 0), 44100u * 2);
    mix = Run(1000);
    for (auto s : mix) ASSERT_EQ(s, 0);
    EXPECT_FALSE(gSound.Pause(4));  // stopped, not playing
}

TEST_F(StreamTest, SlowFormatsSeekAndOggStreamsLoop) {
    // 8 kHz 8-bit mono: a ring of 80000 bytes, smaller than the usual seek fill.
    Pcm slow = Noise(1, 8, 8000, 8000 * 4, 3);
    Write(folder.File("slow.wav"), MakeWav(slow));
    ASSERT_TRUE(gSound.Load(5, folder.File("slow.wav").c_str(), true, nullptr));
    gSound.Play(5, true);
    Run(1000);
    EXPECT_TRUE(gSound.SeekToTime(5, 3000));
    EXPECT_EQ(gSound.GetPlayingTimeByMSec(5), 3000u);
    gSound.Stop(5);

    std::string ogg = folder.File("m.ogg");
    Write(ogg, MakeOgg(1, 44100, 1.5));
    std::vector<std::int16_t> decoded = DecodeOgg(ogg);
    Pcm expected{1, 16, 44100,
                 std::string(reinterpret_cast<const char*>(decoded.data()), decoded.size() * 2)};
    ASSERT_TRUE(gSound.Load(6, ogg.c_str(), true, nullptr));
    gSound.Play(6, true);
    auto mix = Run(12000);
    EXPECT_EQ(ExpectContinues(mix, 0, 0, expected, 0), 44100u * 12);
}

// A page lost from the middle leaves less audio than the file's length says: the reader runs
// dry before the count of delivered bytes reaches the length, and the stream starts its next
// pass there.
TEST_F(StreamTest, ALoopingOggStreamWithAPageMissingKeepsLooping) {
    std::vector<std::string> pages = OggPages(MakeOgg(1, 44100, 8.0));
    ASSERT_GE(pages.size(), 5u);  // two of headers, then the audio
    // Neither the first page of audio (it fixes where the audio starts) nor the last (it gives
    // the length).
    pages.erase(pages.end() - 2);
    std::string damaged;
    for (const std::string& page : pages) damaged += page;
    const std::string path = folder.File("gap.ogg");
    Write(path, damaged);
    const Pcm pass = DecodeAcrossHoles(path, 1);
    ASSERT_GT(pass.Frames(), 44100u * 4);
    ASSERT_LT(pass.Frames(), 44100u * 7) << "the page held a second of audio or more";
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
    EXPECT_EQ(ov_pcm_total(&vf, -1), 44100 * 8) << "the length the file claims";
    ov_clear(&vf);

    ASSERT_TRUE(gSound.Load(7, path.c_str(), true, nullptr));
    gSound.Play(7, true);
    auto mix = Run(20000);  // three passes and more
    EXPECT_EQ(ExpectContinues(mix, 0, 0, pass, 0), 44100u * 20);
}

}  // namespace
