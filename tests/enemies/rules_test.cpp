// The rules every small enemy shares, shown on walkers, patrollers and flyers: their paths, the
// death and the dying fall, the dormant wait and the return once the home has left the view and
// come back, the capped fall and the ceiling that a leap cannot pass.
#include <algorithm>

#include "enemy_fixture.h"
#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemy_rules.h"
#include "game/state.h"

namespace enemytest {
namespace {

using playertest::kWall;

class RulesTest : public EnemyTest {
protected:
    // Player at the left end facing right, the camera at the top-left of the map.
    void Start() {
        StandPlayer(40);
        FixCamera(0, kViewTop);
    }
    struct Path {
        std::int32_t least = 1 << 30, most = -(1 << 30);
        int turns = 0;
        int framesInState2 = 0;
    };
    Path Follow(CObject* o, int frames) {
        Path path;
        std::uint16_t facing = o->facing;
        for (int i = 0; i < frames; ++i) {
            Frame();
            path.least = std::min(path.least, Px(o->x));
            path.most = std::max(path.most, Px(o->x));
            if (o->facing != facing) ++path.turns;
            facing = o->facing;
            if (o->state == 2) ++path.framesInState2;
        }
        return path;
    }
};

TEST_F(RulesTest, WalkersTurnAtWallsOnTheNextFramePatrollersAfter61) {
    struct Case {
        std::uint16_t kind;
        std::int16_t speed;
        int standFramesPerTurn;
    };
    for (const Case c :
         {Case{KIND_WALKER, -256, 1}, Case{KIND_PATROLLER, -288, 61},
          Case{KIND_SHIELD_PATROLLER, -288, 61}, Case{KIND_ARMOR_PATROLLER, -288, 61}}) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        map = gamecore::FixtureMap(kWidth, kHeight);
        map.Fill(3, 6, 3, 7, kWall);    // x 96..127
        map.Fill(12, 6, 12, 7, kWall);  // x 384..415
        Start();
        CObject* o = Spawn(c.kind, 250);
        Frame();
        EXPECT_EQ(o->state, 1);
        EXPECT_EQ(o->hitClass, HIT_HARMFUL);
        EXPECT_EQ(o->layer, LAYER_ENEMY);
        EXPECT_EQ(o->vx, c.speed);
        EXPECT_EQ(o->facing, 1);
        const Path path = Follow(o, 600);
        // The front probe 12 px ahead stops the step short of each wall.
        EXPECT_EQ(path.least, 140);
        EXPECT_EQ(path.most, 371);
        ASSERT_GE(path.turns, 2);
        EXPECT_EQ(path.framesInState2, path.turns * c.standFramesPerTurn);
        EXPECT_EQ(Px(o->y), static_cast<std::int32_t>(kGround));  // patrollers never fall
    }
}

TEST_F(RulesTest, InAOneCellPocketOrOnAOneCellPlatformTheyPaceAndNeverStick) {
    for (const bool walls : {false, true}) {
        SCOPED_TRACE(walls ? "pocket between walls" : "one-cell platform");
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        map = gamecore::FixtureMap(kWidth, kHeight);
        map.Fill(15, 8, kWidth - 1, 9, kWall);  // the player's floor
        if (walls) {
            map.Fill(0, 8, 14, 9, kWall);
            map.Fill(4, 6, 4, 7, kWall);
            map.Fill(6, 6, 6, 7, kWall);
        } else {
            map.Set(5, 8, kWall);  // x 160..191
        }
        map.Install();
        SpawnPlayer(600, kGround);
        FixCamera(0, kViewTop);
        for (std::uint16_t kind : {KIND_WALKER, KIND_CRAWLER}) {
            SCOPED_TRACE(kind);
            CObject* o = Spawn(kind, 176);
            Frame();
            const Path path = Follow(o, 240);
            // The probes 12 px each side leave it 8 px to pace.
            EXPECT_GE(path.least, 172);
            EXPECT_LE(path.most, 179);
            EXPECT_GE(path.most - path.least, 5);
            EXPECT_GE(path.turns, 8);
            FreeObject(o);
        }
    }
}

TEST_F(RulesTest, AWalkerOverAOneWayFloorFindsNoGroundAndTurnsOnTheSpot) {
    map.Fill(15, 8, kWidth - 1, 9, kWall);
    map.Fill(3, 8, 8, 8, playertest::kOneWay);  // floor to stand on, but not solid
    map.Install();
    SpawnPlayer(600, kGround);
    FixCamera(0, kViewTop);
    CObject* o = Spawn(KIND_WALKER, 176);
    Frame();
    const Path path = Follow(o, 40);
    EXPECT_EQ(path.least, 176);
    EXPECT_EQ(path.most, 176);
    EXPECT_EQ(path.turns, 20);  // every other frame
    EXPECT_EQ(path.framesInState2, 20);
}

TEST_F(RulesTest, FlyersSwingThirtyTwoPixelsAroundTheirHomeAgainstThePlayersLook) {
    for (std::uint16_t kind : {KIND_FLYER, KIND_FLYER2}) {
        for (std::uint16_t look : {0, 1}) {
            SCOPED_TRACE(testing::Message() << kind << " player facing " << look);
            gamecore::ResetGameGlobals();
            g_GameState = GAME_PLAY;
            map = gamecore::FixtureMap(kWidth, kHeight);
            map.Fill(6, 0, 7, 7, kWall);  // a wall it flies through
            Start();
            player->facing = look;
            CObject* o = Spawn(kind, 300, 150);
            Frame();  // kind 10's entry only installs the body
            if (kind == KIND_FLYER2) {
                EXPECT_EQ(o->state, 0);
                EXPECT_EQ(o->airState, 1);
                Frame();
            }
            EXPECT_EQ(o->state, 1);
            EXPECT_EQ(o->facing, 1 - look);
            EXPECT_EQ(o->hitHalfWidth, 8);
            EXPECT_EQ(o->hitHeight, 16);
            EXPECT_EQ(Px(o->y), 118);  // 32 above its home
            const std::uint32_t x0 = o->x;
            Frames(65);  // the height of a frame uses the count before it advances
            EXPECT_EQ(Px(o->y), 150);
            Frames(64);
            EXPECT_EQ(Px(o->y), 182);
            Frames(127);
            EXPECT_EQ(Px(o->y), 118);
            const std::int32_t step = look == 0 ? -176 : 176;
            EXPECT_EQ(static_cast<std::int32_t>(o->x - x0), 256 * step);
            EXPECT_EQ(o->airState, 1);
        }
    }
}

TEST_F(RulesTest, ABeatenEnemyFallsThroughTheFloorUpsideDownThenWaitsDormant) {
    Start();
    CObject* o = Spawn(KIND_WALKER, 200);
    Frame();
    o->hp = 0;  // as a weapon leaves it
    ASSERT_TRUE(ApplyDeathRule(o, 3));
    EXPECT_EQ(o->vy, -1024);
    EXPECT_EQ(o->vx, 0);
    EXPECT_EQ(o->hitClass, HIT_NONE);
    const std::int32_t x = Px(o->x);
    std::int32_t highest = Px(o->y);
    int frames = 0;
    while (o->state == 3 && frames++ < 200) {
        Frame();
        highest = std::min(highest, Px(o->y));
        if (o->state == 3) {
            EXPECT_EQ(o->pose, 1);
            EXPECT_EQ(Px(o->x), x);
        }
    }
    EXPECT_LT(highest, static_cast<std::int32_t>(kGround) - 20);  // the leap up
    EXPECT_EQ(o->state, 4);                                       // its home is in view
    EXPECT_EQ(Px(o->x), 200);
    EXPECT_EQ(Px(o->y), static_cast<std::int32_t>(kGround));
    EXPECT_EQ(o->hitClass, HIT_NONE);
    EXPECT_EQ(o->facing, 1);
    // Dormant it stays while its home is within the window, even off screen.
    const std::uint32_t homeLeftOfMargin = 200 + 65;
    MoveCamera(homeLeftOfMargin - 20, kViewTop);
    Frames(30);
    EXPECT_EQ(o->state, 4);
    MoveCamera(homeLeftOfMargin, kViewTop);
    Frame();  // drawn off screen with the home out of the window
    Frame();
    EXPECT_EQ(o->state, 0);
    Frames(10);
    EXPECT_EQ(o->state, 0);  // kept reset while away
    MoveCamera(0, kViewTop);
    Frames(2);
    EXPECT_EQ(o->state, 1);
    EXPECT_EQ(o->hitClass, HIT_HARMFUL);
    EXPECT_EQ(o->hp, 1);
}

TEST_F(RulesTest, EveryFamilyDiesHarmlesslyWaitsDormantAndReturnsOnlyAfterItsHomeLeftTheView) {
    struct Case {
        std::uint16_t kind;
        std::uint32_t y;
        std::uint16_t dying, dormant;
    };
    const Case cases[] = {
        {KIND_WALKER, kGround, 3, 4},
        {KIND_PATROLLER, kGround, 3, 4},
        {KIND_SHIELD_PATROLLER, kGround, 3, 4},
        {KIND_ARMOR_PATROLLER, kGround, 3, 4},
        {KIND_FLYER, 150, 2, 3},
        {KIND_FLYER2, 150, 2, 3},
        {KIND_CRAWLER, kGround, 2, 3},
        {KIND_HOPPER_IN_PLACE, kGround, 2, 3},
        {KIND_HOPPER_FORWARD, kGround, 2, 3},
        {KIND_HOPPER_CHASER, kGround, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 4;
        map = gamecore::FixtureMap(kWidth, kHeight);
        Start();
        CObject* o = Spawn(c.kind, 200, c.y);
        FramesUntil([&] { return o->state == 1; }, 3);
        ASSERT_EQ(o->state, 1);
        o->hp = 0;
        ASSERT_TRUE(ApplyDeathRule(o, c.dying));
        // The falling body passes over the player without hurting it.
        player->nextX = player->x = o->x;
        FramesUntil([&] { return o->state != c.dying; }, 200);
        EXPECT_EQ(o->state, c.dormant);
        EXPECT_EQ(player->hp, 4);
        EXPECT_EQ(o->update, g_UpdateTable[c.kind]);  // put back as its kind starts
        Frames(20);
        EXPECT_EQ(o->state, c.dormant);
        EXPECT_EQ(o->hitClass, HIT_NONE);
        MoveCamera(200 + 65, kViewTop);
        Frames(4);
        MoveCamera(0, kViewTop);
        FramesUntil([&] { return o->state == 1; }, 3);
        EXPECT_EQ(o->state, 1);
        EXPECT_EQ(o->hitClass, HIT_HARMFUL);
        EXPECT_GT(o->hp, 0);
    }
}

// A minion has no home to go back to: where the rules send another enemy home they free a
// marked one, with no final boss anywhere in the pool.
TEST_F(RulesTest, AMarkedMinionIsFreedWhereAnUnmarkedEnemyIsSentHome) {
    struct Case {
        std::uint16_t kind;
        std::uint16_t dying;
    };
    const Case cases[] = {
        {KIND_SHIELD_PATROLLER, 3}, {KIND_HOPPER_CHASER, 2}, {KIND_WALK_THROWER, 2}};
    for (const Case& c : cases) {
        for (const bool minion : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.kind << (minion ? " minion" : " placed"));
            gamecore::ResetGameGlobals();
            g_GameState = GAME_PLAY;
            g_PlayerMaxHp = 4;
            map = gamecore::FixtureMap(kWidth, kHeight);
            Start();
            const auto place = [&] {
                CObject* o = Spawn(c.kind, 200);
                if (minion) MarkMinion(o);
                FramesUntil([&] { return o->state == 1; }, 3);
                return o;
            };

            // Beaten, its body falls off the screen.
            CObject* beaten = place();
            ASSERT_EQ(beaten->state, 1);
            beaten->hp = 0;
            ASSERT_TRUE(ApplyDeathRule(beaten, c.dying));
            FramesUntil([&] { return beaten->state != c.dying; }, 200);
            EXPECT_EQ(beaten->kind, minion ? 0 : c.kind);

            // Left behind: off the screen with its home out of the window.
            FreeObject(beaten);
            CObject* away = place();
            ASSERT_EQ(away->state, 1);
            MoveCamera(200 + 65, kViewTop);
            Frames(3);
            EXPECT_EQ(away->kind, minion ? 0 : c.kind);
            if (!minion) {
                EXPECT_EQ(away->state, 0);  // sent home
            }
        }
    }
}

TEST_F(RulesTest, AnEnemyBeyondTheMarginInitialisesOnlyWhenTheWindowReachesItsHome) {
    Start();
    CObject* o = Spawn(KIND_PATROLLER, 700);
    Frames(3);
    EXPECT_EQ(o->state, 0);
    MoveCamera(700 - 385, kViewTop);
    Frames(3);
    EXPECT_EQ(o->state, 0);
    MoveCamera(700 - 384, kViewTop);
    Frame();
    EXPECT_EQ(o->state, 1);
    // Wandering off screen with the home still in the window, it lives on where it is.
    Frames(150);
    EXPECT_EQ(o->state == 1 || o->state == 2, true);
    EXPECT_LT(Px(o->x), 700);
}

TEST_F(RulesTest, AFallIntoAPitKeepsFallingAtACappedSpeed) {
    map.Fill(0, 8, 9, 9, kWall);
    map.Fill(20, 8, kWidth - 1, 9, kWall);
    map.Install();
    SpawnPlayer(40, kGround);
    FixCamera(0, kViewTop);
    CObject* o = Spawn(KIND_WALKER, 360, 100);
    o->airState = 1;  // thrown into the air
    std::uint32_t last = o->y;
    for (int i = 0; i < 1500; ++i) {
        Frame();
        ASSERT_GE(o->y, last) << "frame " << i;
        ASSERT_GE(o->vy, 0);
        ASSERT_LE(o->vy, ENEMY_MAX_FALL_SPEED);
        last = o->y;
    }
    EXPECT_EQ(o->vy, ENEMY_MAX_FALL_SPEED);
    EXPECT_EQ(o->state, 1);  // its home is still in view: it lives on, far below
}

TEST_F(RulesTest, ALeapUnderALowCeilingFallsBackInsteadOfPassingThroughIt) {
    SolidFloor();
    map.Fill(8, 5, 16, 6, kWall);  // rock from y 160 to 223 over x 256..543
    map.Install();
    SpawnPlayer(40, kGround);
    FixCamera(0, kViewTop);
    CObject* o = Spawn(KIND_WALKER, 400);
    o->airState = 1;
    o->vy = -1088;  // the lurker's leap, 64 px high in the open
    std::int32_t highest = Px(o->y);
    for (int i = 0; i < 80; ++i) {
        Frame();
        highest = std::min(highest, Px(o->y));
    }
    EXPECT_GE(highest, 224);  // never above the rock's underside
    EXPECT_EQ(Px(o->y), static_cast<std::int32_t>(kGround));
    EXPECT_EQ(o->airState, 0);
}

}  // namespace
}  // namespace enemytest
