// The software mixer: every playing secondary buffer, resampled to the device rate, scaled by
// its volume and pan and summed into 44100 Hz 16-bit stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::dsound {

constexpr int kDeviceRate = 44100;

class Voice;

class Mixer {
public:
    static Mixer& Get();

    // One lock guards every voice's state, shared by the host's thread and the audio thread.
    std::mutex& Lock() { return lock_; }

    void Add(Voice* voice);
    void Remove(Voice* voice);
    // Mixes `frames` stereo frames into `out` (interleaved left, right).
    void Mix(std::int16_t* out, std::size_t frames);

private:
    std::mutex lock_;
    std::vector<Voice*> voices_;
    std::vector<std::int32_t> accumulator_;
};

}  // namespace platform::dsound
