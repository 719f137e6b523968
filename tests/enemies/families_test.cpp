// The crawler, the hoppers, the hazard strips and the lurker on small fixture maps: their paths
// over a few hundred frames, their entries, and what they do to the player.
#include <algorithm>
#include <vector>

#include "enemy_fixture.h"
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemies.h"
#include "game/state.h"

namespace enemytest {
namespace {

using playertest::kWall;

class FamiliesTest : public EnemyTest {
protected:
    void Start(std::uint32_t playerX = 40) {
        StandPlayer(playerX);
        FixCamera(0, kViewTop);
    }
    // The jumps a hopper makes: where each starts and how high it rises.
    struct Jump {
        std::int32_t startX;
        std::int32_t rise;
        int groundFrames;
        std::uint16_t facing;
    };
    std::vector<Jump> Watch(CObject* o, int frames) {
        std::vector<Jump> jumps;
        std::int32_t highest = 0;
        int ground = 0;
        for (int i = 0; i < frames; ++i) {
            const bool wasOnGround = o->airState == 0;
            Frame();
            if (wasOnGround && o->airState != 0) {
                jumps.push_back({Px(o->x), 0, ground, o->facing});
                highest = Px(o->y);
                ground = 0;
            }
            if (o->airState != 0) {
                highest = std::min(highest, Px(o->y));
                if (!jumps.empty())
                    jumps.back().rise = static_cast<std::int32_t>(kGround) - highest;
            } else {
                ++ground;
            }
        }
        return jumps;
    }
};

TEST_F(FamiliesTest, TheCrawlerCreeps36PixelsInEach16FrameBurstAndTurnsAtWallsAtOnce) {
    map.Fill(2, 7, 2, 7, kWall);  // x 64..95
    Start(600);
    CObject* o = Spawn(KIND_CRAWLER, 300);
    Frame();
    EXPECT_EQ(o->hitHalfWidth, 12);
    EXPECT_EQ(o->hitHeight, 12);
    EXPECT_EQ(o->vx, -576);
    const std::uint32_t x0 = o->x;
    Frames(16);
    EXPECT_EQ(x0 - o->x, 36u * 256);
    Frames(16);
    EXPECT_EQ(x0 - o->x, 36u * 256);  // resting
    // To the wall: the step that reaches the probe is undone and it turns the same frame.
    int frames = 0;
    while (o->facing == 1 && frames++ < 400) Frame();
    EXPECT_EQ(o->facing, 0);
    EXPECT_EQ(o->vx, 576);
    EXPECT_GE(Px(o->x) - 12, 96);
    EXPECT_EQ(o->state, 1);
    Frames(200);
    EXPECT_GT(Px(o->x), 120);
}

TEST_F(FamiliesTest, HoppersJumpSmallSmallBigWith12GroundFramesBetween) {
    struct Case {
        std::uint16_t kind;
        bool moves;
        bool facesPlayer;
    };
    for (const Case c :
         {Case{KIND_HOPPER_IN_PLACE, false, true}, Case{KIND_HOPPER_FORWARD, true, false},
          Case{KIND_HOPPER_CHASER, true, true}}) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        map = gamecore::FixtureMap(kWidth, kHeight);
        map.Fill(1, 6, 1, 7, kWall);    // x 32..63
        map.Fill(13, 6, 13, 7, kWall);  // x 416..447
        Start(360);                     // to the right of the hopper
        CObject* o = Spawn(c.kind, 200);
        Frame();  // the entry sets the rhythm and installs the body
        EXPECT_EQ(o->state, 0);
        EXPECT_EQ(o->param2, 12);
        Frame();
        EXPECT_EQ(o->state, 1);
        EXPECT_EQ(o->airState, 0);
        const std::vector<Jump> jumps = Watch(o, 420);
        ASSERT_GE(jumps.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const bool big = i % 3 == 2;
            // -832 rises 37 px, -1088 rises 64 px.
            EXPECT_NEAR(jumps[i].rise, big ? 64 : 37, 2);
            if (i > 0) {
                EXPECT_EQ(jumps[i].groundFrames, 12);
            }
            if (c.facesPlayer) {
                EXPECT_EQ(jumps[i].facing, Px(player->x) >= jumps[i].startX ? 0 : 1);
            }
        }
        EXPECT_EQ(jumps[0].groundFrames, 11);  // counted from its first frame on the ground
        if (!c.moves) {
            EXPECT_EQ(Px(o->x), 200);
        } else if (!c.facesPlayer) {
            // Forward: left from the start, turning only at the wall.
            EXPECT_EQ(jumps[0].facing, 1);
            EXPECT_LT(jumps[1].startX, jumps[0].startX);
        } else {
            EXPECT_EQ(jumps[0].facing, 0);
            EXPECT_GT(jumps[1].startX, jumps[0].startX);
        }
        EXPECT_EQ(Px(o->y) <= static_cast<std::int32_t>(kGround), true);
    }
}

TEST_F(FamiliesTest, AHopperPlacedInTheAirFallsAndCountsOnlyFromItsLanding) {
    Start(500);
    CObject* o = Spawn(KIND_HOPPER_IN_PLACE, 200, kGround - 120);
    Frames(2);
    EXPECT_EQ(o->airState, 1);
    int frames = 0;
    while (o->airState != 0 && frames++ < 200) {
        Frame();
        ASSERT_GE(o->vy, 0) << "a jump in mid-air at frame " << frames;
    }
    EXPECT_GT(frames, 12);
    EXPECT_EQ(Px(o->y), static_cast<std::int32_t>(kGround));
    Frames(11);
    EXPECT_EQ(o->airState, 0);
    Frame();
    EXPECT_EQ(o->airState, 1);
    EXPECT_EQ(o->vy, -832 + 36);
}

TEST_F(FamiliesTest, AHopperWithItsFeetInRockIsLiftedOutButNotThroughACeiling) {
    // Feet 10 px down in the floor: lifted onto it.
    Start(500);
    CObject* o = Spawn(KIND_HOPPER_FORWARD, 200, kGround + 10);
    Frames(2);
    EXPECT_EQ(Px(o->y), static_cast<std::int32_t>(kGround));
    EXPECT_EQ(o->airState, 0);
    FreeObject(o);
    // In a tunnel one cell high its big jump meets the roof and it drops back to its floor.
    map.Fill(4, 6, 12, 6, kWall);  // roof y 192..223
    map.Install();
    o = Spawn(KIND_HOPPER_IN_PLACE, 300);
    std::int32_t highest = 1 << 30;
    for (int i = 0; i < 300; ++i) {
        Frame();
        highest = std::min(highest, Px(o->y));
    }
    EXPECT_GE(highest, 224);
    EXPECT_LE(Px(o->y), static_cast<std::int32_t>(kGround));
    EXPECT_GE(Px(o->y), 224);
}

TEST_F(FamiliesTest, HazardStripsHurtOnTouchAndSurviveEveryWeapon) {
    for (std::uint16_t kind : {KIND_HAZARD_NARROW, KIND_HAZARD_WIDE}) {
        SCOPED_TRACE(kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 4;
        map = gamecore::FixtureMap(kWidth, kHeight);
        Start(100);
        CObject* o = Spawn(kind, 160);
        Frame();
        EXPECT_EQ(o->update, UpdateHazard);
        EXPECT_EQ(o->hitClass, HIT_NONE);
        Frame();
        EXPECT_EQ(o->layer, LAYER_GROUND);
        EXPECT_EQ(o->hitHalfWidth, kind == KIND_HAZARD_NARROW ? 13 : 45);
        EXPECT_EQ(o->hitHeight, 8);
        EXPECT_EQ(o->hitClass, HIT_HARMFUL);
        // Every weapon crosses it and goes its own way: the strip has no hit points to lose.
        for (std::uint16_t weapon : {WEAPON_KNIFE, WEAPON_STAR, WEAPON_CALTROP}) {
            SCOPED_TRACE(weapon);
            Throw(weapon);
            bool met = false;
            FramesUntil(
                [&] {
                    met = met || FindWeaponHit(o) != nullptr;
                    return g_KnifeCount + g_StarCount + g_CaltropCount == 0;
                },
                200);
            EXPECT_TRUE(met);
            EXPECT_EQ(g_KnifeCount + g_StarCount + g_CaltropCount, 0);
            EXPECT_EQ(o->kind, kind);
            EXPECT_EQ(o->state, 1);
            EXPECT_EQ(o->hitClass, HIT_HARMFUL);
        }
        // Walking into it costs a point.
        const std::int16_t hp = player->hp;
        int frames = 0;
        while (player->hp == hp && frames++ < 120) Frame(playertest::kRight);
        EXPECT_EQ(player->hp, hp - 1);
        const std::int32_t reach = kind == KIND_HAZARD_NARROW ? 13 + 12 : 45 + 12;
        EXPECT_GT(Px(player->x), 160 - reach - 4);
    }
}

TEST_F(FamiliesTest, TheLurkerWakesWithinItsDistanceAndLeapsOutAsAWalker) {
    struct Case {
        std::uint16_t kind;
        std::int32_t distance;
        bool wakes;
    };
    for (const Case c : {Case{KIND_LURKER, 96, false}, Case{KIND_LURKER, 95, true},
                         Case{KIND_LURKER_ASLEEP, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.distance);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 4;
        map = gamecore::FixtureMap(kWidth, kHeight);
        map.Fill(0, 4, 29, 4, kWall);  // a ledge high above, whatever the heights
        Start(100);
        CObject* o = Spawn(c.kind, static_cast<std::uint32_t>(100 + c.distance), 128);
        Frame();
        EXPECT_EQ(o->update, UpdateLurker);
        EXPECT_EQ(o->draw, DrawLurker);
        Frame();
        EXPECT_EQ(o->layer, LAYER_BACK);
        EXPECT_EQ(o->hitClass, HIT_NONE);
        Frames(3);
        EXPECT_EQ(o->update == UpdateWalker, c.wakes);
        if (!c.wakes) continue;
        EXPECT_EQ(o->kind, c.kind);
        EXPECT_EQ(o->layer, LAYER_ENEMY);
        EXPECT_EQ(o->hitClass, HIT_HARMFUL);
        EXPECT_EQ(o->draw, DrawWalker);
        EXPECT_LT(o->vy, 0);
        Frames(120);
        EXPECT_EQ(o->airState, 0);  // landed back on its ledge
        EXPECT_EQ(Px(o->y), 128);
    }
}

TEST_F(FamiliesTest, ALurkerAsleepIsHarmlessAndOneThatWasBeatenSleepsAgainAtItsHome) {
    g_PlayerMaxHp = 4;
    Start(100);
    CObject* asleep = Spawn(KIND_LURKER_ASLEEP, 100);
    Frames(60);
    EXPECT_EQ(player->hp, 4);
    FreeObject(asleep);
    CObject* o = Spawn(KIND_LURKER, 180);
    Frames(3);
    ASSERT_EQ(o->update, UpdateWalker);
    // Beaten by a knife, it falls away, waits dormant, and after its home has left the view
    // and come back it is a sleeping lurker again.
    FramesUntil([&] { return o->airState == 0; }, 120);
    Throw(WEAPON_KNIFE);
    FramesUntil([&] { return o->state != 1; }, 30);
    EXPECT_EQ(o->state, 3);
    int frames = 0;
    while (o->state != 4 && frames++ < 200) Frame();
    ASSERT_EQ(o->state, 4);
    MoveCamera(180 + 65, kViewTop);
    Frames(3);
    EXPECT_EQ(o->state, 0);
    MoveCamera(0, kViewTop);
    FramesUntil([&] { return o->update == UpdateLurker && o->state == 1; }, 3);
    EXPECT_EQ(o->update, UpdateLurker);
    EXPECT_EQ(o->draw, DrawLurker);
    EXPECT_EQ(o->layer, LAYER_BACK);
    EXPECT_EQ(o->hitClass, HIT_NONE);
    EXPECT_EQ(Px(o->x), 180);
    Frame();  // the player is still near: it leaps out again
    EXPECT_EQ(o->update, UpdateWalker);
}

}  // namespace
}  // namespace enemytest
