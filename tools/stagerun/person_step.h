// The real game step as a person's check plays it: enemies and bosses out of the pool every
// frame (a boss counts as beaten), and a move that costs the player a hit point or a life
// counted as lost.
#pragma once

#include <cstdint>
#include <functional>

#include "person_moves.h"

struct CObject;

namespace stagerun {

class InProcessGame;

// Frees every enemy, boss and enemy shot; no boss is alive, so its gates stand open.
void ClearEnemies();

struct MoveOutcome {
    bool lost = false;    // hit, dying or gone
    bool warped = false;  // a door's fade ran
};

// Plays the move from the game's present state; `onFrame` sees the player after each frame
// it is still unhurt. A door move whose press starts no fade leaves `warped` false.
MoveOutcome PlayMove(InProcessGame& game, const PersonMove& move, std::uint64_t& stepped,
                     const std::function<void(const CObject&)>& onFrame = {});

bool Fading();

}  // namespace stagerun
