/*
 * Drives the player one game frame at a time for the tests. SetUp resets the game's globals and
 * puts the scene into play, SpawnPlayer installs the map before it creates the object, and each
 * Frame feeds the buttons in ahead of the update, draws, and then advances the frame clock.
 * FixCamera switches later frames to a path where the camera stays put.
 */
#include "player_fixture.h"

#include "framework/hold_count.h"
#include "game/camera.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/state.h"

namespace playertest {

PlayerTest::PlayerTest() : screen(std::make_unique<gamecore::Screen>()) {}

void PlayerTest::SetUp() {
    ASSERT_TRUE(screen->Ready());
    gamecore::ResetGameGlobals();
    g_Input = GameInput{};
    g_Scene = SCENE_GAME;
    g_GameState = GAME_PLAY;
    g_Stage = 1;
    g_PlayerMaxHp = START_MAX_HP;
    map.Install();
}

void PlayerTest::TearDown() {
    gamecore::ResetGameGlobals();
}

CObject* PlayerTest::SpawnPlayer(std::uint32_t x, std::uint32_t y) {
    // Tiles a test changed after the last install are in force before the spawn and its first
    // frame.
    map.Install();
    player = SpawnObject(x, y, KIND_PLAYER);
    if (player != nullptr) Frame();
    return player;
}

void PlayerTest::Frame(const Keys& keys) {
    AdvanceHoldCount(g_Input.buttonA, keys.a);
    AdvanceHoldCount(g_Input.buttonB, keys.b);
    AdvanceHoldCount(g_Input.up, keys.up);
    AdvanceHoldCount(g_Input.down, keys.down);
    AdvanceHoldCount(g_Input.left, keys.left);
    AdvanceHoldCount(g_Input.right, keys.right);
    if (followCamera) {
        gamecore::StepPlayUpdate();
    } else {
        // The objects are updated and then committed here without the camera step, so the view has
        // to be copied from the camera by hand.
        UpdateObjects();
        CommitObjects();
        g_ViewX = g_CameraX;
        g_ViewY = g_CameraY;
    }
    // With keepPicture off, picture still holds whatever an earlier frame left in it.
    if (keepPicture)
        picture = screen->Draw(drawPass);
    else
        screen->Render(drawPass);
    ++g_FrameCount;
}

void PlayerTest::Frames(int count, const Keys& keys) {
    for (int i = 0; i < count; ++i) Frame(keys);
}

void PlayerTest::FixCamera(std::uint32_t x, std::uint32_t y) {
    followCamera = false;
    g_CameraX = g_ViewX = x;
    g_CameraY = g_ViewY = y;
}

void PlayerTest::SolidFloor() {
    map.Fill(0, 8, kWidth - 1, kHeight - 1, kWall);
    map.Install();
}

int PlayerTest::CountKind(std::uint16_t kind) const {
    int n = 0;
    for (const CObject& o : g_Objects) n += o.kind == kind ? 1 : 0;
    return n;
}

}  // namespace playertest
