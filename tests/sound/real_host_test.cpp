// The sound stand-ins outside the headless host: the mix reaches SDL's audio device (SDL's
// "disk" driver stands in for a sound card and writes what it is given to a file), and the
// multimedia timers run on threads of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/directsound.h"
#include "platform/mmtimer.h"
#include "platform/testing_audio.h"
#include "sound_fixtures.h"

namespace {

// DirectSound on SDL's disk driver, which writes what the device plays to a file; a one-second
// 44.1 kHz mono buffer.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
        if (platform::testing::AudioDeviceIsNull()) GTEST_SKIP() << "SDL has no disk audio driver";
        ASSERT_EQ(ds->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY), DS_OK);
        WAVEFORMATEX format{1, 1, 44100, 88200, 2, 16, 0};
        DSBUFFERDESC desc{36, 0x181E2, 88200, 0, &format, {}};
        ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    }
    void TearDown() override { Close(); }
    void Close() {
        if (buffer != nullptr) buffer->Release();
        if (ds != nullptr) ds->Release();
        buffer = nullptr;
        ds = nullptr;
    }
    // How many samples the device was given that equal one of `values`.
    int CountPlayed(std::initializer_list<std::int16_t> values) {
        std::ifstream in(output, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int count = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                               (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            for (std::int16_t v : values) count += s == v;
        }
        return count;
    }

    soundtest::TempFolder folder;
    const std::string output = folder.File("device.raw");
    IDirectSound* ds = nullptr;
    IDirectSoundBuffer* buffer = nullptr;
};

TEST_F(SdlAudioTest, APlayedSoundReachesTheDevice) {
    void *part1, *part2;
    DWORD bytes1, bytes2;
    ASSERT_EQ(buffer->Lock(0, 88200, &part1, &bytes1, &part2, &bytes2, 0), DS_OK);
    auto* samples = static_cast<std::int16_t*>(part1);
    for (int i = 0; i < 44100; ++i)
        samples[i] = static_cast<std::int16_t>((i / 50) % 2 ? 7000 : -7000);
    buffer->Unlock(part1, bytes1, part2, bytes2);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    DWORD play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_GT(play, 0u);
    Close();
    EXPECT_GT(CountPlayed({7000, -7000}), 1000);
}

// A writer that fills from the write cursor and holds its lock for a while, as a stream refill
// does while it decodes: the device's mixing thread must never read those bytes meanwhile
// (ThreadSanitizer reports it in the tsan configuration).
TEST_F(SdlAudioTest, BytesWrittenFromTheWriteCursorAreNotMixedWhileLocked) {
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    constexpr std::int16_t kMark = 4321;
    for (int round = 0; round < 12; ++round) {
        void *part1, *part2;
        DWORD bytes1, bytes2;
        ASSERT_EQ(buffer->Lock(0, 4000, &part1, &bytes1, &part2, &bytes2, DSBLOCK_FROMWRITECURSOR),
                  DS_OK);
        for (DWORD i = 0; i < bytes1 / 2; ++i) static_cast<std::int16_t*>(part1)[i] = kMark;
        for (DWORD i = 0; i < bytes2 / 2; ++i) static_cast<std::int16_t*>(part2)[i] = kMark;
        // Shorter than one device period, so at most one mix runs meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        buffer->Unlock(part1, bytes1, part2, bytes2);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Close();
    EXPECT_GT(CountPlayed({kMark}), 1000);  // what was written was played
}

struct SlowCallback {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    static void Run(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        auto* self = reinterpret_cast<SlowCallback*>(user);
        self->inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++self->calls;
        self->inside = false;
    }
};

TEST(RealTimerTest, KillWaitsForARunningCallback) {
    SlowCallback state;
    UINT id =
        timeSetEvent(2, 1, SlowCallback::Run, reinterpret_cast<DWORD_PTR>(&state), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    while (!state.inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_FALSE(state.inside);  // the callback that was running has finished
    int calls = state.calls;
    EXPECT_GE(calls, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(state.calls, calls);  // and none came after the kill
}

}  // namespace
