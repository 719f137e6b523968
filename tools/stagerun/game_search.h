// Finds a recorded run of a whole game: from the title through its menu into stage 1, then each
// stage searched in turn from wherever the one before left the game (random generator, lives,
// run timer and all), and from stage 10 on through the ending back to the title.
//
// A stage's own recording, where there is one, is tried first as a guide: played from here it
// often still clears the stage; where it goes wrong, the search takes over from a moment a
// little before, then from further back, then from the stage's start.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "recording.h"
#include "search.h"

namespace stagerun {

struct GameSearchResult {
    bool cleared = false;
    Recording recording;  // from the title
    // The recording's frame at which each stage's play began, stage 1 first.
    std::vector<std::uint32_t> stageStarts;
    std::uint64_t framesStepped = 0;
};

struct GameSearchOptions {
    std::uint16_t lastStage = kFinalStage;
    SearchOptions search;
    std::map<std::uint16_t, Recording> guides;  // by stage
    // Where a guide fails, it is tried again after waits at the stage's start up to this long.
    std::uint32_t longestGuideWait = 240;
    // A whole-game run from the title played first, up to the start of stage `fromStage`, so
    // that only the stages from there on are searched again.
    Recording prefix;
    std::uint16_t fromStage = 1;
};

// `game` must be on the title (InProcessGame::EnterTitle). Plays stages 1..lastStage; a run
// up to stage 10 ends back on the title after the ending.
class InProcessGame;
GameSearchResult SearchGame(InProcessGame& game, const GameSearchOptions& options,
                            const std::function<void(const std::string&)>& log);

}  // namespace stagerun
