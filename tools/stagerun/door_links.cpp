/*
 * Turns the door objects now in the pool into one-way steps between map cells, for the distance
 * field to follow. Pairs listed in both orders can be walked both ways; a pair listed once, such
 * as door 13 to door 14, leads only forward.
 */
#include "door_links.h"

#include <cstdint>
#include <utility>

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"

namespace stagerun {
namespace {

// Entered door, partner: as the doors' updates pair them.
constexpr std::pair<std::uint16_t, std::uint16_t> kEnterable[] = {
    {KIND_DOOR11, KIND_DOOR12}, {KIND_DOOR12, KIND_DOOR11}, {KIND_DOOR13, KIND_DOOR14},
    {KIND_DOOR15, KIND_DOOR16}, {KIND_DOOR16, KIND_DOOR15}, {KIND_DOOR17, KIND_DOOR18},
    {KIND_DOOR19, KIND_DOOR20}, {KIND_DOOR20, KIND_DOOR19}, {KIND_DOOR21, KIND_DOOR22},
    {KIND_DOOR23, KIND_DOOR24}, {KIND_DOOR24, KIND_DOOR23}, {KIND_DOOR25, KIND_DOOR26},
    {KIND_DOOR27, KIND_DOOR28}, {KIND_DOOR28, KIND_DOOR27}, {KIND_DOOR29, KIND_DOOR30},
    {KIND_DOOR30, KIND_DOOR29}, {KIND_DOOR31, KIND_DOOR32}, {KIND_DOOR32, KIND_DOOR31},
    {KIND_DOOR33, KIND_DOOR34}, {KIND_DOOR34, KIND_DOOR33}, {KIND_DOOR38, KIND_DOOR39},
};

}  // namespace

// Positions have 8 fraction bits. With 32-pixel tiles, a foot at pixel 64 lies on the edge of row
// 2; less one pixel it gives 63 / 32 = row 1, where the object stands.
Cell CellOf(std::uint32_t fixedX, std::uint32_t fixedY) {
    return {(fixedX >> 8) / TILE_SIZE, ((fixedY >> 8) - 1) / TILE_SIZE};
}

std::vector<CellLink> DoorLinks() {
    std::vector<CellLink> links;
    for (const auto& [door, partner] : kEnterable) {
        const CObject* from = FindObject(door);
        const CObject* to = FindObject(partner);
        // A stage need not have every door; a pair with either end absent gives no link.
        if (from == nullptr || to == nullptr) continue;
        const Cell a = CellOf(from->x, from->y), b = CellOf(to->x, to->y);
        links.push_back({a.col, a.row, b.col, b.row});
    }
    return links;
}

}  // namespace stagerun
