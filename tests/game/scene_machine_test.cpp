/*
 * Runs the game one frame at a time and checks how the scene moves between reset, title, play and
 * setup, and what Escape does in them. Frame() returns 0 to go on and 1 to end the program. The
 * fixture starts in the reset scene with a frame count of 0, so a test reaches the title only
 * after one frame.
 */
#include <unistd.h>

#include "game/hooks.h"
#include "game/scenes.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "support/files.h"
#include "support/headless_game.h"

namespace {

using platform::testing::SetKey;

class SceneMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        ASSERT_TRUE(game.Ready());
        g_Scene = SCENE_RESET;
        g_FrameCount = 0;
    }
    testsupport::TempFolder folder;
    testsupport::HeadlessGame game;
};

TEST_F(SceneMachineTest, TheFirstFrameResetsAndTheTitleRunsFromTheSecond) {
    // These are set away from the values expected after the reset, so a variable that the reset
    // left alone would fail its check.
    g_Lives = 0;
    g_PlayerMaxHp = 5;
    g_Stage = 7;
    g_RunTime = 99;
    g_ClearTime = 98;
    g_GameState = GAME_PAUSE;
    g_TitleState = 3;
    g_SetupState = 4;
    g_FadeInLevel = 200;
    g_FadeOutLevel = 100;
    EXPECT_EQ(game.Frame(), 0);
    EXPECT_EQ(g_Scene, SCENE_TITLE);
    EXPECT_EQ(g_FrameCount, 1u);
    EXPECT_EQ(g_Lives, 2);
    EXPECT_EQ(g_PlayerMaxHp, START_MAX_HP);
    EXPECT_EQ(g_Stage, 1);
    EXPECT_EQ(g_RunTime, 0u);
    EXPECT_EQ(g_ClearTime, 0u);
    EXPECT_EQ(g_GameState, GAME_STAGE_START);
    EXPECT_EQ(g_TitleState, TITLE_INIT);
    EXPECT_EQ(g_SetupState, SETUP_INIT);
    EXPECT_EQ(g_FadeInLevel, 0);  // the reset cancels a running fade
    EXPECT_EQ(g_FadeOutLevel, 0);
}

TEST_F(SceneMachineTest, EscapeOnTheTitleEndsTheProgram) {
    game.Frame();
    ASSERT_EQ(g_Scene, SCENE_TITLE);
    SetKey(DIK_ESCAPE, true);
    EXPECT_EQ(game.Frame(), 1);
    EXPECT_EQ(g_FrameCount, 2u);  // counted before the Escape rule ends the program
    SetKey(DIK_ESCAPE, false);
}

TEST_F(SceneMachineTest, EscapeElsewhereGoesBackToTheTitleThroughAReset) {
    for (std::uint16_t scene : {SCENE_GAME, SCENE_SETUP}) {
        g_Scene = scene;
        g_PlayerMaxHp = 4;
        SetKey(DIK_ESCAPE, true);
        EXPECT_EQ(game.Frame(), 0);
        EXPECT_EQ(g_Scene, SCENE_RESET);
        // The maximum is already back on the frame of the key press, before the reset scene has
        // run.
        EXPECT_EQ(g_PlayerMaxHp, START_MAX_HP);
        // Held down, Escape acts on its first frame only: the reset runs, then the title.
        EXPECT_EQ(game.Frame(), 0);
        EXPECT_EQ(g_Scene, SCENE_TITLE);
        EXPECT_EQ(g_FrameCount, 1u);
        // A second press on the title would end the program with 1, so 0 here shows that a held
        // key is no new press.
        EXPECT_EQ(game.Frame(), 0);
        EXPECT_EQ(g_Scene, SCENE_TITLE);
        SetKey(DIK_ESCAPE, false);
        // This frame sees the key up; without it the next pass of the loop would find Escape still
        // held.
        game.Frame();
    }
}

TEST_F(SceneMachineTest, AnUnknownSceneDoesNothingButCountsFrames) {
    g_Scene = 3;
    EXPECT_EQ(game.Frame(), 0);
    EXPECT_EQ(g_Scene, 3);
    EXPECT_EQ(g_FrameCount, 1u);
}

}  // namespace
