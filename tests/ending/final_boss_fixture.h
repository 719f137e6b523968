// The final boss in a held arena: the boss fixture's floor and player, the camera fixed so that
// the floor lies 208 pixels down the screen, where the minions arrive, and the two weapon
// strikes that get through its armour.
#pragma once

#include <cstdint>

#include "../bosses/boss_fixture.h"
#include "game/object.h"

namespace endingtest {

class FinalBossTest : public bosstest::BossTest {
protected:
    static constexpr std::uint32_t kPlayerX = 100;
    static constexpr std::uint32_t kBossX = 260;
    static constexpr std::uint32_t kArenaLeft = 64;
    static constexpr std::uint32_t kArenaTop = kFloorY - 208;

    // The player on the floor, the camera held, the boss placed asleep at `bossX` on the floor.
    CObject* Arena(std::uint32_t bossX = kBossX);
    // A star flying up into the target (1 point through armour).
    void StrikeRising(const CObject* target);
    // A caltrop lying in the target (2 points through armour).
    void StrikeLying(const CObject* target);
    // Lying caltrops into the boss until its state changes; the strikes made.
    int BeatDown(CObject* boss, int most = 40);
    // Steps until `done` holds or `most` frames have passed; the frames stepped.
    template <typename Done>
    int StepUntil(Done done, int most) {
        int n = 0;
        while (!done() && n < most) {
            Step();
            ++n;
        }
        return n;
    }
    // Phase 1 beaten and its smoke run out: phase 2 awake and risen to its hover.
    CObject* RisenPhase2();
};

}  // namespace endingtest
