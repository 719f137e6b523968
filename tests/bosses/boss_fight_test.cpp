// One fight per boss behaviour from the wake to the defeat, with the boss bar read off the
// picture: the timed thrower, the random jumper and the floating summoner.
#include <algorithm>

#include "../gamecore/sound_probe.h"
#include "boss_fixture.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"
#include "game/state.h"
#include "support/files.h"

namespace bosstest {
namespace {

struct Fight {
    std::uint16_t kind;
    // The bar after the wake, after one star (1 point) and after one knife more (2 points).
    const char* fullBar;
    const char* afterStar;
    const char* afterKnife;
    const char* emptyBar;
};

constexpr Fight kFights[] = {
    {KIND_BOSS_STAGE1, ":::", "::8", "::4", "000"},
    {KIND_JUMPING_BOSS, ":::::", "::::8", "::::4", "00000"},
    {KIND_SUMMONER_BOSS, ":::::", "::::8", "::::4", "00000"},
};

using BossFightTest = BossTest;

TEST_F(BossFightTest, FromTheWakeToTheDefeatTheBarFollowsTheHitsAndTheWayOpensOnlyAtTheFall) {
    for (const Fight& f : kFights) {
        SCOPED_TRACE(f.kind);
        SetUp();
        StandPlayer(200);
        CObject* boss = Place(f.kind, 330, kFloorY);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(BossBar(), "");
        Steps(2);
        ASSERT_EQ(boss->state, 1);
        EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_SEMIBOSS));
        EXPECT_EQ(boss->hitClass, HIT_HARMFUL);
        EXPECT_EQ(BossBar(), f.fullBar);
        const std::int16_t full = g_BossHp;

        Strike(boss, KIND_STAR);
        Step();
        EXPECT_EQ(g_BossHp, full - 1);
        EXPECT_EQ(BossBar(), f.afterStar);
        Steps(40);  // into its pattern: hits land on the ground and in the air alike
        Strike(boss, KIND_KNIFE);
        Step();
        EXPECT_EQ(g_BossHp, full - 3);
        EXPECT_EQ(BossBar(), f.afterKnife);

        int knives = 0;
        while (boss->state == 1 && knives < 20) {
            Steps(7);
            Strike(boss, KIND_KNIFE);
            Step();
            ++knives;
            if (boss->state == 1) {
                ASSERT_EQ(g_BossHp, boss->hp);
                ASSERT_GE(g_BossHp, 0);  // the doors and the goal stay shut
            }
        }
        ASSERT_EQ(boss->state, 2);
        EXPECT_EQ(knives, (full - 3 + 1) / 2);
        EXPECT_EQ(boss->hitClass, HIT_NONE);
        EXPECT_EQ(g_BossHp, 0);
        EXPECT_EQ(BossBar(), f.emptyBar);
        // Seventy-three frames of smoke with the bar at 0, then the substitute falls away.
        const std::uint32_t smokeY = boss->y;
        for (int i = 0; i < 72; ++i) {
            Step();
            ASSERT_EQ(boss->state, 2) << i;
            ASSERT_EQ(g_BossHp, 0);
            ASSERT_EQ(boss->y, smokeY);  // nothing moves meanwhile
        }
        Step();
        EXPECT_EQ(boss->state, 3);
        EXPECT_EQ(g_BossHp, 0);
        Step();
        EXPECT_EQ(g_BossHp, -1);
        EXPECT_EQ(BossBar(), "");
        // It rises about 74 pixels and falls out of view, and its record is freed.
        std::uint32_t highest = boss->y >> 8;
        int frames = 0;
        while (boss->kind != KIND_NONE && frames++ < 200) {
            highest = std::min(highest, boss->y >> 8);
            Step();
        }
        EXPECT_EQ(boss->kind, KIND_NONE);
        EXPECT_NEAR(static_cast<double>((smokeY >> 8) - highest), 74, 3);
        EXPECT_EQ(g_BossHp, -1);
        EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_SEMIBOSS));  // the goal stops it
    }
}

// Standing in the smoke and under the falling substitute costs nothing: only its own
// stars, thrown before the defeat, can still hurt.
TEST_F(BossFightTest, TheDefeatedBossAndItsFallNeverHurtThePlayerStandingInThem) {
    StandPlayer(300);
    CObject* boss = WakeBoss(KIND_BOSS_STAGE10, 330);
    ASSERT_NE(boss, nullptr);
    boss->hp = 1;
    Strike(boss, KIND_STAR);
    Step();
    ASSERT_EQ(boss->state, 2);

    playerHurts = true;
    player->x = player->nextX = boss->x;
    const std::int16_t hp = player->hp;
    ASSERT_GT(hp, 0);
    int frames = 0;
    bool overlapped = false;
    while (boss->kind == KIND_BOSS_STAGE10 && frames++ < 400) {
        Step();
        overlapped = overlapped || ((boss->x >> 8) == (player->x >> 8) &&
                                    (boss->y >> 8) <= (player->y >> 8) + 24 &&
                                    (player->y >> 8) <= (boss->y >> 8) + 28);
        ASSERT_EQ(player->hp, hp) << frames;
        ASSERT_EQ(player->deathTimer, 0) << frames;
    }
    EXPECT_TRUE(overlapped);
    EXPECT_NE(boss->kind, KIND_BOSS_STAGE10);  // freed after falling out of view
    EXPECT_EQ(g_BossHp, -1);
    Steps(60);
    EXPECT_EQ(player->hp, hp);
    EXPECT_EQ(player->deathTimer, 0);
}

TEST_F(BossFightTest, TheBossIsDrawnAsleepFightingSmokingAndFallingAway) {
    StandPlayer(200);
    CObject* boss = Place(KIND_BOSS_STAGE1, 330, kFloorY);
    ASSERT_NE(boss, nullptr);
    Step();
    EXPECT_EQ(boss->srcX, 32);
    EXPECT_EQ(boss->srcY, 128);
    EXPECT_EQ(boss->facing, 1);
    Steps(90);  // the forward throw
    EXPECT_EQ(boss->srcX, 224);
    Steps(35);  // in the air
    EXPECT_EQ(boss->srcX, 128);
    boss->hp = 1;
    Strike(boss, KIND_STAR);
    Step();
    ASSERT_EQ(boss->state, 2);
    Steps(73);
    ASSERT_EQ(boss->state, 3);
    Step();
    EXPECT_EQ(boss->srcX, 288);
}

TEST_F(BossFightTest, ASummonedDiverOutlivesItsFreedSummonerAndLeavesThePool) {
    StandPlayer(200);
    CObject* boss = Place(KIND_SUMMONER_BOSS, 330, kFloorY);
    ASSERT_NE(boss, nullptr);
    Steps(12);
    CObject* diver = boss->link2;
    ASSERT_NE(diver, nullptr);
    ASSERT_EQ(diver->kind, KIND_DIVER);
    boss->hp = 1;
    Strike(boss, KIND_KNIFE);
    Step();
    ASSERT_EQ(boss->state, 2);
    int frames = 0;
    while (boss->kind != KIND_NONE && frames++ < 300) Step();
    ASSERT_EQ(boss->kind, KIND_NONE);
    // The freed boss's record stays untouched while the diver flies its course.
    while (diver->kind == KIND_DIVER && frames++ < 1500) {
        Step();
        ASSERT_EQ(boss->kind, KIND_NONE);
    }
    EXPECT_EQ(diver->kind, KIND_NONE);
    EXPECT_EQ(CountKind(KIND_DIVER), 0);
}

TEST_F(BossFightTest, BeatenSummonedDiversDoNotStayBehindInThePool) {
    // The camera held still, as in a boss room: beaten divers fall off screen near their origin.
    StandPlayer(200);
    FixCamera(0, 0);
    CObject* boss = Place(KIND_SUMMONER_BOSS, 300, kFloorY);
    ASSERT_NE(boss, nullptr);
    int beaten = 0;
    while (frame < 3000) {
        Step();
        for (CObject& o : g_Objects) {
            if (o.kind == KIND_DIVER && o.state == 1 && o.timer == 20) {
                Strike(&o, KIND_KNIFE);
                ++beaten;
            }
        }
    }
    EXPECT_GE(beaten, 3);
    EXPECT_LE(CountKind(KIND_DIVER), 1);
    for (const CObject& o : g_Objects) {
        if (o.kind != KIND_DIVER) continue;
        EXPECT_NE(o.state, 3) << "a summoned diver left dormant";
    }
}

TEST_F(BossFightTest, ThrowsInkSmokeAndTheSubstituteAreHeard) {
    testsupport::TempFolder folder;
    gamecore::SoundProbe sound(folder.Path(), {SE_WEAPON, SE_SUMI, SE_SMOKE, SE_MIGAWARI});
    ASSERT_TRUE(sound.Ready());
    StandPlayer(200);
    CObject* boss = Place(KIND_BOSS_STAGE7, 330, kFloorY);
    ASSERT_NE(boss, nullptr);
    while (boss->state == 0 && frame < 5) Step();
    sound.Heard();
    Steps(29);
    EXPECT_EQ(sound.Heard(), -1);
    Step();  // the forward throw at 30
    EXPECT_EQ(sound.Heard(), SE_WEAPON);
    // A full pool: no star and no sound at the aimed throw.
    Steps(59);
    ASSERT_GT(FillPool(), 0);
    sound.Heard();
    Step();
    EXPECT_EQ(sound.Heard(), -1);
    for (CObject& o : g_Objects) {
        if (o.kind == KIND_UNUSED200) FreeObject(&o);
    }
    boss->hp = 1;
    Strike(boss, KIND_STAR);
    Step();
    EXPECT_EQ(sound.Heard(), SE_SMOKE);
    Steps(72);
    EXPECT_EQ(sound.Heard(), -1);
    Step();
    EXPECT_EQ(sound.Heard(), SE_MIGAWARI);

    // The ink shooter's shot is heard wherever the shooter is.
    CObject* shooter = Place(KIND_INK_SHOOTER_UP_ALT, 250, kFloorY);
    ASSERT_NE(shooter, nullptr);
    while (shooter->state == 0) Step();
    sound.Heard();
    Steps(29);
    EXPECT_EQ(sound.Heard(), -1);
    Step();
    EXPECT_EQ(sound.Heard(), SE_SUMI);
}

}  // namespace
}  // namespace bosstest
