// The camera that follows the player, stops at barrier cells and scrolls by itself on marked
// cells; the screen wave on top of it; and the drawing of the visible map cells.
#pragma once

#include <cstdint>

#include "game/object.h"

// Frames since the wave mode was last set.
extern std::uint32_t g_WaveClock;

// Marker cells of the map that steer the camera and the screen wave.
enum CameraMarker : std::uint16_t {
    MARK_BARRIER_UP = 1,
    MARK_BARRIER_DOWN = 2,
    MARK_BARRIER_LEFT = 3,
    MARK_BARRIER_RIGHT = 4,
    MARK_SCROLL_UP = 5,
    MARK_SCROLL_DOWN = 6,
    MARK_SCROLL_LEFT = 7,
    MARK_SCROLL_RIGHT = 8,
    MARK_FAST_SCROLL_UP = 11,
    MARK_FAST_SCROLL_DOWN = 12,
    MARK_FAST_SCROLL_LEFT = 13,
    MARK_FAST_SCROLL_RIGHT = 14,
    MARK_WAVE_FLAT = 15,
    MARK_WAVE_LOW = 16,
    MARK_WAVE_HIGH = 17,
};

// The lowest tile value that is drawn.
constexpr std::uint16_t FIRST_DRAWN_TILE = 37;

// player may be null: then the camera stays where it is and only the wave moves.
void UpdateCamera(CObject* player);
void SetWaveMode(std::uint16_t mode);
void UpdateWave();
void DrawMap();
