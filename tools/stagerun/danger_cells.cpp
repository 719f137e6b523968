/*
 * Marks the cells where a hazard strip would touch the player, then climbs each marked column
 * until something would stop a fall. It reads the live object pool and map, so the result holds
 * only for the moment of the call. With no map loaded, no cell is marked.
 */
#include "danger_cells.h"

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"

namespace stagerun {
namespace {

constexpr std::uint32_t kPlayerHalfWidth = 14;
constexpr std::uint32_t kNarrowHalfWidth = 13, kWideHalfWidth = 45;

// A fall through the cell stops there: on a solid cell, a slope or a one-way floor.
bool StopsAFall(std::uint32_t col, std::uint32_t row) {
    return g_Map[col + row * g_MapWidth] >= TILE_SOLID ||
           IsFloorTile(col * TILE_SIZE + TILE_SIZE / 2, row * TILE_SIZE + TILE_SIZE - 1);
}

}  // namespace

std::vector<std::uint8_t> DangerCells() {
    const std::uint32_t width = g_MapWidth, height = g_MapHeight;
    std::vector<std::uint8_t> danger(static_cast<std::size_t>(width) * height, 0);
    if (g_Map == nullptr) return danger;
    for (const CObject& o : g_Objects) {
        if (o.kind != KIND_HAZARD_NARROW && o.kind != KIND_HAZARD_WIDE) continue;
        // The player's centre is in danger up to both half widths away: 13 + 14 = 27 pixels for a
        // narrow strip, 45 + 14 = 59 for a wide one.
        const std::uint32_t reach =
            (o.kind == KIND_HAZARD_WIDE ? kWideHalfWidth : kNarrowHalfWidth) + kPlayerHalfWidth;
        const std::uint32_t x = o.x >> 8, row = ((o.y >> 8) - 1) / TILE_SIZE;
        const std::uint32_t first = (x > reach ? x - reach : 0) / TILE_SIZE;
        const std::uint32_t last = (x + reach) / TILE_SIZE;
        for (std::uint32_t col = first; col <= last && col < width; ++col) {
            // Going up from row 0 wraps r to a huge value, which fails r < height and ends the
            // loop. The strip's own row is marked even if its cell stops a fall.
            for (std::uint32_t r = row; r < height; --r) {
                if (r != row && StopsAFall(col, r)) break;
                danger[col + r * width] = 1;
            }
        }
    }
    return danger;
}

}  // namespace stagerun
