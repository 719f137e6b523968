/*
 * Builds the arena and drives the boss through phase 1, steering each weapon record after it is
 * spawned.
 */
#include "final_boss_fixture.h"

#include "game/object_kinds.h"
#include "game/object_pool.h"

namespace endingtest {

namespace {

CObject* LastOfKind(std::uint16_t kind) {
    CObject* last = nullptr;
    for (CObject& o : g_Objects)
        if (o.kind == kind) last = &o;
    return last;
}

}  // namespace

CObject* FinalBossTest::Arena(std::uint32_t bossX) {
    StandPlayer(kPlayerX);
    FixCamera(kArenaLeft, kArenaTop);
    Step();
    return Place(KIND_FINAL_BOSS, bossX, kFloorY);
}

void FinalBossTest::StrikeRising(const CObject* target) {
    Strike(target, KIND_STAR);
    // Velocities carry 8 fraction bits, so this is 4.5 pixels a frame upward.
    if (CObject* star = LastOfKind(KIND_STAR)) star->vy = -1152;
}

void FinalBossTest::StrikeLying(const CObject* target) {
    Strike(target, KIND_CALTROP);
    if (CObject* caltrop = LastOfKind(KIND_CALTROP)) caltrop->state = 2;
}

int FinalBossTest::BeatDown(CObject* boss, int most) {
    const std::uint16_t state = boss->state;
    int strikes = 0;
    // From 15 points at 2 a strike, the eighth strike ends phase 1.
    while (boss->state == state && strikes < most) {
        StrikeLying(boss);
        Step();
        ++strikes;
    }
    return strikes;
}

CObject* FinalBossTest::RisenPhase2() {
    CObject* boss = Arena();
    if (boss == nullptr) return nullptr;
    // Wakes the boss first, since waking inside BeatDown would count as its state change.
    Step();
    BeatDown(boss);
    // 144 frames of smoke, then the one that switches phase.
    Steps(145);
    StepUntil([&] { return boss->weaponSwitchTimer == 0; }, 200);
    return boss;
}

}  // namespace endingtest
