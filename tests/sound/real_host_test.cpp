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

TEST(SdlAudioTest, APlayedSoundReachesTheDevice) {
    soundtest::TempFolder folder;
    const std::string output = folder.File("device.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    if (platform::testing::AudioDeviceIsNull()) {
        ds->Release();
        GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    ASSERT_EQ(ds->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY), DS_OK);
    WAVEFORMATEX format{1, 1, 44100, 88200, 2, 16, 0};
    DSBUFFERDESC desc{36, 0x181E2, 88200, 0, &format, {}};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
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
    buffer->Release();
    ds->Release();

    std::ifstream in(output, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u * 1000);
    int loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                           (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        if (s == 7000 || s == -7000) ++loud;
    }
    EXPECT_GT(loud, 1000);
}

// A writer that fills from the write cursor and holds its lock for a while, as a stream refill
// does while it decodes: the device's mixing thread must never read those bytes meanwhile
// (ThreadSanitizer reports it in the tsan configuration).
TEST(SdlAudioTest, BytesWrittenFromTheWriteCursorAreNotMixedWhileLocked) {
    soundtest::TempFolder folder;
    const std::string output = folder.File("device.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    if (platform::testing::AudioDeviceIsNull()) {
        ds->Release();
        GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    ASSERT_EQ(ds->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY), DS_OK);
    WAVEFORMATEX format{1, 1, 44100, 88200, 2, 16, 0};
    DSBUFFERDESC desc{36, 0x181E2, 88200, 0, &format, {}};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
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
    buffer->Release();
    ds->Release();

    std::ifstream in(output, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int marked = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                           (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        if (s == kMark) ++marked;
    }
    EXPECT_GT(marked, 1000);  // what was written was played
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
