// The sine and direction tables with which objects aim and swing. Angles are unsigned bytes,
// 256 steps to a turn, 0 along +x and 64 along +y (down the screen).
#pragma once

#include <array>
#include <cstdint>

constexpr int SIN_TABLE_SIZE = 320;  // a full turn plus a quarter, so cosine a is entry a + 64
constexpr int DIRECTION_TABLE_SIZE = 128;

// 256 * sin(2 pi i / 256), truncated toward zero.
extern const std::array<std::int16_t, SIN_TABLE_SIZE> g_SinTable;
// Row dy + 64, column dx + 64 for dy, dx in -64..63: the angle of (dx, dy) as a signed byte.
extern const std::array<std::array<std::int8_t, DIRECTION_TABLE_SIZE>, DIRECTION_TABLE_SIZE>
    g_DirectionTable;

// The angle of the vector (dx, dy); note dy comes first.
std::int8_t GetDirection(std::int32_t dy, std::int32_t dx);
