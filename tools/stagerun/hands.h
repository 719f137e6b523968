// What a person's hands can do with the buttons: hold each press at least a few frames and let
// go as long before pressing it again, and turn round only after a held run or a pause.
//
// The search grows its runs frame by frame through a HandsState and takes no move that breaks
// these rules; CheckHolds reads a finished recording and reports its shortest press and gap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "recording.h"

namespace stagerun {

// The fewest frames a button is held, and let go between two presses of it.
constexpr std::uint32_t kShortestHold = 4;
// A turn from one side to the other follows a run held this long, or this long a pause.
constexpr std::uint32_t kRunBeforeTurn = 16;
constexpr std::uint32_t kPauseBeforeTurn = 8;

struct HandsState {
    Buttons held;
    // Frames each button has been in its present state (held or let go), L R U D A B; a button
    // never pressed counts as let go long ago.
    std::array<std::uint32_t, 6> frames{kShortestHold, kShortestHold, kShortestHold,
                                        kShortestHold, kShortestHold, kShortestHold};
    // The side last run to (-1 left, 1 right, 0 none yet), how long that run was held, and how
    // long ago it was let go (0 while held).
    int side = 0;
    std::uint32_t sideHeld = 0;
    std::uint32_t sinceSide = 0;
};

// Whether the buttons may be held in the next frame after `state`.
bool MayHold(const HandsState& state, const Buttons& next);
void Advance(HandsState& state, const Buttons& next);
// The hands after playing `frames` from a fresh start.
HandsState HandsAfter(const std::vector<Buttons>& frames);

// The shortest press of any button in a recording (from press to release; a press still held at
// the end counts as far as it goes), and the shortest gap between a release and the next press
// of the same button. 0 where there is none; `*At` is the frame where that press or gap begins.
struct HoldReport {
    std::uint32_t shortestHold = 0;
    std::size_t holdAt = 0;
    std::uint32_t shortestGap = 0;
    std::size_t gapAt = 0;
};
HoldReport CheckHolds(const Recording& recording);

}  // namespace stagerun
