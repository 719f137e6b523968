// Deterministic hash noise for textures, with wrap-around periods so textures tile.
#pragma once

#include <cstdint>

namespace assetgen {

// A value in [0, 1) from integer coordinates and a seed.
double Hash01(int x, int y, uint32_t seed);

// Smooth value noise in [0, 1); the lattice wraps every `period` cells in x and y, so a
// texture built from it repeats every `period * cell` pixels.
double PeriodicNoise(double x, double y, int period, uint32_t seed);
// The same with separate periods across and down.
double PeriodicNoise(double x, double y, int periodX, int periodY, uint32_t seed);

// Several octaves of PeriodicNoise; `period` is that of the first octave.
double PeriodicFractal(double x, double y, int period, int octaves, uint32_t seed);

}  // namespace assetgen
