/*
 * Starts and stops the one output that pulls sound from the mixer, counting opens so several users
 * can share it. The first open picks the output: captured when headless, else SDL, else a thread
 * that mixes on a timer and drops the result. One lock guards the shared state, while the mixing
 * itself runs without it. A failed SDL open falls through to the timer thread, so callers get no
 * error to handle.
 */
#include "dsound/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "dsound/mixer.h"
#include "host/host.h"

namespace platform::dsound {
namespace {

struct Output {
    std::mutex lock;
    int opens = 0;
    OutputKind kind = OutputKind::None;
    SDL_AudioDeviceID sdlDevice = 0;
    std::thread nullThread;
    std::condition_variable stopSignal;
    bool stopping = false;
};

// Left allocated for good, because destroying a std::thread that is still joinable at exit would
// end the process through std::terminate.
Output& State() {
    static Output* output = new Output;
    return *output;
}

// SDL gives the length in bytes, and a stereo 16-bit frame takes 4, so 4096 bytes ask for 1024
// frames.
void SdlCallback(void*, Uint8* stream, int length) {
    Mixer::Get().Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
}

bool OpenSdl(Output& out) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kDeviceRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(kMixChunkFrames);
    wanted.callback = SdlCallback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    out.sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (out.sdlDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused, and the callback does not run until this call.
    SDL_PauseAudioDevice(out.sdlDevice, 0);
    return true;
}

// Without a sound device the mix still runs in real time, so cursors and streams behave.
void RunNullDevice(Output* out) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::uint64_t framesDone = 0;
    std::vector<std::int16_t> scratch;
    std::unique_lock guard(out->lock);
    while (!out->stopping) {
        out->stopSignal.wait_for(guard, std::chrono::milliseconds(10));
        // Frames due are counted from the start, not per wake-up, so rounding does not add up and
        // early wake-ups do no harm. After 10 ms, 10000 * 44100 / 1000000 gives 441 frames.
        auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        std::uint64_t due = static_cast<std::uint64_t>(elapsed) * kDeviceRate / 1'000'000;
        std::size_t frames = static_cast<std::size_t>(due - framesDone);
        framesDone = due;
        if (frames == 0) continue;
        // Mixing without the lock lets other threads open, close or query the output meanwhile.
        guard.unlock();
        // A late wake-up mixes in chunks, so no mix reads past a buffer's write cursor.
        while (frames > 0) {
            const std::size_t part = std::min(frames, kMixChunkFrames);
            scratch.resize(part * 2);
            Mixer::Get().Mix(scratch.data(), part);
            frames -= part;
        }
        guard.lock();
    }
}

}  // namespace

void OpenOutput() {
    Output& out = State();
    std::lock_guard guard(out.lock);
    if (out.opens++ > 0) return;
    if (host::IsHeadless()) {
        out.kind = OutputKind::Captured;  // never a real device under test
    } else if (OpenSdl(out)) {
        out.kind = OutputKind::Sdl;
    } else {
        out.kind = OutputKind::Null;
        out.stopping = false;
        out.nullThread = std::thread(RunNullDevice, &out);
    }
}

void CloseOutput() {
    Output& out = State();
    std::unique_lock guard(out.lock);
    if (out.opens == 0 || --out.opens > 0) return;
    switch (out.kind) {
        case OutputKind::Sdl:
            SDL_CloseAudioDevice(out.sdlDevice);
            out.sdlDevice = 0;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            break;
        case OutputKind::Null: {
            out.stopping = true;
            out.stopSignal.notify_all();
            std::thread thread = std::move(out.nullThread);
            // The thread needs this lock to wake from its wait and see the stop flag, so joining
            // while holding it would deadlock.
            guard.unlock();
            thread.join();
            guard.lock();
            break;
        }
        default:
            break;
    }
    out.kind = OutputKind::None;
}

OutputKind CurrentOutput() {
    Output& out = State();
    std::lock_guard guard(out.lock);
    return out.kind;
}

}  // namespace platform::dsound
