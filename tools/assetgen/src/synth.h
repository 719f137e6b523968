// Small synthesis helpers shared by the effects and the music.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Square, Pulse25, Triangle, Saw, Noise };

// Phase in turns (any real); returns the waveform's value in [-1, 1].
float WaveAt(Wave wave, double phase, uint32_t& noiseState);

double MidiToHz(double note);

// A one-pole low-pass / high-pass pair, for shaping noise.
struct OnePole {
    double a = 1, z = 0;
    void SetCutoff(double hz, int rate);
    float LowPass(float x);
};

}  // namespace assetgen
