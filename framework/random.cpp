/*
 * Turns one seed into a stream of 32-bit numbers, served from a block of 624 words that is renewed
 * in place each time it runs out.
 */
#include "framework/random.h"

namespace {
constexpr int kN = 624;
constexpr int kM = 397;
constexpr std::uint32_t kMatrix = 0x9908B0DFu;
constexpr std::uint32_t kUpper = 0x80000000u;
constexpr std::uint32_t kLower = 0x7FFFFFFFu;
}  // namespace

CMersenneTwister::CMersenneTwister(std::uint32_t seed) : state{}, index(kN) {
    Seed(seed);
}

void CMersenneTwister::Seed(std::uint32_t seed) {
    state[0] = seed;
    for (int i = 1; i < kN; ++i)
        state[i] =
            1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    // Counts the block as used up, so the first Next after seeding renews it before reading.
    index = kN;
}

void CMersenneTwister::Twist() {
    for (int i = 0; i < kN; ++i) {
        std::uint32_t y = (state[i] & kUpper) | (state[(i + 1) % kN] & kLower);
        // From entry 227 on, the second index wraps to entries this pass has already renewed, so
        // the loop must run upwards.
        state[i] = state[(i + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    index = 0;
}

std::uint32_t CMersenneTwister::Next() {
    if (index >= kN) Twist();
    std::uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
