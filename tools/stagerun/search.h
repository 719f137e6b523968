// Finds a recorded run for a stage by searching over the real game step: a beam of game
// snapshots, each grown by the player's button moves and ranked by how far the player still
// is from the goal (or from the boss while one lives), along the open cells of the map.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "recording.h"

namespace stagerun {

struct SearchOptions {
    int beamWidth = 24;
    std::uint32_t maxFrames = 12000;
};

struct SearchResult {
    bool cleared = false;
    Recording recording;
    std::uint64_t framesStepped = 0;
};

// The stage must be entered in `game` already (InProcessGame::Enter).
class InProcessGame;
SearchResult SearchStage(InProcessGame& game, std::uint16_t stage, const SearchOptions& options,
                         const std::function<void(const std::string&)>& log);

}  // namespace stagerun
