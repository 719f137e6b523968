// The player's poses and frames, the blink, the mirrored sprite on the picture, and the walk
// to the fallen boss at the end of the game.
#include <vector>

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/player.h"
#include "game/state.h"
#include "player_fixture.h"

namespace playertest {
namespace {

// Each 32 x 32 cell of the sheet is a flat colour naming the cell; its right half is a shade
// apart from its left half, so a mirrored draw shows.
std::uint32_t SheetColor(int x, int y) {
    if (x == 0 && y == 0) return 0xFF00FF;  // the colour key
    const std::uint32_t blue = (x % 32) < 16 ? 0x40 : 0xC0;
    return 0xFF000000u | static_cast<std::uint32_t>((x / 32) * 12 + 10) << 16 |
           static_cast<std::uint32_t>((y / 32) * 12 + 10) << 8 | blue;
}

class DrawTest : public PlayerTest {
protected:
    void LoadSheet() {
        screen->WriteBitmap("unit/u_unit01.bmp", 512, 512, SheetColor);
        ASSERT_EQ(g_Graphics.CreateTexture(TEX_UNITS, "./unit/u_unit01.bmp", COLORKEY_TOPLEFT), 0);
    }
    // A record set up as the player after its first draw, with the given state.
    CObject Posed(std::uint16_t death, std::uint16_t change, std::uint16_t delay, std::uint16_t air,
                  std::int16_t vx, std::uint16_t dir) {
        CObject o{};
        o.kind = KIND_PLAYER;
        o.spriteReady = 1;
        o.spriteWidth = o.spriteHeight = 32;
        o.deathTimer = death;
        o.weaponSwitchTimer = change;
        o.param5 = delay;
        o.airState = air;
        o.vx = vx;
        o.throwDir = dir;
        o.screenX = 100;
        o.screenY = 100;
        return o;
    }
};

TEST_F(DrawTest, PosesFollowTheirPriorityAndPickTheirFrames) {
    struct Case {
        const char* what;
        std::uint16_t death, change, delay, air;
        std::int16_t vx;
        std::uint16_t dir;
        std::uint16_t pose, srcX, srcY;
    };
    const Case cases[] = {
        {"dying beats everything", 10, 5, 5, 2, 544, 1, 7, 288, 0},
        {"weapon change", 0, 5, 5, 2, 544, 0, 2, 160, 0},
        {"throw in the air, up", 0, 0, 5, 2, 544, 1, 6, 224, 32},
        {"throw in the air, forward", 0, 0, 5, 2, 0, 0, 6, 256, 0},
        {"throw in the air, down", 0, 0, 5, 1, 0, 2, 6, 256, 32},
        {"throw while running", 0, 0, 5, 0, -544, 0, 5, 96, 32},
        {"throw while running, up", 0, 0, 5, 0, 544, 1, 5, 192, 32},
        {"throw standing", 0, 0, 5, 0, 0, 0, 4, 224, 0},
        {"throw standing, up", 0, 0, 5, 0, 0, 1, 4, 128, 32},
        {"in the air", 0, 0, 0, 2, 544, 0, 3, 128, 0},
        {"standing", 0, 0, 0, 0, 0, 0, 0, 32, 0},
        {"running", 0, 0, 0, 0, 544, 0, 1, 96, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CObject o = Posed(c.death, c.change, c.delay, c.air, c.vx, c.dir);
        DrawPlayer(&o);
        EXPECT_EQ(o.pose, c.pose);
        EXPECT_EQ(o.srcX, c.srcX);
        EXPECT_EQ(o.srcY, c.srcY);
        EXPECT_EQ(o.animCounter, 1);  // advanced in play
    }
}

TEST_F(DrawTest, RunningCyclesTenFramesEachAndRestartsAtEveryNewRun) {
    SolidFloor();
    SpawnPlayer(100, kFloorY);
    EXPECT_EQ(player->srcX, 32);  // the first draw shows the standing frame
    Frames(2);
    std::vector<std::uint16_t> xs;
    for (int i = 0; i < 45; ++i) {
        Frame(kRight);
        xs.push_back(player->srcX);
    }
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        static constexpr std::uint16_t kCycle[] = {96, 32, 64, 32};
        EXPECT_EQ(xs[i], kCycle[(i / 10) % 4]);
    }
    Frame();
    EXPECT_EQ(player->srcX, 32);
    Frame(kRight);
    EXPECT_EQ(player->srcX, 96);  // restarted
}

TEST_F(DrawTest, AStarThrownWhileRunningKeepsTheRunningPhase) {
    SolidFloor();
    SpawnPlayer(100, kFloorY);
    Frames(2);
    Frames(15, kRight);  // into the second step of the cycle
    const std::uint16_t counter = player->animCounter;
    Frame(Keys{.b = true, .right = true});
    EXPECT_EQ(player->pose, 5);
    EXPECT_EQ(player->animCounter, counter + 1);
    EXPECT_EQ(player->srcX, 224);  // the throwing variant of the step at (32, 0)
    EXPECT_EQ(player->srcY, 0);
}

TEST_F(DrawTest, TheAnimationStandsStillInPauseAndDuringAFade) {
    SolidFloor();
    SpawnPlayer(100, kFloorY);
    Frames(5, kRight);
    const std::uint16_t counter = player->animCounter;
    g_GameState = GAME_PAUSE;
    screen->Draw([] { DrawObjects(); });
    EXPECT_EQ(player->animCounter, counter);
    g_GameState = GAME_PLAY;
    g_FadeInLevel = 50;
    screen->Draw([] { DrawObjects(); });
    EXPECT_EQ(player->animCounter, counter);
    g_FadeInLevel = 0;
    screen->Draw([] { DrawObjects(); });
    EXPECT_EQ(player->animCounter, counter + 1);
}

TEST_F(DrawTest, TheSpriteIsMirroredFacingLeftAndBlinksWhileInvincible) {
    LoadSheet();
    SolidFloor();
    FixCamera(0, 80);
    SpawnPlayer(100, kFloorY);
    Frames(2);
    // The standing frame (32, 0) lands at screen (84..115, 144..175).
    auto drawn = [this] { return screen->Draw([] { DrawObjects(); }); };
    gamecore::Picture picture = drawn();
    EXPECT_EQ(picture.At(88, 160), SheetColor(36, 16));
    EXPECT_EQ(picture.At(110, 160), SheetColor(60, 16));
    player->facing = 1;
    picture = drawn();
    EXPECT_EQ(picture.At(88, 160), SheetColor(60, 16));
    EXPECT_EQ(picture.At(110, 160), SheetColor(36, 16));
    const std::uint32_t background = 0xFF406080;
    for (std::uint16_t timer = 1; timer <= 16; ++timer) {
        SCOPED_TRACE(timer);
        player->invincibleTimer = timer;
        picture = drawn();
        const bool hidden = (timer & 4) != 0;
        EXPECT_EQ(picture.At(100, 160) == background, hidden);
    }
    // The death fall is always drawn, with the dying frame.
    player->invincibleTimer = 4;
    player->deathTimer = 100;
    player->facing = 0;
    picture = drawn();
    EXPECT_EQ(picture.At(100, 160), SheetColor(288 + 16, 16));
}

TEST_F(DrawTest, TheEndingWalkStopsBesideTheBossFacingIt) {
    struct Case {
        std::int32_t boss, start;
        std::int32_t nearest, farthest;
        std::uint16_t facing;
    };
    // The boss's screen x; the player ends 45..48 px from it on the centre's side.
    const Case cases[] = {{200, 100, 152, 155, 0},
                          {200, 190, 152, 155, 0},
                          {60, 250, 105, 108, 1},
                          {60, 20, 105, 108, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boss << " " << c.start);
        gamecore::ResetGameGlobals();
        g_GameState = GAME_PLAY;
        g_PlayerMaxHp = 2;
        map = gamecore::FixtureMap(kWidth, kHeight);
        SolidFloor();
        FixCamera(0, 80);
        CObject* boss = gamecore::SpawnScripted(static_cast<std::uint32_t>(c.boss), kFloorY);
        boss->layer = LAYER_ENEMY;
        SpawnPlayer(static_cast<std::uint32_t>(c.start), kFloorY);
        Frames(2);
        player->link = boss;
        player->update = UpdatePlayerEnding;
        player->draw = DrawPlayerEnding;
        for (int i = 0; i < 120; ++i) Frame();
        EXPECT_GE(player->screenX, c.nearest);
        EXPECT_LE(player->screenX, c.farthest);
        EXPECT_EQ(player->vx, 0);
        EXPECT_EQ(player->facing, c.facing);
        EXPECT_EQ(player->srcX, 32);
    }
}

TEST_F(DrawTest, TheEndingWalkWithoutABossStandsStill) {
    SolidFloor();
    SpawnPlayer(100, kFloorY);
    Frames(2);
    CObject* boss = gamecore::SpawnScripted(200, kFloorY);
    player->link = boss;
    player->update = UpdatePlayerEnding;
    player->draw = DrawPlayerEnding;
    FreeObject(boss);
    const std::uint32_t x = player->x;
    Frames(5);
    EXPECT_EQ(player->x, x);
    player->link = nullptr;
    Frames(5);
    EXPECT_EQ(player->x, x);
}

}  // namespace
}  // namespace playertest
