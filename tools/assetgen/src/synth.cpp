/*
 * Turns phases, note numbers and noise into single samples and frequencies. Nothing is kept here
 * between calls: the noise state belongs to the caller, and the filter holds its last output in z.
 */
#include "synth.h"

#include <cmath>

namespace assetgen {

float WaveAt(Wave wave, double phase, uint32_t& noiseState) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(p * 6.283185307179586));
        case Wave::Square:
            return p < 0.5 ? 0.8f : -0.8f;
        case Wave::Pulse25:
            return p < 0.25 ? 0.8f : -0.8f;
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw:
            return static_cast<float>(2 * p - 1) * 0.8f;
        case Wave::Noise:
            noiseState = noiseState * 1664525u + 1013904223u;
            // The low 8 bits, which repeat soonest in such a generator, are dropped; the other 24
            // span 0 to 16777215, giving -1 to just under 1.
            return static_cast<float>((noiseState >> 8) / 8388608.0 - 1.0);
    }
    return 0;
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void OnePole::SetCutoff(double hz, int rate) {
    // A cutoff of 0 gives 0, which freezes the output; a high one nears 1, which follows the
    // input.
    a = 1 - std::exp(-6.283185307179586 * hz / rate);
}

float OnePole::LowPass(float x) {
    z += a * (x - z);
    return static_cast<float>(z);
}

}  // namespace assetgen
