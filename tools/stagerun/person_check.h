// A person's check of a stage: a breadth-first search over the real game step, with enemies
// and bosses out (a boss counts as beaten, so the doors it locks are open), by moves a person
// makes (each button held at least four frames), over states keyed by the player's quantised
// place and motion. It finds what would stop or cheat a person playing the stage:
//   trap      a place the player reaches with no way on to the goal but dying
//   reward    a box or pickup never touched, or a placed pickup gone in its first frame
//   jump      a jump the way needs that works from fewer than six take-off frames in a row
//   dark      every way to the goal crosses a hazard or a pit while the screen is fully dark
// The goal is the stage's goal; a stage without one (the final stage) ends at its final boss.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "difficulty.h"

namespace stagerun {

enum class FaultKind { Trap, Reward, Jump, Dark };

const char* FaultKindName(FaultKind kind);

struct StageFault {
    FaultKind kind;
    std::uint32_t row, col;  // tile cell of the stage map
    std::string what;
};

struct PersonCheckOptions {
    // States the search may hold; beyond it the check says it could not finish.
    std::size_t maxStates = 1000000;
    // Fewer consecutive take-off frames than this make a jump too narrow for a person.
    int minJumpWindow = 6;
    // Processes each breadth of the search is split over: 0 for one a processor, 1 for this
    // process alone. The states found are the same either way.
    std::size_t workers = 0;
};

struct PersonCheckResult {
    bool finished = false;  // the search ran out of states before its limit
    bool goalReached = false;
    std::size_t states = 0;
    std::uint64_t framesStepped = 0;
    std::size_t breadthsSplit = 0;  // breadths of the search the workers shared
    NarrowestJump narrowestJump;    // -1 frames when the way needs no measured jump
    std::vector<StageFault> faults;
};

class InProcessGame;
// The stage must have just been entered in `game` (InProcessGame::Enter).
PersonCheckResult CheckStage(InProcessGame& game, std::uint16_t stage,
                             const PersonCheckOptions& options = {});

std::string DescribeFault(const StageFault& fault);

}  // namespace stagerun
