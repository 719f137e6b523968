/*
 * Sums the playing voices and the extra inputs into one 32-bit accumulator, then narrows the
 * result to 16 bits. The lists hold plain pointers that the mixer does not own. Removal takes the
 * same lock as mixing, so once it returns no mix is still using the object.
 */
#include "dsound/mixer.h"

#include <algorithm>

#include "dsound/voice.h"

namespace platform::dsound {

Mixer& Mixer::Get() {
    // Never destroyed: the audio thread may still run while the process exits.
    static Mixer* mixer = new Mixer;
    return *mixer;
}

void Mixer::Add(Voice* voice) {
    std::lock_guard guard(lock_);
    voices_.push_back(voice);
}

void Mixer::Remove(Voice* voice) {
    std::lock_guard guard(lock_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void Mixer::AddInput(MixInput* input) {
    std::lock_guard guard(lock_);
    inputs_.push_back(input);
}

void Mixer::RemoveInput(MixInput* input) {
    std::lock_guard guard(lock_);
    inputs_.erase(std::remove(inputs_.begin(), inputs_.end(), input), inputs_.end());
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) {
    std::lock_guard guard(lock_);
    accumulator_.assign(frames * 2, 0);
    for (Voice* voice : voices_)
        if (voice->playing) voice->MixInto(accumulator_.data(), frames);
    for (MixInput* input : inputs_) input->MixInto(accumulator_.data(), frames);
    // Clamping happens after the whole sum: two samples of 30000 give 60000, written as 32767.
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(accumulator_[i], -32768, 32767));
}

}  // namespace platform::dsound
