// The doors of the stage now in play that a press of up enters, each as a step from its cell
// to its partner's cell. Doors that only receive, and gates locked while a boss lives, lead
// nowhere for the search.
#pragma once

#include <vector>

#include "distance_field.h"

namespace stagerun {

std::vector<CellLink> DoorLinks();

// The tile cell an object stands in (its foot point less a pixel).
struct Cell {
    std::uint32_t col, row;
};
Cell CellOf(std::uint32_t fixedX, std::uint32_t fixedY);

}  // namespace stagerun
