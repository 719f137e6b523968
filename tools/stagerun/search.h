// Finds a recorded run for a stage by searching over the real game step: a beam of game
// snapshots, each grown by the player's button moves (a move through a door runs on through
// its fade) and ranked by ProgressScore: the way to the boss, the fight, the way to the goal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hands.h"
#include "progress_score.h"
#include "recording.h"

namespace stagerun {

struct SearchOptions {
    int beamWidth = 24;
    // The beam while a boss fight is on (0: the same); fights are short and need more tries.
    int fightBeamWidth = 0;
    HitPointCost hitPointCost;
    std::uint32_t maxFrames = 12000;
    // What a jump from the ground on land costs, in pixels of the way: a run jumps where the way
    // needs it, not all along.
    double jumpCost = 2 * 16;
    // The buttons as held up to the search's start, when it goes on from a run played before.
    HandsState hands;
    // Told the best run so far whenever it gets better (for keeping a long search's way).
    std::function<void(const Recording&)> onBetter;
};

struct SearchResult {
    bool cleared = false;
    Recording recording;
    std::uint64_t framesStepped = 0;
};

// The stage must be entered in `game` already (InProcessGame::Enter), or be in play from
// anywhere on its way.
class InProcessGame;
SearchResult SearchStage(InProcessGame& game, std::uint16_t stage, const SearchOptions& options,
                         const std::function<void(const std::string&)>& log);

// Where a search of the stage stops: its clear, or for the final stage the way into the ending.
bool StageWon(std::uint16_t stage);
// After the final stage is won: the ending runs by itself, A pressed now and then for its
// closing page (held as a person presses it), until the title; the frames go on the end of the
// recording.
bool PlayThroughEnding(InProcessGame& game, Recording& recording, std::uint64_t& stepped);

}  // namespace stagerun
