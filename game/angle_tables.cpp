/*
 * Fills both tables once during static initialisation and answers direction queries by lookup
 * alone. An initialiser in another source file must not count on them being ready.
 */
#include "game/angle_tables.h"

#include <cmath>
#include <numbers>

namespace {

std::array<std::int16_t, SIN_TABLE_SIZE> ComputeSinTable() {
    std::array<std::int16_t, SIN_TABLE_SIZE> table{};
    for (int i = 0; i < SIN_TABLE_SIZE; ++i) {
        // The modulo makes entries 256 to 319 exact copies of 0 to 63; entry 64 is 256 and entry
        // 192 is -256.
        const double value = 256.0 * std::sin(2.0 * std::numbers::pi * (i % 256) / 256.0);
        table[i] = static_cast<std::int16_t>(std::trunc(value));
    }
    return table;
}

std::array<std::array<std::int8_t, DIRECTION_TABLE_SIZE>, DIRECTION_TABLE_SIZE>
ComputeDirectionTable() {
    std::array<std::array<std::int8_t, DIRECTION_TABLE_SIZE>, DIRECTION_TABLE_SIZE> table{};
    for (int dy = -64; dy < 64; ++dy) {
        for (int dx = -64; dx < 64; ++dx) {
            long angle = std::lround(std::atan2(dy, dx) * 128.0 / std::numbers::pi);
            // Upward angles sit one step toward the horizontal: straight up is -63, not -64.
            if (dy < 0) angle += 1;
            // Straight left comes out as 128 and is stored as -128, the same byte.
            table[dy + 64][dx + 64] = static_cast<std::int8_t>(static_cast<std::uint8_t>(angle));
        }
    }
    return table;
}

}  // namespace

const std::array<std::int16_t, SIN_TABLE_SIZE> g_SinTable = ComputeSinTable();
const std::array<std::array<std::int8_t, DIRECTION_TABLE_SIZE>, DIRECTION_TABLE_SIZE>
    g_DirectionTable = ComputeDirectionTable();

std::int8_t GetDirection(std::int32_t dy, std::int32_t dx) {
    // In 64 bits, so that the magnitude of the most negative 32-bit value is representable.
    std::int64_t y = dy;
    std::int64_t x = dx;
    const std::int64_t ax = x < 0 ? -x : x;
    const std::int64_t ay = y < 0 ? -y : y;
    const std::int64_t m = ay <= ax ? ax : ay;
    int shift = 0;
    while (shift < 63 && (m >> shift) >= 64) ++shift;
    // Both parts shrink by the same power of two, which roughly keeps the angle. A negative part
    // rounds down: -127 shifted by 1 is -64, still a valid row or column.
    y >>= shift;
    x >>= shift;
    return g_DirectionTable[static_cast<std::size_t>(y + 64)][static_cast<std::size_t>(x + 64)];
}
