// What shows behind a see-through tile. The map has one layer, so a decoration or a slope
// cell hides the back wall or water it stands in unless its picture carries that backing;
// the stage checker holds the maps to this table.
#pragma once

#include <optional>

namespace assetgen {

enum class Backing { Open, Water, Earth, Rock, Planks, Brick, Bark, Blocks };

// A see-through tile and the backing its picture is drawn on.
struct SeeThroughTile {
    int value;
    Backing backing;
};

// Decorations and slopes, with one value per backing where stages need more than one.
inline constexpr SeeThroughTile kSeeThroughTiles[] = {
    {43, Backing::Open},                          // flower
    {44, Backing::Open},                          // grass tuft
    {45, Backing::Open},                          // rock
    {53, Backing::Open},                          // bush
    {54, Backing::Open},                          // signpost
    {55, Backing::Open},                          // fence
    {56, Backing::Open},                          // torch
    {62, Backing::Rock},                          // torch
    {63, Backing::Planks},                        // torch
    {57, Backing::Open},                          // chain
    {58, Backing::Rock},                          // crystals
    {61, Backing::Water},                         // crystals
    {59, Backing::Open},                          // castle window
    {60, Backing::Open},                          // mushroom
    {72, Backing::Rock},                          // mushroom
    {192, Backing::Open},                         // grass slopes
    {193, Backing::Open},  {196, Backing::Rock},  // stone slopes
    {197, Backing::Rock},  {200, Backing::Water},
    {201, Backing::Water}, {228, Backing::Rock},  // stone ledge
    {229, Backing::Open},                         // stone ledge on a bracket
    {232, Backing::Open},                         // leafy branch
    {233, Backing::Bark},                         // leafy branch across a tree trunk
};

constexpr std::optional<Backing> DrawnBacking(int value) {
    for (const SeeThroughTile& t : kSeeThroughTiles)
        if (t.value == value) return t.backing;
    return std::nullopt;
}

// Rails, slopes, one-way floors and the doors, which stand in front of what is around them.
constexpr bool IsFloorOrDoor(int value) {
    if (value <= 52 || value == 64 || value == 65 || value == 96 || value == 97) return true;
    for (int v : {192, 193, 196, 197, 200, 201, 224, 225, 228, 229, 232, 233})
        if (v == value) return true;
    return false;
}

// The backing a map cell gives its neighbours: open air, water, or the material of a
// passable back wall. Empty for the rest: solid cells, markers, rails, floors and the
// see-through tiles themselves.
constexpr std::optional<Backing> CellBacking(int value) {
    if (value == 0) return Backing::Open;
    if (value >= 160 && value <= 171) return Backing::Water;
    if (value < 37 || value >= 256 || DrawnBacking(value) || IsFloorOrDoor(value))
        return std::nullopt;
    const bool highHalf = value % 32 >= 16;
    switch (value / 32) {
        case 1:
            return Backing::Earth;
        case 2:
            return highHalf ? Backing::Rock : Backing::Earth;
        case 3:
            return highHalf ? Backing::Blocks : Backing::Planks;
        case 4:
            return highHalf ? Backing::Blocks : Backing::Brick;
        case 5:
            return Backing::Bark;
        case 6:
            return Backing::Rock;
        default:
            return Backing::Blocks;
    }
}

}  // namespace assetgen
