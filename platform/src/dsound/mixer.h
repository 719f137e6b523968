// The software mixer: every playing secondary buffer, resampled to the device rate, scaled by
// its volume and pan and summed into 44100 Hz 16-bit stereo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::dsound {

constexpr int kDeviceRate = 44100;
// The most device frames one mix takes at a time (the SDL device's period, the null device's cap).
constexpr std::size_t kMixChunkFrames = 1024;

class Voice;

// A source that is not a sound buffer (the MIDI synthesiser), summed into every mix.
class MixInput {
public:
    virtual ~MixInput() = default;
    // Called with the mixer's lock held; adds `frames` stereo frames to the accumulator.
    virtual void MixInto(std::int32_t* accumulator, std::size_t frames) = 0;
};

class Mixer {
public:
    static Mixer& Get();

    // One lock guards every voice's state, shared by the host's thread and the audio thread.
    std::mutex& Lock() { return lock_; }

    void Add(Voice* voice);
    void Remove(Voice* voice);
    void AddInput(MixInput* input);
    void RemoveInput(MixInput* input);
    // Mixes `frames` stereo frames into `out` (interleaved left, right).
    void Mix(std::int16_t* out, std::size_t frames);

private:
    std::mutex lock_;
    std::vector<Voice*> voices_;
    std::vector<MixInput*> inputs_;
    std::vector<std::int32_t> accumulator_;
};

}  // namespace platform::dsound
