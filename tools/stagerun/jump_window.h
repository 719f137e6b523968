// How forgiving the jumps on the way to the goal are: for each running jump the way takes from
// the ground, the take-off is tried again one running frame earlier and later, frame by frame,
// and the longest stretch of consecutive take-off frames that still lands where the way lands
// is the jump's window. A jump with a narrow window is one the way cannot do without only when
// no way round it is left.
#pragma once

#include <cstdint>
#include <vector>

#include "person_graph.h"
#include "snapshot.h"

namespace stagerun {

struct NarrowJump {
    std::uint32_t row, col;          // take-off cell
    std::uint32_t landRow, landCol;  // where the way lands
    int window;                      // consecutive take-off frames that land there
    bool right;
};

struct JumpReport {
    // The narrowest window on the way (at most kWindowCap); -1 when the way has no such jump.
    int narrowest = -1;
    std::uint32_t narrowestRow = 0, narrowestCol = 0;  // its take-off cell
    // Jumps narrower than the minimum that every way to the goal needs one of.
    std::vector<NarrowJump> narrow;
};

// Windows wider than this are not measured further.
constexpr int kWindowCap = 25;

class InProcessGame;
// `start` is the state the graph's first state was taken from.
JumpReport MeasureJumps(InProcessGame& game, const PersonGraph& graph, const GameSnapshot& start,
                        int minWindow, std::uint64_t& stepped);

}  // namespace stagerun
