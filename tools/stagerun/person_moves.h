// The moves of a person's check: what a person does with the buttons, each held at least four
// frames: stand, run either way, jump (or swim a stroke) short or full with either direction
// or none, and press up at a door (the door's fade runs on as part of the move). Under water a
// swim to either side is held longer: a short press barely changes the drift.
#pragma once

#include <vector>

#include "recording.h"

namespace stagerun {

struct PersonMove {
    Buttons hold;     // held every frame of the move
    int aFrames = 0;  // A held for the first this many frames
    int frames = 4;
    bool door = false;
    bool waterOnly = false;
    Buttons At(int frame) const {
        Buttons b = hold;
        b.a = frame < aFrames;
        return b;
    }
};

// Longer than any door's fade.
constexpr int kMaxFadeFrames = 240;
constexpr int kShortJumpFrames = 4, kFullJumpFrames = 10;
// A swim to one side held this long gains a step of the drift the check tells states apart by.
constexpr int kSwimSideFrames = 16;

const std::vector<PersonMove>& PersonMoves();

// Whether the move can go anywhere the shorter moves do not: under water only A's press
// strokes, so holding it longer is the short stroke and a step more; a long swim to one side
// is for the water only.
bool MoveWorthTrying(const PersonMove& move, bool underWater);

}  // namespace stagerun
