// Cells the player should not pass through: where a hazard strip lies, and the open cells above
// it from which a fall ends on it. The search's distance field goes round them where it can.
#pragma once

#include <cstdint>
#include <vector>

namespace stagerun {

// One flag per map cell (row after row) of the stage now in play.
std::vector<std::uint8_t> DangerCells();

}  // namespace stagerun
