// Tile steps from a target cell through every cell that is not solid, and through the doors
// that lead there: the search's measure of how far the player still has to go. A step into a
// dangerous cell counts as several, so the way goes round where there is one.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace stagerun {

// A press of up on the ground in the cell `from` puts the player in the cell `to`.
struct CellLink {
    std::uint32_t fromCol, fromRow, toCol, toRow;
};

class DistanceField {
public:
    static constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();

    static constexpr std::uint32_t kDangerousStep = 8;

    // Over the map now loaded (g_Map); `danger` holds a flag per cell, or nothing.
    DistanceField(std::uint32_t targetCol, std::uint32_t targetRow,
                  const std::vector<CellLink>& links, const std::vector<std::uint8_t>& danger);
    std::uint32_t At(std::uint32_t col, std::uint32_t row) const;
    std::uint32_t targetCol() const { return targetCol_; }
    std::uint32_t targetRow() const { return targetRow_; }

private:
    std::uint32_t width_, height_;
    std::uint32_t targetCol_, targetRow_;
    std::vector<std::uint32_t> cells_;
};

}  // namespace stagerun
