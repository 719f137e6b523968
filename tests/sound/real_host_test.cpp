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
    // The device thread mixes when the system lets it: wait until the play cursor has gone
    // round a tenth of the buffer (4,410 frames, some four device periods), however long that is.
    DWORD play = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (play < 8820 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        buffer->GetCurrentPosition(&play, nullptr);
    }
    EXPECT_GE(play, 8820u);
    Close();
    EXPECT_GT(CountPlayed({7000, -7000}), 1000);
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
