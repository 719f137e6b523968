// Running, jumping, falling, swimming and the tile collision of the player on fixture maps,
// driven by scripted buttons frame by frame.
#include "game/camera.h"
#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/player.h"
#include "game/state.h"
#include "player_fixture.h"

namespace playertest {
namespace {

class MovementTest : public PlayerTest {};

TEST_F(MovementTest, RunsAt544PerFrameBothWaysAndStopsAtOnce) {
    SolidFloor();
    ASSERT_NE(SpawnPlayer(200, kFloorY), nullptr);
    Frames(3);
    std::uint32_t before = player->x;
    for (int i = 0; i < 5; ++i) {
        Frame(kRight);
        EXPECT_EQ(player->x - before, 544u);
        EXPECT_EQ(player->facing, 0);
        before = player->x;
    }
    for (int i = 0; i < 5; ++i) {
        Frame(kLeft);
        EXPECT_EQ(before - player->x, 544u);
        EXPECT_EQ(player->facing, 1);
        before = player->x;
    }
    Frame();
    EXPECT_EQ(player->x, before);
    EXPECT_EQ(player->vx, 0);
    EXPECT_EQ(Px(player->y), 256);
}

TEST_F(MovementTest, StandingOnSolidGroundKeepsTheBottomWhileGravityCyclesTheSpeed) {
    SolidFloor();
    SpawnPlayer(200, kFloorY);
    int resets = 0;
    std::int16_t last = player->vy;
    for (int i = 0; i < 40; ++i) {
        Frame();
        EXPECT_EQ(Px(player->y), 256);
        EXPECT_EQ(player->airState, 0);
        if (player->vy == 0) {
            ++resets;
        } else {
            EXPECT_EQ(player->vy, last + 56);
        }
        last = player->vy;
    }
    EXPECT_GE(resets, 4);  // the one-pixel push-up every few frames
}

TEST_F(MovementTest, HeldJumpRisesFourPixelsForTenFramesThenFallsBackToTheFloor) {
    SolidFloor();
    SpawnPlayer(200, kFloorY);
    Frames(2);
    // The press frame and nine held frames keep -1088, capped to a 4 px rise.
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t y = player->y;
        Frame(kA);
        SCOPED_TRACE(i);
        EXPECT_EQ(player->vy, -1088);
        EXPECT_EQ(y - player->y, 1024u);
        EXPECT_EQ(player->airState, i < 9 ? 1 : 2);
        EXPECT_EQ(player->param0, i);
    }
    // Then gravity takes over while the button is still held.
    std::int16_t vy = player->vy;
    std::uint32_t y = player->y;
    Frame(kA);
    EXPECT_EQ(player->vy, vy + 56);
    EXPECT_EQ(y - player->y, 1024u);  // -1032 is still above the rise cap
    vy = player->vy;
    y = player->y;
    Frame(kA);
    EXPECT_EQ(player->vy, vy + 56);
    EXPECT_EQ(y - player->y, 976u);
    // The apex, then the fall back to the floor.
    int frames = 0;
    while (player->airState != 0 && frames < 200) {
        Frame(kA);
        ++frames;
    }
    EXPECT_EQ(player->airState, 0);
    EXPECT_EQ(Px(player->y), 256);
    EXPECT_GT(frames, 30);
}

TEST_F(MovementTest, ReleasingEndsTheRiseAndAPressInTheAirDoesNothing) {
    SolidFloor();
    SpawnPlayer(200, kFloorY);
    Frames(2);
    Frames(3, kA);
    Frame();
    EXPECT_EQ(player->airState, 2);
    EXPECT_EQ(player->vy, -1088 + 56);
    const std::int16_t vy = player->vy;
    Frame(kA);  // pressed again in the air
    EXPECT_EQ(player->vy, vy + 56);
    EXPECT_EQ(player->airState, 2);
}

TEST_F(MovementTest, FallingSpeedsGrowToTheirCaps) {
    struct Case {
        const char* what;
        std::uint16_t underWater;
        std::int16_t gravity;
        std::uint32_t moveCap;
    };
    const Case cases[] = {{"on land", 0, 56, 1536}, {"under water", 1, 24, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 2;
        g_UnderWater = c.underWater;
        map = gamecore::FixtureMap(kWidth, 200);
        SpawnPlayer(200, 20);
        std::int16_t vy = player->vy;
        for (int i = 0; i < 80 && player->deathTimer == 0; ++i) {
            const std::uint32_t y = player->y;
            Frame();
            const std::int16_t expected =
                static_cast<std::int16_t>(std::min<int>(vy + c.gravity, 1536));
            EXPECT_EQ(player->vy, expected);
            const std::uint32_t moved = player->y - y;
            EXPECT_EQ(moved,
                      std::min<std::uint32_t>(static_cast<std::uint32_t>(expected), c.moveCap));
            vy = player->vy;
        }
        EXPECT_EQ(player->vy, 1536);
        EXPECT_EQ(player->deathTimer, 0);
    }
}

TEST_F(MovementTest, WalksUpASlopeWithTheRowBelowTheFeetOnTheSlope) {
    SolidFloor();
    map.Set(10, 7, kSlopeUp);  // x 320..351, rising to the right
    map.Fill(11, 7, kWidth - 1, 7, kWall);
    map.Install();
    SpawnPlayer(280, kFloorY);
    int onSlope = 0;
    for (int i = 0; i < 40; ++i) {
        Frame(kRight);
        const std::int32_t x = Px(player->x);
        const std::int32_t reach = std::min(x + 8 - 320, 31);
        SCOPED_TRACE(x);
        if (x - 9 >= 352) {
            // On the solid top; the slope catch may leave the feet one pixel in.
            EXPECT_GE(Px(player->y), 224);
            EXPECT_LE(Px(player->y), 225);
        } else if (player->onGround != 0 && x + 8 < 352) {
            EXPECT_EQ(Px(player->y), 255 - reach);
            EXPECT_EQ(player->airState, 0);
            ++onSlope;
        }
    }
    EXPECT_GE(onSlope, 10);
    EXPECT_GT(Px(player->x), 361);
}

TEST_F(MovementTest, StepsDown22PixelsAFrameOffAOneWayFloorUntilAFloorTile) {
    SolidFloor();
    map.Fill(3, 6, 5, 6, kOneWay);  // ledge top at y 192, x 96..191
    map.Fill(5, 7, 9, 7, kOneWay);  // lower floor top at y 224
    map.Install();
    SpawnPlayer(170, 192);
    Frames(3);
    ASSERT_EQ(Px(player->y), 192);
    std::vector<std::int32_t> ys;
    for (int i = 0; i < 30 && ys.size() < 3; ++i) {
        const std::uint32_t y = player->y;
        Frame(kRight);
        if (player->y != y) {
            ys.push_back(Px(player->y));
            EXPECT_EQ(player->vy, 0);
            EXPECT_EQ(player->airState, 0);
        }
    }
    EXPECT_EQ(ys, (std::vector<std::int32_t>{214, 224}));
}

TEST_F(MovementTest, JumpingUpThroughAOneWayFloorLandsOnItsTop) {
    SolidFloor();
    map.Fill(5, 6, 8, 6, kOneWay);  // top at y 192
    map.Install();
    SpawnPlayer(200, kFloorY);
    Frames(2);
    for (int i = 0; i < 8; ++i) Frame(kA);  // 4 px a frame: the bottom row reaches 223
    EXPECT_EQ(Px(player->y), 192);
    EXPECT_EQ(player->airState, 0);
    EXPECT_EQ(player->vy, 0);
    Frames(5);
    EXPECT_EQ(Px(player->y), 192);
}

TEST_F(MovementTest, WallsStopTheRunAndACeilingStopsTheRise) {
    SolidFloor();
    map.Fill(12, 5, 12, 7, kWall);  // x 384..415
    map.Fill(4, 5, 5, 5, kWall);    // a ceiling at y 160..191 over x 128..191
    map.Install();
    SpawnPlayer(300, kFloorY);
    Frames(40, kRight);
    EXPECT_EQ(Px(player->x), 368);  // the right probe at x + 15 stays left of the wall
    EXPECT_EQ(player->vx, 0);
    Frames(2);
    player = FindObject(KIND_PLAYER);
    // Walk under the ceiling and jump.
    while (Px(player->x) > 160) Frame(kLeft);
    Frames(2);
    std::int32_t highest = Px(player->y);
    bool bumped = false;
    for (int i = 0; i < 30; ++i) {
        Frame(kA);
        highest = std::min(highest, Px(player->y));
        if (!bumped && player->airState == 2 && player->param0 < 9) {
            bumped = true;
            EXPECT_GE(player->vy, 0);
        }
    }
    EXPECT_TRUE(bumped);
    // Rising 4 px a frame from 256, the head test one frame ahead sees the ceiling at y 220
    // (head row 189) and pushes down a pixel: the head never enters the ceiling.
    EXPECT_EQ(highest, 221);
}

TEST_F(MovementTest, SwimStrokesEveryPressAndSteeringReversesSlowly) {
    g_UnderWater = 1;
    map = gamecore::FixtureMap(kWidth, 30);
    SpawnPlayer(300, 400);
    for (int stroke = 0; stroke < 3; ++stroke) {
        Frame(kA);
        EXPECT_EQ(player->vy, -448);
        EXPECT_EQ(player->airState, 2);
        Frame();
    }
    // Moving left at full swim speed, then steering right.
    player->vx = -408;
    std::vector<std::int16_t> steps;
    for (int i = 0; i < 80; ++i) {
        if (i % 10 == 0)
            Frame(Keys{.a = true, .right = true});  // keep afloat
        else
            Frame(kRight);
        steps.push_back(player->vx);
    }
    EXPECT_EQ(steps[0], -408 + 17);
    EXPECT_EQ(steps[23], 0);  // 24 steps of 17 from -408
    EXPECT_EQ(steps[24], 8);
    EXPECT_EQ(steps[74], 408);
    EXPECT_EQ(steps[79], 408);
    // Letting go drifts 8 per frame toward rest.
    Frame(kA);
    EXPECT_EQ(player->vx, 400);
    Frame();
    EXPECT_EQ(player->vx, 392);
    player->vx = 5;
    Frame();
    EXPECT_EQ(player->vx, 0);
}

TEST_F(MovementTest, UnderWaterTheGroundWalkIsHalfTheRunSpeed) {
    SolidFloor();
    g_UnderWater = 1;
    SpawnPlayer(200, kFloorY);
    Frames(3);
    const std::uint32_t x = player->x;
    Frame(kRight);
    EXPECT_EQ(player->vx, 272);
    EXPECT_EQ(player->x - x, 272u);
}

TEST_F(MovementTest, FallingOutOfTheViewStartsTheDeathWithTheMoveUndone) {
    struct Case {
        std::uint16_t stage;
        std::uint32_t line;
    };
    for (const Case c : {Case{1, 272}, Case{8, 220}}) {
        SCOPED_TRACE(c.stage);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 2;
        g_Stage = c.stage;
        map = gamecore::FixtureMap(kWidth, 20);
        SpawnPlayer(200, 20);
        std::uint32_t y = player->y;
        while (player->deathTimer == 0 && Px(y) < 1000) {
            y = player->y;
            Frame();
        }
        ASSERT_EQ(player->deathTimer, 300);
        EXPECT_EQ(player->y, y);  // this frame's move undone
        EXPECT_GT(Px(y) - g_ViewY, c.line);
        EXPECT_LE(Px(y) - 1 - g_ViewY, c.line + 6);  // it died on the first frame past the line
        EXPECT_EQ(player->hp, 0);
        EXPECT_EQ(player->vy, -1024);
        EXPECT_EQ(g_PlayerHp, 2);  // not written in the death frame
        map = gamecore::FixtureMap(kWidth, kHeight);
    }
}

TEST_F(MovementTest, TheViewEdgeClampsAndCrushesAgainstAWallOnlyWhenItPushes) {
    struct Case {
        const char* what;
        std::uint32_t cameraX;
        std::uint32_t startX;
        std::int16_t scrollDir;
        bool dies;
        std::int32_t clampedX;
    };
    // The clamped centre lies 16 px inside the view; the side probes 16 px left and 15 px right
    // of it reach the walls, the feet do not.
    const Case cases[] = {
        {"left edge, no scroll, wall on the right", 100, 110, 0, true, 0},
        {"left edge, view scrolling right", 100, 110, 1, true, 0},
        {"left edge, view scrolling left away", 100, 110, -1, false, 116},
        {"right edge, no scroll, wall on the left", 123, 433, 0, true, 0},
        {"right edge, view scrolling left", 123, 433, -1, true, 0},
        {"right edge, view scrolling right away", 123, 433, 1, false, 427},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 2;
        map = gamecore::FixtureMap(kWidth, kHeight);
        SolidFloor();
        map.Fill(4, 6, 4, 7, kWall);    // x 128..159: right of a player at 116 (probe x 131)
        map.Fill(12, 6, 12, 7, kWall);  // x 384..415: left of a player at 427 (probe x 411)
        map.Install();
        FixCamera(c.cameraX, 80);
        SpawnPlayer(c.startX, kFloorY);
        player->scrollDir = c.scrollDir;
        const std::uint32_t x = player->x;
        Frame();
        if (c.dies) {
            EXPECT_EQ(player->deathTimer, 300);
            EXPECT_EQ(player->hp, 0);
            EXPECT_EQ(player->x, x);  // the horizontal move undone
        } else {
            EXPECT_EQ(player->deathTimer, 0);
            EXPECT_EQ(Px(player->x), c.clampedX);
        }
    }
}

TEST_F(MovementTest, DuringAFadeNeitherTheDeathLineNorTheClampApplies) {
    SolidFloor();
    FixCamera(100, 80);
    SpawnPlayer(110, kFloorY);
    player->y = player->nextY = 500u * 256;  // far below the view
    g_FadeInLevel = 100;
    UpdatePlayer(player);
    EXPECT_EQ(player->deathTimer, 0);
    EXPECT_EQ(Px(player->nextX), 110);
    g_FadeInLevel = 0;
}

// A platform record that moves by its own speed each frame.
void MovePlatform(CObject* o) {
    o->nextX += static_cast<std::uint32_t>(static_cast<std::int32_t>(o->vx));
    o->nextY += static_cast<std::uint32_t>(static_cast<std::int32_t>(o->vy));
}

TEST_F(MovementTest, LandsOnAPlatformOnePixelInsideAndRidesItWithoutGravity) {
    CObject* platform = gamecore::SpawnScripted(300, 200);
    ASSERT_NE(platform, nullptr);
    platform->hitClass = HIT_PLATFORM;
    platform->hitHalfWidth = 32;
    platform->hitHeight = 16;
    platform->vx = 256;
    platform->state = 1;
    platform->update = MovePlatform;
    SpawnPlayer(300, 150);
    int frames = 0;
    while (player->contact == nullptr && frames++ < 60) Frame();
    ASSERT_EQ(player->contact, platform);
    EXPECT_EQ(player->y, platform->y - 15u * 256);
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t x = player->x;
        Frame();
        EXPECT_EQ(player->x - x, 256u);
        EXPECT_EQ(player->y, platform->y - 15u * 256);
        EXPECT_EQ(player->vy, 0);
        EXPECT_EQ(player->airState, 0);
    }
    // A jump leaves the platform.
    Frame(kA);
    EXPECT_EQ(player->contact, nullptr);
    EXPECT_EQ(player->vy, -1088);
}

TEST_F(MovementTest, APlatformFreedUnderThePlayerLetsGoWithoutMovingIt) {
    CObject* platform = gamecore::SpawnScripted(300, 200);
    platform->hitClass = HIT_PLATFORM;
    platform->hitHalfWidth = 32;
    platform->hitHeight = 16;
    platform->state = 1;
    SpawnPlayer(300, 150);
    for (int i = 0; i < 60 && player->contact == nullptr; ++i) Frame();
    ASSERT_EQ(player->contact, platform);
    Frames(3);
    const std::uint32_t x = player->x;
    const std::uint32_t y = player->y;
    FreeObject(platform);
    Frame();
    EXPECT_EQ(player->contact, nullptr);
    EXPECT_EQ(player->x, x);
    EXPECT_EQ(player->y, y);
    Frame();
    EXPECT_EQ(player->vy, 56);  // an ordinary fall from here
}

TEST_F(MovementTest, InTheEndingStageThePlayerIsInertButStillFound) {
    SolidFloor();
    g_EndingMode = 1;
    SpawnPlayer(200, kFloorY);
    EXPECT_EQ(FindObject(KIND_PLAYER), player);
    EXPECT_EQ(player->state, 0);
    EXPECT_EQ(player->update, UpdateNone);
    EXPECT_EQ(player->draw, DrawNone);
    const std::uint32_t x = player->x;
    Frames(5, kRight);
    EXPECT_EQ(player->x, x);
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// The camera's own automatic scroll to the right pushes a standing player along, and into a
// wall ahead of it.
TEST_F(MovementTest, TheAutoScrollCrushesAPlayerPushedIntoAWall) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 2;
        map = gamecore::FixtureMap(kWidth, kHeight);
        map.Fill(0, 0, kWidth - 1, 7, MARK_SCROLL_RIGHT);
        SolidFloor();
        if (wall) map.Fill(6, 6, 6, 7, kWall);  // x 192..223
        map.Install();
        SpawnPlayer(150, kFloorY);
        int frames = 0;
        while (player->deathTimer == 0 && frames++ < 400) Frame();
        EXPECT_EQ(player->scrollDir, wall ? 0 : 1);  // the camera stops following the dead
        if (wall) {
            EXPECT_EQ(player->deathTimer, 300);
            // Held at 177 its right probe at x + 15 meets the wall; the push is undone.
            EXPECT_EQ(Px(player->x), 176);
            EXPECT_GT(frames, 300);
        } else {
            EXPECT_EQ(player->deathTimer, 0);
            // Held at the view's edge, which the camera moves after the player's update.
            const std::int32_t edge = static_cast<std::int32_t>(g_CameraX) + 16;
            EXPECT_GE(Px(player->x), edge - 1);
            EXPECT_LE(Px(player->x), edge);
            EXPECT_GT(edge, 200);
        }
    }
}

}  // namespace
}  // namespace playertest
