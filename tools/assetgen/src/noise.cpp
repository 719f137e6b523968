/*
 * Turns integer lattice points into repeatable pseudo-random values and blends them into smooth
 * noise that tiles. The fractal sums octaves of the smooth noise, and each octave reads hashed
 * lattice corners through a wrapped index. No state is kept, so equal arguments give equal
 * results.
 */
#include "noise.h"

#include <cmath>

namespace assetgen {

double Hash01(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits divided by 2^24 stay strictly below 1.
    return (h & 0xFFFFFF) / 16777216.0;
}

double PeriodicNoise(double x, double y, int period, uint32_t seed) {
    return PeriodicNoise(x, y, period, period, seed);
}

double PeriodicNoise(double x, double y, int periodX, int periodY, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // The second modulo brings negative cells into range: -1 with period 4 gives 3. The period
    // must not be zero.
    auto wrap = [](int v, int period) { return ((v % period) + period) % period; };
    auto at = [&](int ix, int iy) { return Hash01(wrap(ix, periodX), wrap(iy, periodY), seed); };
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

double PeriodicFractal(double x, double y, int period, int octaves, uint32_t seed) {
    double sum = 0, weight = 1, total = 0, scale = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles along with the coordinates, so each octave still repeats over the
        // distance of the first.
        sum += PeriodicNoise(x * scale, y * scale, period * static_cast<int>(scale), seed + o) *
               weight;
        total += weight;
        weight *= 0.5;
        scale *= 2;
    }
    return sum / total;
}

}  // namespace assetgen
