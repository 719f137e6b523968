// The game scene stepped frame by frame through the program's own frame on the headless host:
// stage start, play, pause, the clear screens, the next stage and the way back to the title.
#include <unistd.h>

#include <functional>
#include <set>

#include "font_sheet.h"
#include "framework/app.h"
#include "game/game_scene.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/scenes.h"
#include "game/sound_ids.h"
#include "game/stage.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "screen_fixture.h"
#include "sound_probe.h"

namespace {

using gameflow::Blank;
using gameflow::kIconOrigin;
using gameflow::kTextOrigin;
using gameflow::ReadGlyphs;
using platform::testing::SetKey;

// The stand-in for the goal: a record of an unused kind whose update the test scripts.
int g_ScriptedUpdates = 0;
std::function<void()> g_OnUpdate;

void ScriptedUpdate(CObject*) {
    ++g_ScriptedUpdates;
    if (g_OnUpdate) g_OnUpdate();
}

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        gamecore::ResetGameGlobals();
        ASSERT_TRUE(screen.Ready());
        ASSERT_TRUE(gameflow::LoadFontSheet(screen));
        stage.SetTile(0, 7, 256);
        stage.AddObject(KIND_UNUSED200, 6, 3);
        for (std::uint16_t s = 1; s <= STAGE_COUNT; ++s) SetStageSource(s, &stage.Data());
        ClearSplitLog();
        g_ScriptedUpdates = 0;
        g_OnUpdate = nullptr;
        g_Scene = SCENE_GAME;
        g_GameState = GAME_STAGE_START;
        g_PlayerMaxHp = START_MAX_HP;
    }
    void TearDown() override {
        platform::testing::ReleaseAllKeys();
        g_OnUpdate = nullptr;
        ClearSplitLog();
        gamecore::ResetGameGlobals();
    }

    int Frame() { return g_App.Frame(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // One frame with the key going down on it, then the key released.
    void Press(int scanCode) {
        SetKey(scanCode, true);
        Frame();
        SetKey(scanCode, false);
    }
    // Starts the stage and hands its scripted record to the test.
    void StartStage(std::uint16_t number) {
        g_Stage = number;
        g_GameState = GAME_STAGE_START;
        Frame();
        CObject* scripted = FindObject(KIND_UNUSED200);
        ASSERT_NE(scripted, nullptr);
        scripted->update = ScriptedUpdate;
    }
    // Frames until the state changes, at most `limit`; returns how many ran.
    int FramesWhile(std::uint16_t state, int limit) {
        int frames = 0;
        while (g_GameState == state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    gamecore::Picture Picture() const {
        return gamecore::Picture(platform::testing::LastFrame(),
                                 platform::testing::LastFrameWidth());
    }
    static bool Uniform(const gamecore::Picture& picture) {
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (picture.At(x, y) != picture.At(0, 0)) return false;
        return true;
    }

    gamecore::Screen screen;
    gamecore::FixtureStage stage{12, 8};
};

TEST_F(GameSceneTest, AStageStartsAndPlaysInTheSameFrame) {
    g_Stage = 0;
    g_PlayerMaxHp = 4;
    g_PlayerHp = 1;
    g_BossMaxHp = 30;
    g_BossHp = 30;
    g_KnifeCount = g_StarCount = g_CaltropCount = 2;
    g_CameraX = g_CameraY = 500;
    SetDarkness(1);
    EnterWater();
    g_RunTime = 0;
    Frame();
    EXPECT_EQ(g_GameState, GAME_PLAY);
    EXPECT_EQ(g_Stage, 1);  // stage 0 is taken as 1
    EXPECT_EQ(g_PlayerHp, 4);
    EXPECT_EQ(g_BossMaxHp, 0);
    EXPECT_EQ(g_BossHp, -1);
    EXPECT_EQ(g_KnifeCount + g_StarCount + g_CaltropCount, 0);
    EXPECT_EQ(g_Darkness, 0);
    EXPECT_EQ(g_UnderWater, 0);
    EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_STAGE));
    EXPECT_EQ(g_StageFrame, 0u);
    EXPECT_EQ(g_RunTime, 0u);
    // Its records initialised in the start frame, and the status display is drawn there.
    EXPECT_NE(FindObject(KIND_UNUSED200), nullptr);
    EXPECT_EQ(ReadGlyphs(Picture(), 0, 16, 4, kIconOrigin), "::::");

    CObject* scripted = FindObject(KIND_UNUSED200);
    scripted->update = ScriptedUpdate;
    Frames(5);
    EXPECT_EQ(g_GameState, GAME_PLAY);
    EXPECT_EQ(g_RunTime, 5u);
    EXPECT_EQ(g_StageFrame, 5u);
    EXPECT_EQ(g_ScriptedUpdates, 5);
    // The banner shows from the stage's second frame.
    EXPECT_EQ(ReadGlyphs(Picture(), 72, 112, 10, kTextOrigin), " STAGE  1 ");
}

TEST_F(GameSceneTest, SpaceOrEnterPausesAndResumesWithTheMusicThatWasLooping) {
    gamecore::SoundProbe sound(screen.Folder(), {SE_DECIDE, BGM_SEMIBOSS});
    ASSERT_TRUE(sound.Ready());
    StartStage(1);
    Frames(3);
    PlayBgm(BGM_SEMIBOSS);  // a boss fight began
    EXPECT_EQ(sound.Heard(), BGM_SEMIBOSS);
    PlayBgm(BGM_SEMIBOSS);

    Press(DIK_SPACE);
    EXPECT_EQ(g_GameState, GAME_PAUSE);
    EXPECT_EQ(sound.Heard(), SE_DECIDE);  // the music stopped, the decide sound plays
    const std::uint32_t runTime = g_RunTime;
    const std::uint32_t stageFrame = g_StageFrame;
    const int updates = g_ScriptedUpdates;
    Frames(40);
    EXPECT_EQ(sound.Heard(), -1);
    EXPECT_EQ(g_GameState, GAME_PAUSE);
    EXPECT_EQ(g_RunTime, runTime);
    EXPECT_EQ(g_StageFrame, stageFrame);
    EXPECT_EQ(g_ScriptedUpdates, updates);

    Press(DIK_RETURN);
    EXPECT_EQ(g_GameState, GAME_PLAY);
    EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_SEMIBOSS));
    StopSound(SE_DECIDE);
    EXPECT_EQ(sound.Heard(), BGM_SEMIBOSS);
    Frame();  // the resuming frame itself still stands still
    EXPECT_EQ(g_RunTime, runTime + 1);
    EXPECT_EQ(g_ScriptedUpdates, updates + 1);

    // Held down, the key pauses on its first frame only.
    SetKey(DIK_RETURN, true);
    Frame();
    EXPECT_EQ(g_GameState, GAME_PAUSE);
    Frames(3);
    EXPECT_EQ(g_GameState, GAME_PAUSE);
    SetKey(DIK_RETURN, false);
    Frame();
    Press(DIK_SPACE);
    EXPECT_EQ(g_GameState, GAME_PLAY);
}

TEST_F(GameSceneTest, ThePauseShowsTheWorldAndBlinksPause) {
    StartStage(1);
    Frames(200);  // past the banner
    while (g_FrameCount % 60 != 59) Frame();
    Press(DIK_SPACE);  // this frame ends with the count a multiple of 60
    ASSERT_EQ(g_GameState, GAME_PAUSE);
    Frame();
    EXPECT_EQ(ReadGlyphs(Picture(), 120, 88, 5, kTextOrigin), "PAUSE");
    Frames(30);
    EXPECT_TRUE(Blank(Picture(), 120, 88, 80, 16));
}

TEST_F(GameSceneTest, NoPauseDuringAFadeInTheEndingOrOnTheFrameTheGoalIsTouched) {
    StartStage(1);
    Frame();
    StartFade(30);
    Press(DIK_SPACE);
    EXPECT_EQ(g_GameState, GAME_PLAY);
    while (g_FadeOutLevel != 0 || g_FadeInLevel != 0) Frame();
    StartFadeIn(30);  // as a stage start after a death has it
    Press(DIK_RETURN);
    EXPECT_EQ(g_GameState, GAME_PLAY);
    while (g_FadeInLevel != 0) Frame();
    Press(DIK_SPACE);
    EXPECT_EQ(g_GameState, GAME_PAUSE);
    Frame();  // the key is seen up between two presses
    Press(DIK_SPACE);
    ASSERT_EQ(g_GameState, GAME_PLAY);

    g_EndingMode = 1;
    Press(DIK_RETURN);
    EXPECT_EQ(g_GameState, GAME_PLAY);
    g_EndingMode = 0;

    g_OnUpdate = [] { SetStageClear(); };
    Press(DIK_SPACE);
    EXPECT_EQ(g_GameState, GAME_STAGE_CLEAR);
}

TEST_F(GameSceneTest, AClearedStageWaits180FramesFadesAndStartsTheNext) {
    StartStage(3);
    Frames(10);
    g_PlayerMaxHp = 5;
    g_CheckpointX = g_CheckpointY = 64 * 256;
    g_OnUpdate = [] { SetStageClear(); };
    Frame();
    g_OnUpdate = nullptr;
    ASSERT_EQ(g_GameState, GAME_STAGE_CLEAR);
    const int updates = g_ScriptedUpdates;
    const std::uint32_t runTime = g_RunTime;

    Frames(180);
    EXPECT_EQ(g_GameState, GAME_STAGE_CLEAR);
    EXPECT_EQ(g_FadeOutLevel, 0);
    EXPECT_EQ(ReadGlyphs(Picture(), 72, 112, 11, kTextOrigin), "STAGE CLEAR");
    EXPECT_EQ(g_ScriptedUpdates, updates);  // the world is frozen
    EXPECT_EQ(g_RunTime, runTime);
    Press(DIK_SPACE);  // the wait is over: the fade starts; no pause here
    EXPECT_NE(g_FadeOutLevel, 0);
    const int fading = FramesWhile(GAME_STAGE_CLEAR, 100);
    EXPECT_LT(fading, 100);
    EXPECT_EQ(g_GameState, GAME_NEXT_STAGE);
    EXPECT_EQ(g_FadeOutLevel, 0);

    Frame();  // the next-stage frame draws nothing but the fade
    EXPECT_TRUE(Uniform(Picture()));
    EXPECT_EQ(g_GameState, GAME_STAGE_START);
    EXPECT_EQ(g_Stage, 4);
    EXPECT_EQ(g_PlayerMaxHp, START_MAX_HP);
    EXPECT_EQ(g_CheckpointX, 0u);
    EXPECT_EQ(g_CheckpointY, 0u);
    Frame();
    EXPECT_EQ(g_GameState, GAME_PLAY);
    EXPECT_EQ(g_PlayerHp, START_MAX_HP);
    EXPECT_NE(g_FadeInLevel, 0);  // the fade's second half brings the stage in
}

TEST_F(GameSceneTest, TheAllClearTextsAppearAtTheirWaits) {
    g_Lives = 3;
    StartStage(10);
    Frames(2);
    g_OnUpdate = [] { SetAllClear(); };
    Frame();
    g_OnUpdate = nullptr;
    ASSERT_EQ(g_GameState, GAME_ALL_CLEAR);
    // The display is not drawn here: no lives.
    Frame();  // wait 0
    EXPECT_TRUE(Blank(Picture(), 0, 0, 320, 240));
    Frames(60);  // wait 60
    EXPECT_TRUE(Blank(Picture(), 0, 0, 320, 240));
    Frame();  // wait 61
    EXPECT_EQ(ReadGlyphs(Picture(), 32, 37, 16, kTextOrigin), "CONGRATURATIONS!");
    EXPECT_TRUE(Blank(Picture(), 0, 92, 320, 16));
    Frames(59);  // wait 120
    EXPECT_TRUE(Blank(Picture(), 0, 92, 320, 16));
    Frame();  // wait 121
    EXPECT_EQ(ReadGlyphs(Picture(), 32, 37, 16, kTextOrigin), "CONGRATURATIONS!");
    EXPECT_EQ(ReadGlyphs(Picture(), 8, 92, 19, kTextOrigin), "ALL STAGE CLEARED!!");
    EXPECT_TRUE(Blank(Picture(), 0, 0, 320, 32));
    Frames(238);  // wait 359
    EXPECT_EQ(g_FadeOutLevel, 0);
    Frame();  // wait 360
    EXPECT_NE(g_FadeOutLevel, 0);
    EXPECT_LT(FramesWhile(GAME_ALL_CLEAR, 100), 100);
    EXPECT_EQ(g_GameState, GAME_NEXT_STAGE);

    // After stage 10 comes the ending stage, played in ending mode.
    Frames(2);
    EXPECT_EQ(g_Stage, 11);
    EXPECT_EQ(g_GameState, GAME_ENDING);
    const std::uint32_t runTime = g_RunTime;
    Press(DIK_SPACE);
    EXPECT_EQ(g_GameState, GAME_ENDING);  // no pause
    EXPECT_EQ(g_RunTime, runTime + 1);
    Frames(200);  // past the banner frames: nothing of the display
    EXPECT_TRUE(Blank(Picture(), 0, 0, 320, 240));
    EXPECT_EQ(g_StageFrame, 201u);
}

TEST_F(GameSceneTest, TheEndingAndTheExtraStageLeadToTheTitle) {
    for (std::uint16_t last : {11, 12}) {
        SCOPED_TRACE(testing::Message() << "stage " << last);
        g_Scene = SCENE_GAME;
        g_Record.header[1] = 9;
        ClearSplitLog();
        g_RunTime = 1000;
        StartStage(last);
        g_GameState = GAME_PLAY;  // the ending stage plays on as in play here
        Frames(50);
        g_OnUpdate = [] { SetStageClear(); };
        Frame();
        g_OnUpdate = nullptr;
        EXPECT_LT(FramesWhile(GAME_STAGE_CLEAR, 300), 300);
        Frame();
        EXPECT_EQ(g_GameState, GAME_TO_TITLE);
        EXPECT_NE(g_FadeOutLevel, 0);
        int frames = 0;
        while (g_Scene == SCENE_GAME && frames < 100) {
            Frame();
            EXPECT_TRUE(Uniform(Picture()));
            ++frames;
        }
        EXPECT_EQ(g_Scene, SCENE_TITLE);
        EXPECT_EQ(g_Record.header[1], 10);  // the finished game counts
        EXPECT_EQ(g_Stage, 1);
        EXPECT_EQ(g_GameState, GAME_STAGE_START);
    }
}

TEST_F(GameSceneTest, TheExtraStageLogsItsEndAndARetryLogsItsStartAgain) {
    // Stage 12 cleared: its split runs from its first start to the end mark 13.
    g_RunTime = 500;
    StartStage(12);
    Frames(40);
    g_GameState = GAME_STAGE_START;  // a lost life restarts the stage
    Frame();
    FindObject(KIND_UNUSED200)->update = ScriptedUpdate;
    Frames(60);
    g_OnUpdate = [] { SetStageClear(); };
    Frame();
    g_OnUpdate = nullptr;
    const std::uint32_t cleared = g_RunTime;
    FramesWhile(GAME_STAGE_CLEAR, 300);
    Frame();
    EXPECT_EQ(GetSplitTime(12), cleared - 500);

    // Every retry is logged: a run of many retries fills the log, whose last entry then
    // takes every further split, so the stage after a full log has no split of its own.
    ResetToTitle();
    g_Scene = SCENE_GAME;
    g_RunTime = 0;
    StartStage(1);
    for (int retry = 0; retry < 60; ++retry) {
        Frame();
        g_GameState = GAME_STAGE_START;
        Frame();
    }
    FindObject(KIND_UNUSED200)->update = ScriptedUpdate;
    for (std::uint16_t next : {2, 3}) {
        g_OnUpdate = [] { SetStageClear(); };
        Frame();
        g_OnUpdate = nullptr;
        FramesWhile(GAME_STAGE_CLEAR, 300);
        Frames(2);
        ASSERT_EQ(g_Stage, next);
        FindObject(KIND_UNUSED200)->update = ScriptedUpdate;
    }
    EXPECT_EQ(GetSplitTime(2), 0u);
    EXPECT_EQ(GetSplitTime(1), 0u);
}

}  // namespace
