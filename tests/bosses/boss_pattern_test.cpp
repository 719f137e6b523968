// The bosses' attack patterns: the timetables of every kind, the aimed throws, the random
// jumper's draws, the summoner's divers, and what a full pool or a wall does to them.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "boss_fixture.h"
#include "framework/random.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"
#include "game/state.h"

namespace bosstest {
namespace {

constexpr std::uint32_t kPlayerX = 200;
constexpr std::uint32_t kBossX = 330;

struct Timetable {
    std::uint16_t kind;
    std::int16_t hp;
    int forwardThrow, jump, aimedThrow;
    std::int16_t jumpSpeed;
    int drift;  // pixels a frame sideways in the air
};

// The numbers of each timed boss.
constexpr Timetable kTimetables[] = {
    {KIND_BOSS_STAGE1, 15, 90, 120, 150, 1088, 0}, {KIND_BOSS_STAGE2, 25, 75, 105, 135, 1088, 0},
    {KIND_BOSS_STAGE4, 25, 30, 105, 135, 1536, 1}, {KIND_BOSS_STAGE7, 25, 30, 60, 90, 1088, 0},
    {KIND_BOSS_STAGE10, 25, 15, 45, 75, 1088, 0},
};

using BossPatternTest = BossTest;

TEST_F(BossPatternTest, TimedBossesThrowJumpAndAimOnTheirCycleFromTheWake) {
    for (const Timetable& t : kTimetables) {
        SCOPED_TRACE(t.kind);
        SetUp();
        StandPlayer(kPlayerX);
        CObject* boss = WakeBoss(t.kind, kBossX);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(g_BossHp, t.hp);
        EXPECT_EQ(g_BossMaxHp, t.hp);
        EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_SEMIBOSS));
        EXPECT_EQ(boss->airState, 0);
        shots.clear();
        frame = 0;
        int takeOff = -1, landing = -1;
        std::uint32_t takeOffX = 0, landingX = 0;
        while (frame < 400 && landing < 0) {
            const std::uint16_t air = boss->airState;
            Step();
            if (air == 0 && boss->airState != 0) {
                takeOff = frame;
                takeOffX = boss->x >> 8;
                EXPECT_EQ(boss->vy, -t.jumpSpeed + 36);
            }
            if (air != 0 && boss->airState == 0) {
                landing = frame;
                landingX = boss->x >> 8;
            }
        }
        ASSERT_EQ(shots.size(), 2u);
        // Forward, level, toward the player on the left, at 2.5 pixels a frame.
        EXPECT_EQ(shots[0].frame, t.forwardThrow);
        EXPECT_EQ(shots[0].vx, -640);
        EXPECT_EQ(shots[0].vy, 0);
        EXPECT_EQ(shots[0].y, kFloorY - 4);
        EXPECT_EQ(takeOff, t.jump);
        // Aimed from high in the jump down at the player standing on the left.
        EXPECT_EQ(shots[1].frame, t.aimedThrow);
        EXPECT_LT(shots[1].vx, 0);
        EXPECT_GT(shots[1].vy, 0);
        const double speed = std::hypot(shots[1].vx, shots[1].vy);
        EXPECT_NEAR(speed, 640, 3);
        EXPECT_EQ(boss->y >> 8, kFloorY);
        EXPECT_EQ(static_cast<int>(takeOffX - landingX), t.drift * (landing - takeOff));
        // The landing starts the cycle over.
        EXPECT_EQ(boss->timer, 0);
        const int cycleStart = frame;
        while (shots.size() < 3 && frame < cycleStart + 200) Step();
        ASSERT_EQ(shots.size(), 3u);
        EXPECT_EQ(shots[2].frame - cycleStart, t.forwardThrow);
    }
}

TEST_F(BossPatternTest, ABossWakesOnTheFloorLiftedOutOfItOrFallingFromTheAir) {
    struct Case {
        std::uint32_t y;  // placed feet
        bool airborne;
    };
    for (const Case c : {Case{kFloorY + 10, false}, Case{kFloorY - 100, true}}) {
        SCOPED_TRACE(c.y);
        SetUp();
        StandPlayer(kPlayerX);
        CObject* boss = Place(KIND_BOSS_STAGE10, kBossX, c.y);
        ASSERT_NE(boss, nullptr);
        while (boss->state == 0 && frame < 5) Step();
        ASSERT_EQ(boss->state, 1);
        EXPECT_EQ(boss->airState, c.airborne ? 1 : 0);
        EXPECT_EQ(boss->timer, 0);  // the wake frame only wakes
        if (!c.airborne) {
            EXPECT_EQ(boss->y >> 8, kFloorY);
            continue;
        }
        // Its count runs from the wake: the forward throw at 15 comes while it still falls.
        frame = 0;
        shots.clear();
        while (boss->airState != 0 && frame < 100) Step();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].frame, 15);
        EXPECT_LT(shots[0].y, kFloorY - 4);
        EXPECT_EQ(boss->y >> 8, kFloorY);
        EXPECT_EQ(boss->timer, 0);  // landing starts the cycle
    }
}

TEST_F(BossPatternTest, AimedThrowsFollowTheAngleAsAnUnsignedByteWithArithmeticShifts) {
    // The player directly below, or below and to either side, of a boss high in its jump.
    struct Case {
        std::int32_t playerDx;  // player x - boss x at the throw
        bool left;
    };
    for (const Case c : {Case{0, false}, Case{-120, true}, Case{120, false}}) {
        SCOPED_TRACE(c.playerDx);
        SetUp();
        StandPlayer(kPlayerX);
        CObject* boss =
            WakeBoss(KIND_BOSS_STAGE1, static_cast<std::uint32_t>(kPlayerX - c.playerDx));
        ASSERT_NE(boss, nullptr);
        frame = 0;
        shots.clear();
        while (shots.size() < 2 && frame < 200) Step();
        ASSERT_EQ(shots.size(), 2u);
        const Shot& aimed = shots[1];
        if (c.playerDx == 0) {
            EXPECT_EQ(aimed.vx, 0);
            EXPECT_EQ(aimed.vy, 640);
        } else {
            EXPECT_EQ(aimed.vx < 0, c.left);
            EXPECT_GT(aimed.vy, 0);
            EXPECT_GT(std::abs(aimed.vx), aimed.vy);  // 120 across, about 60 down
        }
    }
}

// Up and to the left (63 across, 60 up: angle 160, where both sines are -181) the shift
// rounds -452.5 down, as it does for every negative speed.
TEST_F(BossPatternTest, AnAimedThrowUpAndToTheLeftRoundsBothSpeedsDown) {
    StandPlayer(kPlayerX);
    CObject* boss = WakeBoss(KIND_BOSS_STAGE1, kBossX);
    ASSERT_NE(boss, nullptr);
    frame = 0;
    shots.clear();
    while (shots.size() < 2 && frame < 200) {
        // Held there, in the air, until the boss aims.
        player->x = player->nextX = boss->x - 63 * 256;
        player->y = player->nextY = boss->y - 60 * 256;
        player->vy = 0;
        Step();
    }
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].vx, -453);
    EXPECT_EQ(shots[1].vy, -453);
}

TEST_F(BossPatternTest, TheRandomJumperDrawsOnlyOnTheGroundAtCycleFrames30And45) {
    int jumps = 0, forwardThrows = 0;
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        SetUp();
        StandPlayer(kPlayerX);
        CObject* boss = WakeBoss(KIND_JUMPING_BOSS, kBossX);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(g_BossMaxHp, 25);
        g_Random.Seed(seed);
        shots.clear();
        frame = 0;
        int takeOff = -1;
        while (frame < 900) {
            const CMersenneTwister before = g_Random;
            const std::uint16_t air = boss->airState;
            const std::uint16_t timer = boss->timer;
            Step();
            const bool drew = before.index != g_Random.index ||
                              std::memcmp(before.state, g_Random.state, sizeof before.state) != 0;
            if (drew) {
                ASSERT_EQ(air, 0);
                ASSERT_TRUE(timer + 1 == 30 || timer + 1 == 45) << timer;
            }
            if (air == 0 && boss->airState != 0) {
                ++jumps;
                takeOff = frame;
                ASSERT_TRUE(drew);
                EXPECT_EQ(boss->timer, 45);
            }
            for (const Shot& s : shots) {
                if (s.frame != frame) continue;
                if (s.vy == 0 && air == 0) {
                    ++forwardThrows;
                    EXPECT_EQ(timer + 1, 75);
                    EXPECT_EQ(boss->timer, 0);
                } else {
                    EXPECT_EQ(frame - takeOff, 30);  // the aimed throw after each take-off
                }
            }
        }
    }
    EXPECT_GT(jumps, 0);
    EXPECT_GT(forwardThrows, 0);
}

TEST_F(BossPatternTest, AFullPoolSkipsThrowsSilentlyAndTheCycleGoesOn) {
    // The timed boss: no star and no throw pose at its throw frame, the jump still comes.
    StandPlayer(kPlayerX);
    CObject* boss = WakeBoss(KIND_BOSS_STAGE1, kBossX);
    ASSERT_NE(boss, nullptr);
    frame = 0;
    Steps(89);
    ASSERT_GT(FillPool(), 0);
    Step();
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(boss->param0, 0);
    Steps(30);
    EXPECT_EQ(boss->airState, 1);

    // The random jumper on the ground at its throw frame starts its count over all the same.
    SetUp();
    StandPlayer(kPlayerX);
    CObject* jumper = WakeBoss(KIND_JUMPING_BOSS, kBossX);
    ASSERT_NE(jumper, nullptr);
    jumper->timer = 74;
    ASSERT_GT(FillPool(), 0);
    Step();
    EXPECT_EQ(jumper->timer, 0);
    EXPECT_EQ(jumper->param0, 0);
    EXPECT_TRUE(shots.empty());
}

TEST_F(BossPatternTest, ARandomJumperWhoseCountRanPastItsThrowFrameStartsOver) {
    StandPlayer(kPlayerX);
    CObject* jumper = WakeBoss(KIND_JUMPING_BOSS, kBossX);
    ASSERT_NE(jumper, nullptr);
    jumper->timer = 200;
    Step();
    EXPECT_EQ(jumper->timer, 0);
    shots.clear();
    frame = 0;
    while (shots.empty() && frame < 200) Step();
    ASSERT_FALSE(shots.empty());  // it throws again
}

TEST_F(BossPatternTest, TheSummonerCallsDiversFromTheFarSideAndFloatsWhileItAims) {
    StandPlayer(kPlayerX);
    CObject* boss = WakeBoss(KIND_SUMMONER_BOSS, kBossX);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(g_BossMaxHp, 25);
    frame = 0;
    shots.clear();
    std::vector<int> summons;
    int takeOff = -1, landing = -1;
    while (frame < 1600) {
        const std::uint16_t air = boss->airState;
        const bool playerLeft = player->x < boss->x;
        Step();
        if (air == 0 && boss->airState != 0 && takeOff < 0) takeOff = frame;
        if (air != 0 && boss->airState == 0 && landing < 0) landing = frame;
        // A diver that has not flown a frame yet came this frame (or, in an earlier slot than
        // the boss, the frame before).
        const bool fresh =
            boss->link2 != nullptr && boss->link2->kind == KIND_DIVER && boss->link2->timer == 0;
        if (fresh && (summons.empty() || summons.back() != frame - 1)) {
            summons.push_back(frame);
            if (summons.size() == 1) {
                EXPECT_TRUE(playerLeft);
            }
            CObject* diver = boss->link2;
            EXPECT_EQ(diver->kind, KIND_DIVER);
            EXPECT_EQ(diver->link2, boss);
            // From the edge away from the player, just off screen.
            EXPECT_EQ(diver->originX, playerLeft ? g_CameraX + 335 : g_CameraX - 15);
            EXPECT_GE(diver->originY, g_CameraY + 64);
            EXPECT_LE(diver->originY, g_CameraY + 207);
        }
    }
    ASSERT_EQ(summons.size(), 3u);
    EXPECT_EQ(summons[0], 10);
    EXPECT_EQ(summons[1], 760);
    EXPECT_EQ(summons[2], 1510);
    EXPECT_EQ(takeOff, 10);
    EXPECT_GT(landing - takeOff, 190);  // it floats about 200 frames
    EXPECT_LT(landing - takeOff, 215);
    // The boss's aimed star at 80, at 1.5 pixels a frame (the divers throw at 180 after they come).
    bool bossStar = false;
    for (const Shot& s : shots) {
        if (s.thrower != boss) continue;
        bossStar = true;
        EXPECT_EQ(s.frame, 80);
        EXPECT_NEAR(std::hypot(s.vx, s.vy), 384, 3);
        break;
    }
    EXPECT_TRUE(bossStar);
}

TEST_F(BossPatternTest, ADriftingBossStopsAtAWallInsteadOfClimbingIt) {
    // A tall wall behind the player; the stage-4 boss drifts at it through every jump.
    map.Fill(2, 0, 2, 7, playertest::kWall);
    StandPlayer(110);
    CObject* boss = WakeBoss(KIND_BOSS_STAGE4, 170);
    ASSERT_NE(boss, nullptr);
    int landings = 0;
    while (frame < 700 && landings < 2) {
        const std::uint16_t air = boss->airState;
        Step();
        if (air != 0 && boss->airState == 0) ++landings;
        ASSERT_GE(boss->x >> 8, 96u + 12u);  // never into the wall's cells
    }
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(boss->y >> 8, kFloorY);  // still on the floor, within reach
}

TEST_F(BossPatternTest, ABossNeverBroughtIntoViewSleepsAndNeverWritesTheBar) {
    StandPlayer(100);
    const std::uint32_t music = g_CurrentBgm;
    CObject* boss = Place(KIND_BOSS_STAGE2, 900, kFloorY);
    ASSERT_NE(boss, nullptr);
    Steps(300);
    EXPECT_EQ(boss->state, 0);
    EXPECT_EQ(boss->hitClass, HIT_NONE);
    EXPECT_EQ(g_BossHp, -1);
    EXPECT_EQ(g_CurrentBgm, music);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(BossBar(), "");
}

}  // namespace
}  // namespace bosstest
