// The final boss in a held arena: a fight from its first frame through both phases to the
// handover and the all-clear, its minions, a full pool, a death in the defeat frame and a fall
// into a pit.
#include <cmath>
#include <cstdlib>

#include "final_boss_fixture.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemy_rules.h"
#include "game/objects/final_boss.h"
#include "game/objects/player.h"
#include "game/sound_ids.h"
#include "game/state.h"

namespace endingtest {
namespace {

int ScreenXOf(const CObject* o) {
    return static_cast<int>(o->x >> 8) - static_cast<int>(g_CameraX);
}

int CountEnemyCaltrops() {
    int n = 0;
    for (const CObject& o : g_Objects) n += o.kind == KIND_ENEMY_CALTROP;
    return n;
}

TEST_F(FinalBossTest, AFightFromTheFirstFrameThroughBothPhasesToTheAllClear) {
    CObject* boss = Arena();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->update, UpdateFinalBoss);
    EXPECT_EQ(g_BossHp, -1);

    // Phase 1 wakes in view: hit box, bar, boss music.
    Step();
    ASSERT_EQ(boss->state, 1);
    EXPECT_EQ(boss->hitHalfWidth, 24);
    EXPECT_EQ(boss->hitHeight, 48);
    EXPECT_EQ(boss->layer, LAYER_FINAL_BOSS);
    EXPECT_EQ(boss->facing, 1);
    EXPECT_EQ(g_BossMaxHp, 15);
    EXPECT_EQ(BossBar(), ":::");
    EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_BOSS));

    // Three level shots, 60 frames apart, from 12 pixels behind it, 8 above its feet.
    shots.clear();
    frame = 0;
    Steps(240);
    ASSERT_EQ(shots.size(), 3u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shots[i].frame, 120 + 60 * static_cast<int>(i));
        EXPECT_EQ(shots[i].thrower, boss);
        EXPECT_EQ(shots[i].x, kBossX + 12);
        EXPECT_EQ(shots[i].y, kFloorY - 8);
        EXPECT_TRUE(shots[i].vx == -512 || shots[i].vx == -640) << shots[i].vx;
        EXPECT_EQ(shots[i].vy, 0);
    }

    // The dash at 300 speeds it left until the screen's edge, where it hops back and turns.
    StepUntil([&] { return boss->param5 == 1; }, 200);
    ASSERT_EQ(boss->param5, 1);
    EXPECT_LT(boss->screenX, 24);
    EXPECT_EQ(boss->vx, 128);
    EXPECT_EQ(boss->airState, 1);
    StepUntil([&] { return boss->airState == 0; }, 200);
    EXPECT_EQ(boss->facing, 0);
    EXPECT_EQ(boss->timer, 0);
    EXPECT_EQ(boss->y >> 8, kFloorY);

    // Armour: a knife glances off, a star from below and a lying caltrop get through.
    Strike(boss, KIND_KNIFE);
    Step();
    EXPECT_EQ(boss->hp, 15);
    StrikeRising(boss);
    Step();
    EXPECT_EQ(boss->hp, 14);
    StrikeLying(boss);
    Step();
    EXPECT_EQ(boss->hp, 12);
    EXPECT_EQ(g_BossHp, 12);

    // Beaten: smoke for 144 frames with the bar at 0, nothing moving.
    BeatDown(boss);
    ASSERT_EQ(boss->state, 2);
    EXPECT_EQ(boss->hitClass, HIT_NONE);
    EXPECT_EQ(BossBar(), "000");
    const std::uint32_t smokeX = boss->x, smokeY = boss->y;
    for (int i = 0; i < 144; ++i) {
        Step();
        ASSERT_EQ(boss->update, UpdateFinalBoss) << i;
        ASSERT_EQ(g_BossHp, 0);
        ASSERT_EQ(boss->x, smokeX);
        ASSERT_EQ(boss->y, smokeY);
    }

    // The phase switch: phase 2 in the same frame, awake at once, 50 points shown as 25.
    Step();
    ASSERT_EQ(boss->update, UpdateFinalBossPhase2);
    EXPECT_EQ(boss->draw, DrawFinalBossPhase2);
    EXPECT_EQ(boss->state, 1);
    EXPECT_EQ(boss->hp, 50);
    EXPECT_EQ(boss->hitHeight, 64);
    EXPECT_EQ(g_BossMaxHp, 25);
    EXPECT_EQ(BossBar(), ":::::");

    // It rises a pixel a frame to its hover; no weapon hurts it meanwhile.
    StrikeLying(boss);
    Step();
    EXPECT_EQ(boss->hp, 50);
    const int rise = StepUntil([&] { return boss->weaponSwitchTimer == 0; }, 200);
    EXPECT_LE(boss->screenY, 96);
    EXPECT_NEAR(rise, 208 - 96 - 2, 2);
    EXPECT_EQ(boss->timer, 180);

    // Three aimed shots at the player, 120 frames after the rise, at 2 pixels a frame.
    shots.clear();
    frame = 0;
    Steps(240);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].frame, 120);
    EXPECT_EQ(shots[2].frame, 240);
    const bool playerLeft = player->x < boss->x;
    for (const bosstest::Shot& s : shots) {
        EXPECT_EQ(s.vx < 0, playerLeft);
        EXPECT_GT(s.vy, 0);  // the player stands below
        EXPECT_NEAR(std::hypot(s.vx, s.vy), 512, 4);
    }

    // The sweep: caltrops every 30 frames, a turn at the screen's side, two minions from the
    // screen's edges.
    const std::uint16_t sweepFacing = boss->facing;
    const int caltropsBefore = CountEnemyCaltrops();
    StepUntil([&] { return boss->timer == 0; }, 400);
    ASSERT_EQ(boss->timer, 0);
    EXPECT_NE(boss->facing, sweepFacing);
    EXPECT_GT(CountEnemyCaltrops(), caltropsBefore);
    // Right, then left.
    CObject* minions[2] = {};
    int found = 0;
    for (CObject& o : g_Objects) {
        if (o.kind == KIND_NONE || !IsMinion(&o)) continue;
        ++found;
        minions[o.originX == g_CameraX + 335 ? 0 : 1] = &o;
    }
    ASSERT_EQ(found, 2);
    ASSERT_NE(minions[0], nullptr);
    ASSERT_NE(minions[1], nullptr);
    EXPECT_EQ(minions[0]->kind, minions[1]->kind);
    EXPECT_TRUE(minions[0]->kind == KIND_WALK_THROWER ||
                minions[0]->kind == KIND_SHIELD_PATROLLER || minions[0]->kind == KIND_HOPPER_CHASER)
        << minions[0]->kind;
    EXPECT_EQ(minions[0]->originX, g_CameraX + 335);
    EXPECT_EQ(minions[1]->originX, static_cast<std::uint16_t>(g_CameraX - 15));
    EXPECT_EQ(minions[0]->originY, g_CameraY + 208);
    EXPECT_EQ(minions[1]->facing, 0);
    EXPECT_EQ(minions[1]->vx, 256);
    EXPECT_EQ(boss->link2, nullptr);

    // Half the points on the bar.
    StrikeLying(boss);
    Step();
    EXPECT_EQ(boss->hp, 48);
    EXPECT_EQ(g_BossHp, 24);

    // The final defeat: the run time frozen, ending mode, the pool cleared but for the player
    // and its weapons.
    ASSERT_NE(SpawnObject(200, kFloorY, KIND_WALKER), nullptr);
    CObject* knife = SpawnObject(40, kFloorY - 20, KIND_KNIFE);
    ASSERT_NE(knife, nullptr);
    g_RunTime = 43210;
    while (boss->hp > 2) {
        StrikeLying(boss);
        Step();
    }
    knife = SpawnObject(40, kFloorY - 20, KIND_KNIFE);
    StrikeLying(boss);
    Step();
    ASSERT_EQ(boss->state, 2);
    EXPECT_EQ(g_ClearTime, 43210u);
    EXPECT_EQ(g_EndingMode, 1);
    EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_BOSS));
    for (const CObject& o : g_Objects) {
        if (o.kind == KIND_NONE || &o == boss) continue;
        EXPECT_LT(o.kind, KIND_WALKER) << "kind " << o.kind << " left in the pool";
    }
    EXPECT_EQ(knife->kind, KIND_KNIFE);

    // The player, on the ground, is handed to the ending walk and goes to stand by the boss.
    Step();
    EXPECT_EQ(g_BossHp, -1);
    EXPECT_EQ(player->update, UpdatePlayerEnding);
    EXPECT_EQ(player->link, boss);
    Steps(143);
    EXPECT_EQ(boss->update, UpdateFinalBossPhase2);  // the whole smoke runs
    Step();
    ASSERT_EQ(boss->update, UpdateFinalBossDefeated);
    const CObject* piece = nullptr;
    for (const CObject& o : g_Objects)
        if (o.kind == KIND_DROPPED_PIECE) piece = &o;
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->vx, ScreenXOf(boss) < 160 ? 256 : -256);

    // The figure falls to the floor; the piece lands, blinks and bursts.
    StepUntil([&] { return boss->airState == 0; }, 300);
    EXPECT_EQ(boss->y, kFloorY << 8);
    const int burst = StepUntil([&] { return CountKind(KIND_DROPPED_PIECE) == 0; }, 300);
    EXPECT_LT(burst, 200);
    EXPECT_EQ(CountKind(KIND_BIG_HIT_SPARK), 1);

    // 361 frames on the ground, then the all-clear; the player stands beside it, facing it.
    EXPECT_EQ(g_GameState, GAME_PLAY);
    StepUntil([&] { return g_GameState != GAME_PLAY; }, 400);
    EXPECT_EQ(g_GameState, GAME_ALL_CLEAR);
    EXPECT_EQ(boss->timer, 361);
    const int apart = player->screenX - boss->screenX;
    EXPECT_GE(std::abs(apart), 45);
    EXPECT_LE(std::abs(apart), 48);
    EXPECT_EQ(player->facing, apart < 0 ? 0 : 1);
}

TEST_F(FinalBossTest, BeatenMinionsAndMinionsSentHomeLeaveThePool) {
    struct Case {
        std::uint16_t kind;
        bool minion;
        bool staysInPool;
    };
    const Case cases[] = {
        {KIND_WALK_THROWER, true, false},     {KIND_SHIELD_PATROLLER, true, false},
        {KIND_HOPPER_CHASER, true, false},    {KIND_WALK_THROWER, false, true},
        {KIND_SHIELD_PATROLLER, false, true}, {KIND_HOPPER_CHASER, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.minion ? " minion" : " placed"));
        SetUp();
        CObject* boss = Arena();
        ASSERT_NE(boss, nullptr);
        CObject* enemy = Place(c.kind, 200, kFloorY);
        ASSERT_NE(enemy, nullptr);
        if (c.minion) MarkMinion(enemy);
        Step();
        for (int i = 0; i < 4 && enemy->hitClass != HIT_NONE; ++i) {
            StrikeLying(enemy);
            Step();
        }
        ASSERT_EQ(enemy->hitClass, HIT_NONE);  // beaten, falling through the floor
        Steps(120);
        EXPECT_EQ(enemy->kind != KIND_NONE, c.staysInPool);
    }
}

TEST_F(FinalBossTest, AMinionWhoseHomeLeftTheViewIsFreedRatherThanSentBack) {
    CObject* boss = Arena();
    ASSERT_NE(boss, nullptr);
    CObject* minion = Place(KIND_SHIELD_PATROLLER, 200, kFloorY);
    ASSERT_NE(minion, nullptr);
    MarkMinion(minion);
    FixCamera(600, kArenaTop);  // its home and itself both far out of view
    Steps(3);
    EXPECT_EQ(minion->kind, KIND_NONE);
}

TEST_F(FinalBossTest, WithAFullPoolTheSweepTurnsWithoutMinions) {
    CObject* boss = RisenPhase2();
    ASSERT_NE(boss, nullptr);
    StepUntil([&] { return boss->timer == 470; }, 400);
    FillPool();
    const std::uint16_t facing = boss->facing;
    StepUntil([&] { return boss->timer == 0; }, 400);
    ASSERT_EQ(boss->timer, 0);
    EXPECT_NE(boss->facing, facing);
    EXPECT_EQ(boss->link2, nullptr);
    Steps(10);
    EXPECT_EQ(boss->state, 1);
    EXPECT_GT(boss->timer, 0);
}

TEST_F(FinalBossTest, ADeathInTheFrameOfTheFinalDefeatDoesNotThrowTheVictoryAway) {
    CObject* boss = RisenPhase2();
    ASSERT_NE(boss, nullptr);
    const std::int16_t lives = g_Lives;
    boss->hp = 1;
    player->hp = 1;
    // A hurting record on the player for the frame in which the boss falls.
    CObject* hazard = SpawnObject(player->x >> 8, player->y >> 8, KIND_HAZARD_NARROW);
    ASSERT_NE(hazard, nullptr);
    Steps(2);  // its set-up
    ASSERT_EQ(hazard->hitClass, HIT_HARMFUL);
    playerHurts = true;
    player->invincibleTimer = 0;
    StrikeLying(boss);
    Step();
    ASSERT_EQ(boss->state, 2);
    ASSERT_GT(player->deathTimer, 0);
    EXPECT_NE(player->update, UpdatePlayerEnding);  // a dying player keeps its own update

    StepUntil([&] { return g_GameState != GAME_PLAY; }, 1200);
    EXPECT_EQ(g_GameState, GAME_ALL_CLEAR);
    EXPECT_EQ(g_Lives, lives);
    EXPECT_EQ(g_Scene, SCENE_GAME);
    EXPECT_GT(player->deathTimer, 0);  // the fall holds on its last frame
}

TEST_F(FinalBossTest, AFigureFallingIntoAPitStillLeadsToTheAllClear) {
    CObject* boss = RisenPhase2();
    ASSERT_NE(boss, nullptr);
    // The floor under the boss's side of the arena gives way.
    const std::uint32_t col = (boss->x >> 8) / 32;
    map.Fill(col - 2, 8, col + 2, kHeight - 1, 0);
    map.Install();
    boss->hp = 1;
    StrikeLying(boss);
    Step();
    ASSERT_EQ(boss->state, 2);
    StepUntil([&] { return boss->update == UpdateFinalBossDefeated; }, 200);
    const int frames = StepUntil([&] { return g_GameState != GAME_PLAY; }, 1200);
    EXPECT_EQ(g_GameState, GAME_ALL_CLEAR);
    EXPECT_GT(boss->screenY, 240);  // it never landed
    EXPECT_LT(frames, 361 + 120);
    EXPECT_EQ(CountKind(KIND_DROPPED_PIECE), 0);  // lost in the pit too
}

}  // namespace
}  // namespace endingtest
