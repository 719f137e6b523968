/*
 * Counts how long each button has stayed held or let go and how long the last sideways run and the
 * pause after it lasted, then judges the next frame by those counts. MayHold only reads the state,
 * while Advance moves it on one frame without checking the move. CheckHolds keeps no such state
 * and measures runs straight from the recording.
 */
#include "hands.h"

#include <algorithm>

namespace stagerun {
namespace {

// The order is the index into HandsState::frames, so the two must change together.
std::array<bool, 6> Pressed(const Buttons& b) {
    return {b.left, b.right, b.up, b.down, b.a, b.b};
}

// Left and right together count as no side, so they pass for a pause.
int SideOf(const Buttons& b) {
    return b.left == b.right ? 0 : b.left ? -1 : 1;
}

}  // namespace

bool MayHold(const HandsState& state, const Buttons& next) {
    const auto before = Pressed(state.held), after = Pressed(next);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i] && state.frames[i] < kShortestHold) return false;
    }
    const int side = SideOf(next);
    if (side == 0 || state.side == 0 || side == state.side) return true;
    // A turn: fresh from a short run to the other side is a twitch, not a person's move.
    const bool stillHeld = SideOf(state.held) == state.side;
    // sinceSide is 0 while the side is held, so only the run's length can allow a direct turn.
    if (stillHeld) return state.sideHeld >= kRunBeforeTurn;
    return state.sideHeld >= kRunBeforeTurn || state.sinceSide >= kPauseBeforeTurn;
}

void Advance(HandsState& state, const Buttons& next) {
    const auto before = Pressed(state.held), after = Pressed(next);
    for (std::size_t i = 0; i < before.size(); ++i) {
        state.frames[i] = before[i] == after[i] ? state.frames[i] + 1 : 1;
    }
    const int side = SideOf(next);
    if (side != 0) {
        // Compares with the old held buttons, so state.held must be overwritten last.
        state.sideHeld = side == SideOf(state.held) ? state.sideHeld + 1 : 1;
        state.side = side;
        state.sinceSide = 0;
    } else if (state.side != 0) {
        ++state.sinceSide;
    }
    state.held = next;
}

HandsState HandsAfter(const std::vector<Buttons>& frames) {
    HandsState state;
    for (const Buttons& b : frames) Advance(state, b);
    return state;
}

HoldReport CheckHolds(const Recording& recording) {
    HoldReport report;
    const auto note = [](std::uint32_t length, std::size_t at, std::uint32_t& shortest,
                         std::size_t& where) {
        if (shortest == 0 || length < shortest) shortest = length, where = at;
    };
    for (std::size_t button = 0; button < 6; ++button) {
        // The start of the present run of this button, whether it is held, and whether it has
        // been pressed before (a gap counts only between two presses).
        std::size_t runStart = 0;
        bool held = false, pressedBefore = false;
        const std::size_t count = recording.frames.size();
        // One step past the end closes the last run: a press from frame 3 of 8 is noted at f = 8
        // with length 5.
        for (std::size_t f = 0; f <= count; ++f) {
            const bool now = f < count && Pressed(recording.frames[f])[button];
            if (f < count && now == held) continue;
            const auto length = static_cast<std::uint32_t>(f - runStart);
            if (held) {
                note(length, runStart, report.shortestHold, report.holdAt);
                pressedBefore = true;
            } else if (pressedBefore && f < count) {
                note(length, runStart, report.shortestGap, report.gapAt);
            }
            runStart = f;
            held = now;
        }
    }
    return report;
}

}  // namespace stagerun
