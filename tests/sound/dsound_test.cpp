// The DirectSound stand-in: buffers, cursors, locks and the captured mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/directsound.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

using namespace soundtest;

// Holds one device object and the buffers made from it. A test plays buffers and then asks for a
// number of mixed frames, so playing time advances by exact counts and not by the clock.
class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHost();
        EnsureWindow();
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
        // The cooperative level needs a window handle, which is why the window is made first, and
        // it is set before a test makes a buffer.
        ASSERT_EQ(ds->SetCooperativeLevel(FindWindowA(nullptr, nullptr), DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        // Buffers go before the device object that made them. Tests must not release what Make
        // returned, or it would be released twice.
        for (auto* b : buffers) b->Release();
        ds->Release();
    }

    // Creates a buffer, copies the sound into its start and keeps it for TearDown. With bytes at 0
    // the buffer is exactly as long as the sound; a larger value leaves the rest unwritten. It
    // returns null when creation fails.
    IDirectSoundBuffer* Make(const Pcm& pcm, DWORD bytes = 0) {
        WAVEFORMATEX format{1,
                            static_cast<WORD>(pcm.channels),
                            static_cast<DWORD>(pcm.rate),
                            0,
                            static_cast<WORD>(pcm.channels * pcm.bits / 8),
                            static_cast<WORD>(pcm.bits),
                            0};
        // Filled in afterwards because it is the product of two fields above. For 16-bit stereo at
        // 44100 Hz a frame is 4 bytes, which gives 176400 bytes per second.
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        DSBUFFERDESC desc{36, 0x181E2, bytes != 0 ? bytes : static_cast<DWORD>(pcm.bytes.size()),
                          0,  &format, {}};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (buffer == nullptr) return nullptr;
        void *p1, *p2;
        DWORD b1, b2;
        EXPECT_EQ(buffer->Lock(0, static_cast<DWORD>(pcm.bytes.size()), &p1, &b1, &p2, &b2, 0),
                  DS_OK);
        // A lock that starts at 0 and fits in the buffer does not wrap, so the first part holds
        // the whole sound and the second needs no copy.
        std::memcpy(p1, pcm.bytes.data(), b1);
        buffer->Unlock(p1, b1, p2, b2);
        buffers.push_back(buffer);
        return buffer;
    }

    IDirectSound* ds = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

// The mix holds left and right samples in turn, so the loop starts at the channel number, 0 for
// left or 1 for right, and steps by two.
double Peak(const std::vector<std::int16_t>& mix, int channel) {
    double peak = 0;
    for (std::size_t i = channel; i < mix.size(); i += 2)
        peak = std::max(peak, std::abs(double(mix[i])));
    return peak;
}

TEST_F(DirectSoundTest, FullVolumeAtDeviceRateIsBitExact) {
    EXPECT_TRUE(platform::testing::AudioDeviceIsNull());
    Pcm stereo = Noise(2, 16, 44100, 2000);
    IDirectSoundBuffer* buffer = Make(stereo);
    buffer->Play(0, 0, 0);
    // The mix runs 500 frames past the end of the sound. Those frames must be silent, which starts
    // at sample 4000, as each frame has two samples.
    auto mix = platform::testing::MixAudio(2500);
    for (std::size_t f = 0; f < 2000; ++f) {
        ASSERT_EQ(mix[2 * f], Sample16(stereo, f, 0)) << f;
        ASSERT_EQ(mix[2 * f + 1], Sample16(stereo, f, 1)) << f;
    }
    for (std::size_t i = 4000; i < mix.size(); ++i) ASSERT_EQ(mix[i], 0);  // played once
}

TEST_F(DirectSoundTest, MonoAndEightBitFillBothChannelsExactly) {
    Pcm mono = Noise(1, 16, 44100, 500, 7);
    Make(mono)->Play(0, 0, 0);
    auto mix = platform::testing::MixAudio(500);
    for (std::size_t f = 0; f < 500; ++f) {
        ASSERT_EQ(mix[2 * f], Sample16(mono, f, 0));
        ASSERT_EQ(mix[2 * f + 1], Sample16(mono, f, 0));
    }
    // Mixed sounds are added together, so the first buffer is stopped to leave only the eight-bit
    // one in the next mix.
    buffers[0]->Stop();
    Pcm eight = Noise(1, 8, 44100, 300, 9);
    Make(eight)->Play(0, 0, 0);
    mix = platform::testing::MixAudio(300);
    // Eight-bit samples are unsigned with silence at 128. They are centred and then scaled to 16
    // bits, so 255 becomes 127 * 256 = 32512 and 0 becomes -32768.
    for (std::size_t f = 0; f < 300; ++f)
        ASSERT_EQ(mix[2 * f], (static_cast<std::uint8_t>(eight.bytes[f]) - 128) * 256);
}

TEST_F(DirectSoundTest, TwoFullRangeSoundsClipInsteadOfWrapping) {
    Pcm a = Noise(1, 16, 44100, 3000, 12);
    Pcm b = Noise(1, 16, 44100, 3000, 13);
    Make(a)->Play(0, 0, 0);
    Make(b)->Play(0, 0, 0);
    auto mix = platform::testing::MixAudio(3000);
    int clipped = 0;
    for (std::size_t f = 0; f < 3000; ++f) {
        // Summed as int, so the true value is known before the limit is applied. 20000 + 20000 is
        // 40000 and must come out as 32767, where a 16-bit wrap would give -25536.
        const int sum = Sample16(a, f, 0) + Sample16(b, f, 0);
        const int expected = sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum);
        ASSERT_EQ(mix[2 * f], expected) << f;
        if (expected != sum) ++clipped;
    }
    EXPECT_GT(clipped, 100);  // the case that matters was there
}

TEST_F(DirectSoundTest, VolumeMinus600HalvesTheAmplitude) {
    Pcm tone = Ramp(1, 44100, 4000, 5);  // rises to 20000
    IDirectSoundBuffer* buffer = Make(tone);
    // Volume is in hundredths of a decibel, so -600 is -6 dB, or 10^(-6/20) = 0.501 of the
    // amplitude. This is why the test allows a small distance from 0.5.
    ASSERT_EQ(buffer->SetVolume(-600), DS_OK);
    buffer->Play(0, 0, 0);
    auto mix = platform::testing::MixAudio(4000);
    // The quiet start of the ramp is skipped, since rounding to whole samples would upset the
    // ratio there.
    for (std::size_t f = 1000; f < 4000; f += 250) {
        double ratio = mix[2 * f] / double(Sample16(tone, f, 0));
        EXPECT_NEAR(ratio, 0.5, 0.005) << f;
    }
    LONG volume = 0;
    buffer->GetVolume(&volume);
    EXPECT_EQ(volume, -600);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, PanLowersTheOtherSide) {
    Pcm tone = Ramp(1, 44100, 2000, 9);
    IDirectSoundBuffer* buffer = Make(tone);
    buffer->SetPan(-2000);  // towards the left: the right side is lowered by 20 dB
    // The first mix uses up all 2000 frames of the sound, so it must loop to be heard again after
    // the pan is changed.
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    auto left = platform::testing::MixAudio(2000);
    EXPECT_NEAR(Peak(left, 1) / Peak(left, 0), 0.1, 0.002);
    buffer->SetPan(10000);
    auto right = platform::testing::MixAudio(2000);
    // Full pan lowers the left side by 100 dB, a factor of 100000. A peak near 18000 becomes about
    // 0.18, less than one sample step.
    EXPECT_EQ(Peak(right, 0), 0);
    EXPECT_GT(Peak(right, 1), 17000);
}

TEST_F(DirectSoundTest, DoubleFrequencyPlaysTwiceAsFast) {
    Pcm slow = Ramp(1, 22050, 1000, 11);
    IDirectSoundBuffer* buffer = Make(slow);
    // Played at the device's own rate, each stored frame gives exactly one mixed frame, so the
    // samples can be compared without interpolation.
    ASSERT_EQ(buffer->SetFrequency(44100), DS_OK);
    DWORD hertz = 0;
    buffer->GetFrequency(&hertz);
    EXPECT_EQ(hertz, 44100u);
    buffer->Play(0, 0, 0);
    auto mix = platform::testing::MixAudio(1000);
    for (std::size_t f = 0; f < 1000; ++f) ASSERT_EQ(mix[2 * f], Sample16(slow, f, 0)) << f;

    // At its own rate a 22050 Hz sound takes two device frames per frame, interpolated.
    buffer->SetFrequency(DSBFREQUENCY_ORIGINAL);
    // The first playback ran to the end of the sound, so the position is set back to make the
    // frame numbers below count from the start.
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, 0);
    mix = platform::testing::MixAudio(2000);
    EXPECT_EQ(mix[2 * 200], Sample16(slow, 100, 0));
    // Device frame 201 falls at 100.5 in the sound, halfway between two stored frames, so it must
    // be their average.
    EXPECT_EQ(mix[2 * 201], (Sample16(slow, 100, 0) + Sample16(slow, 101, 0)) / 2);
    EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, CursorsLoopingAndTwoPartLocks) {
    Pcm pcm = Noise(2, 16, 44100, 4410);  // 0.1 s, 17640 bytes
    IDirectSoundBuffer* buffer = Make(pcm);
    // Both start at 1, so the zeros checked below must have been written by the call.
    DWORD play = 1, write = 1;
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);  // a stopped buffer's write cursor is its play cursor
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    platform::testing::MixAudio(5000);  // one loop and 590 frames
    buffer->GetCurrentPosition(&play, &write);
    // 5000 mixed frames less one loop of 4410 leave 590, and cursors count bytes at 4 per frame.
    EXPECT_EQ(play, 590u * 4);
    // Ahead by more than one mix chunk of 1024 frames, so a mix never reads what is written.
    EXPECT_EQ(write, (590u + 1025) * 4);

    void *p1, *p2;
    DWORD b1, b2;
    ASSERT_EQ(buffer->Lock(17000, 1000, &p1, &b1, &p2, &b2, 0), DS_OK);
    // From 17000 there are 640 bytes to the end of the 17640-byte buffer. The other 360 come back
    // as a second part at its start.
    EXPECT_EQ(b1, 640u);
    EXPECT_EQ(b2, 360u);
    buffer->Unlock(p1, b1, p2, b2);
    // Three limits of a lock: its length may not be zero, its offset must lie before the end, and
    // it may not be longer than the buffer.
    EXPECT_EQ(buffer->Lock(0, 0, &p1, &b1, &p2, &b2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(17640, 4, &p1, &b1, &p2, &b2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 17644, &p1, &b1, &p2, &b2, 0), DSERR_INVALIDPARAM);

    platform::testing::SetAudioFault(platform::testing::AudioFault::BufferLock);
    EXPECT_TRUE(FAILED(buffer->Lock(0, 4, &p1, &b1, &p2, &b2, 0)));
}

// A writer that fills from the write cursor and holds its lock while the device mixes once, as
// a stream refill does while it decodes: that mix, of the SDL device's whole period (the most
// one mix takes), must read none of the locked bytes, at any buffer rate and across the
// buffer's end; once unlocked they are what plays next. The test makes the mix itself, so the
// bound on what runs meanwhile is exact.
TEST_F(DirectSoundTest, BytesWrittenFromTheWriteCursorAreNotMixedWhileLocked) {
    constexpr std::size_t kDevicePeriod = 1024;  // the SDL device's period in frames
    constexpr std::int16_t kMark = 30000;
    for (int rate : {8000, 22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        Pcm silence{1, 16, rate, std::string(static_cast<std::size_t>(rate) * 2, '\0')};  // 1 s
        IDirectSoundBuffer* buffer = Make(silence);
        const DWORD size = static_cast<DWORD>(silence.bytes.size());
        // Playback starts 1500 frames before the end, so within the first rounds the locked range
        // runs over the end and comes back in two parts.
        ASSERT_EQ(buffer->SetCurrentPosition(size - 3000), DS_OK);  // the locks wrap soon
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            void *part1, *part2;
            DWORD bytes1, bytes2;
            ASSERT_EQ(buffer->Lock(0, 0, &part1, &bytes1, &part2, &bytes2, DSBLOCK_ENTIREBUFFER),
                      DS_OK);
            // The whole buffer is cleared to remove the marks of earlier rounds. A mark heard
            // during the lock below can then only come from this round's write.
            std::memset(part1, 0, bytes1);
            buffer->Unlock(part1, bytes1, part2, bytes2);

            ASSERT_EQ(
                buffer->Lock(0, 4000, &part1, &bytes1, &part2, &bytes2, DSBLOCK_FROMWRITECURSOR),
                DS_OK);
            for (DWORD i = 0; i < bytes1 / 2; ++i) static_cast<std::int16_t*>(part1)[i] = kMark;
            for (DWORD i = 0; i < bytes2 / 2; ++i) static_cast<std::int16_t*>(part2)[i] = kMark;
            // The mix runs between Lock and Unlock on purpose. It takes one full device period,
            // and silence shows that the write cursor was far enough ahead of it.
            auto whileLocked = platform::testing::MixAudio(kDevicePeriod);
            buffer->Unlock(part1, bytes1, part2, bytes2);
            ASSERT_EQ(Peak(whileLocked, 0), 0.0) << "a locked byte was mixed";

            auto unlocked = platform::testing::MixAudio(kDevicePeriod);
            // The mono sound goes to both channels, so a full period would hold 2048 marks. Asking
            // for 2000 leaves 24 frames for the gap between the end of the last mix and the write
            // cursor.
            EXPECT_GE(std::count(unlocked.begin(), unlocked.end(), kMark), 2 * 1000)
                << "what was written was not played next";
        }
        // Without this, the sound at one rate would go on looping into the mixes made for the
        // next.
        buffer->Stop();
    }
}

TEST_F(DirectSoundTest, RefusesFormatsItCannotPlay) {
    struct Case {
        WAVEFORMATEX format;
        DWORD bytes;
    } cases[] = {
        {{2, 1, 44100, 88200, 2, 16, 0}, 100},          // not PCM
        {{1, 3, 44100, 264600, 6, 16, 0}, 100},         // three channels
        {{1, 1, 44100, 132300, 3, 24, 0}, 99},          // 24 bits
        {{1, 1, 44100, 88200, 4, 16, 0}, 100},          // block align does not match
        {{1, 1, 44100, 0, 2, 16, 0}, 100},              // no bytes per second
        {{1, 1, 50, 100, 2, 16, 0}, 100},               // rate too low
        {{1, 2, 44100, 176400, 4, 16, 0}, 2},           // smaller than one frame
        {{1, 2, 44100, 176400, 4, 16, 0}, 0x10000000},  // too large
    };
    // Each entry breaks one rule and keeps the other fields in agreement with each other where it
    // can, so a refusal points to the rule named beside it. The out pointer must stay null as
    // well.
    for (auto& c : cases) {
        DSBUFFERDESC desc{36, 0x181E2, c.bytes, 0, &c.format, {}};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_TRUE(FAILED(ds->CreateSoundBuffer(&desc, &buffer, nullptr)));
        EXPECT_EQ(buffer, nullptr);
    }
}

// Does not use the fixture, whose SetUp creates the device and sets the cooperative level before a
// test can start.
TEST(DirectSoundCreateTest, FaultAndNoCooperativeLevel) {
    ResetHost();
    platform::testing::SetFault(platform::testing::Fault::DirectSoundCreate);
    // A non-null start value, never used as an object, so that the null found afterwards shows the
    // failed call cleared it.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    EXPECT_TRUE(FAILED(DirectSoundCreate(nullptr, &ds, nullptr)));
    EXPECT_EQ(ds, nullptr);
    platform::testing::SetFault(platform::testing::Fault::DirectSoundCreate, false);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    EXPECT_TRUE(platform::testing::AudioDeviceOpen());
    DSBUFFERDESC desc{36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    // No cooperative level was set on this object, and the primary buffer is refused for that
    // reason.
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DSERR_PRIOLEVELNEEDED);
    ds->Release();
    // The device is open from the successful create until this last release, which must close it.
    EXPECT_FALSE(platform::testing::AudioDeviceOpen());
}

}  // namespace
