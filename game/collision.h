// What a map cell is made of, whether two records overlap, and what a thrown weapon does to an
// enemy it strikes.
#pragma once

#include <cstdint>

#include "game/object.h"
#include "game/state.h"

enum GuardType : std::uint16_t {
    GUARD_NONE = 0,
    GUARD_FRONT = 1,
    GUARD_ARMOR = 2,
    GUARD_FULL = 3,
};

constexpr int TILE_SIZE = 32;
constexpr std::uint16_t TILE_SOLID = 256;

// The cell index of the map rule: formed in 32 bits, then cut to 16.
inline std::uint16_t MapCellIndex(std::uint32_t x, std::uint32_t y) {
    return static_cast<std::uint16_t>(x / TILE_SIZE + (y / TILE_SIZE) * g_MapWidth);
}

inline std::uint16_t MapCellAt(std::uint16_t index) {
    const std::uint32_t cells = static_cast<std::uint32_t>(g_MapWidth) * g_MapHeight;
    if (g_Map == nullptr || index >= cells) return 0;
    return g_Map[index];
}

// Pixel coordinates; a cell index past the end of the map reads 0. Inline: the camera probes
// some two thousand cells a frame.
inline std::int16_t GetMapTile(std::uint32_t x, std::uint32_t y) {
    return static_cast<std::int16_t>(MapCellAt(MapCellIndex(x, y)));
}
bool IsSolidTile(std::uint16_t x, std::uint16_t y);
bool IsFloorTile(std::uint32_t x, std::uint32_t y);

bool HitTest(const CObject* a, const CObject* b);
bool HitTestNext(const CObject* a, const CObject* b);
bool HitTestX(const CObject* a, const CObject* b);
bool HitTestRect(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                 std::uint16_t halfWidth, std::uint16_t halfHeight);

// The first of the player's weapons in slot order that overlaps the target, or null.
CObject* FindWeaponHit(const CObject* target);
// Applies the strike of that weapon to the enemy by its guard; callers read the enemy's hp.
void ResolveWeaponHit(CObject* enemy, std::uint16_t guard);
