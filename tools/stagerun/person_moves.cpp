#include "person_moves.h"

namespace stagerun {

const std::vector<PersonMove>& PersonMoves() {
    static const std::vector<PersonMove> moves = [] {
        std::vector<PersonMove> m;
        constexpr int kHold = 4;
        const Buttons sides[] = {Buttons{}, Buttons{.left = true}, Buttons{.right = true}};
        for (const Buttons& side : sides) m.push_back({side, 0, kHold});
        for (const Buttons& side : sides) {
            // A let go for a hold after the jump, so the next jump is a fresh press.
            for (int a : {kShortJumpFrames, kFullJumpFrames}) m.push_back({side, a, a + kHold});
        }
        m.push_back({Buttons{.up = true}, 0, kHold, true});
        for (const Buttons& side : {sides[1], sides[2]}) {
            m.push_back({side, 0, kSwimSideFrames, false, true});
        }
        return m;
    }();
    return moves;
}

bool MoveWorthTrying(const PersonMove& move, bool underWater) {
    if (move.waterOnly) return underWater;
    return !underWater || move.aFrames <= kShortJumpFrames;
}

}  // namespace stagerun
