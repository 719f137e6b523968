/*
 * Runs the game scene for tests by calling the application's own frame function while scripted
 * keys and a fixture stage stand in for input and level data. SetUp resets the globals and lays
 * the floor; a test then adds its objects and calls StartStage, which must come before anything
 * that uses the player pointer. Every helper that passes time goes through Frame, so game state,
 * fades and the picture advance together.
 */
#include "doors_fixture.h"

#include "framework/app.h"
#include "framework/graphics.h"
#include "game/checkpoint.h"
#include "game/hooks.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/player.h"
#include "game/overlays.h"
#include "game/stage.h"
#include "game/state.h"
#include "platform/directinput8.h"
#include "platform/testing.h"

namespace doorstest {

std::uint32_t CellColor(int x, int y) {
    if (x == 0 && y == 0) return 0xFF00FF;
    // Each cell is worth 14 steps of red across and green down, from 20 to 230. Texel (136, 216)
    // is in cell (4, 6) and gets red 76 and green 104.
    return 0xFF000000u | static_cast<std::uint32_t>((x / 32) * 14 + 20) << 16 |
           static_cast<std::uint32_t>((y / 32) * 14 + 20) << 8 | 0x80;
}

void LoadCellSheet(gamecore::Screen& screen) {
    screen.WriteBitmap("unit/u_unit01.bmp", 512, 512, CellColor);
    ASSERT_EQ(g_Graphics.CreateTexture(TEX_UNITS, "./unit/u_unit01.bmp", COLORKEY_TOPLEFT), 0);
}

void SceneTest::SetUp() {
    ASSERT_TRUE(screen.Ready());
    gamecore::ResetGameGlobals();
    ResetCheckpoint();
    platform::testing::ReleaseAllKeys();
    g_KeyType = KEYTYPE_ZX;
    for (std::uint32_t col = 0; col < kWidth; ++col) {
        stage.SetTile(col, 8, 256);
        stage.SetTile(col, 9, 256);
    }
    g_Scene = SCENE_GAME;
    g_PlayerMaxHp = START_MAX_HP;
}

void SceneTest::TearDown() {
    platform::testing::ReleaseAllKeys();
    ResetCheckpoint();
    gamecore::ResetGameGlobals();
}

void SceneTest::StartStage() {
    // Stages 1 and 2 share the same data, so clearing the first leads into a known layout.
    for (std::uint16_t s = 1; s <= 2; ++s) SetStageSource(s, &stage.Data());
    g_Stage = 1;
    g_GameState = GAME_STAGE_START;
    Frame();
    player = FindObject(KIND_PLAYER);
    ASSERT_NE(player, nullptr);
    // Runs at least 10 frames even if the player already counts as grounded, and at most 60 while
    // it falls.
    for (int i = 0; i < 60 && (i < 10 || player->airState != 0); ++i) Frame();
    ASSERT_EQ(player->airState, 0);
}

void SceneTest::Frame() {
    g_App.Frame();
}

void SceneTest::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void SceneTest::Press(int scanCode) {
    Hold(scanCode, true);
    Frame();
    Hold(scanCode, false);
}

void SceneTest::Hold(int scanCode, bool down) {
    platform::testing::SetKey(scanCode, down);
}

int SceneTest::FramesUntilFadeEnds(int limit) {
    int frames = 0;
    while ((g_FadeOutLevel != 0 || g_FadeInLevel != 0) && frames < limit) {
        Frame();
        ++frames;
    }
    return frames;
}

void SceneTest::LoseLife() {
    StartPlayerDeath(player);
    int frames = 0;
    while (g_GameState == GAME_PLAY && frames < 400) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(g_GameState, GAME_STAGE_START);
    Frame();
    // The restart sets the objects up again, so the player is looked up anew.
    player = FindObject(KIND_PLAYER);
    ASSERT_NE(player, nullptr);
}

int SceneTest::CountKind(std::uint16_t kind) const {
    int n = 0;
    for (const CObject& o : g_Objects) n += o.kind == kind ? 1 : 0;
    return n;
}

gamecore::Picture SceneTest::Picture() const {
    return gamecore::Picture(platform::testing::LastFrame(), platform::testing::LastFrameWidth());
}

}  // namespace doorstest
