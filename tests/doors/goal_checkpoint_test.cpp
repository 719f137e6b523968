// The goal that ends the stage, the checkpoint a lost life restarts at, and the lists of
// opened boxes that live beside it.
#include <vector>

#include "../gamecore/sound_probe.h"
#include "doors_fixture.h"
#include "game/checkpoint.h"
#include "game/game_scene.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/sound_ids.h"
#include "game/state.h"
#include "platform/directinput8.h"

namespace doorstest {
namespace {

using GoalTest = SceneTest;

TEST_F(GoalTest, UpHeldInTheGoalClearsTheStageOnceNoBossLivesEvenInTheAir) {
    stage.AddObject(KIND_PLAYER, 7, 2);
    stage.AddObject(KIND_GOAL, 7, 2);
    StartStage();
    gamecore::SoundProbe sound(screen.Folder(), {SE_GOAL});
    ASSERT_TRUE(sound.Ready());
    g_BossHp = 0;  // a boss with no hit points left is still standing
    // Up stays held for 20 frames in the goal, so it is the value 0 alone that keeps the stage
    // from being cleared; only -1, set below, stands for no boss.
    Hold(DIK_UP, true);
    Frames(20);
    EXPECT_EQ(g_GameState, GAME_PLAY);
    Hold(DIK_UP, false);
    g_BossHp = -1;
    Frame();
    // The result is dropped on purpose: this empties the probe, so that the next reading reports
    // only what sounds from here on.
    sound.Heard();
    Hold(DIK_X, true);  // jump, then hold up on the way through
    Frame();
    ASSERT_NE(player->airState, 0);
    Hold(DIK_UP, true);
    Frame();
    EXPECT_EQ(g_GameState, GAME_STAGE_CLEAR);
    EXPECT_NE(player->airState, 0);
    EXPECT_EQ(sound.Heard(), SE_GOAL);
    Frames(10);
    EXPECT_EQ(g_GameState, GAME_STAGE_CLEAR);
    // Up is still held in these ten frames, so a goal that fired again would be heard here.
    EXPECT_EQ(sound.Heard(), -1) << "cleared once";
}

TEST_F(GoalTest, ADyingPlayerFallingThroughTheGoalLosesALifeInstead) {
    stage.AddObject(KIND_PLAYER, 7, 2);
    stage.AddObject(KIND_GOAL, 7, 2);
    StartStage();
    const std::int16_t lives = g_Lives;
    Hold(DIK_UP, true);
    // LoseLife waits for the game to leave GAME_PLAY and then asserts a stage start. Had the goal
    // taken the held key during the fall, the state would be a stage clear and that assertion
    // would fail.
    LoseLife();
    EXPECT_EQ(g_Lives, lives - 1);
    Hold(DIK_UP, false);
}

TEST_F(GoalTest, ARetryStartsAtTheCheckpointUntilTheNextStage) {
    stage.AddObject(KIND_PLAYER, 7, 2);
    stage.AddObject(KIND_DOOR13, 7, 2);
    stage.AddObject(KIND_DOOR14, 7, 30);
    stage.AddObject(KIND_GOAL, 7, 33);
    StartStage();
    // The warp to the target door at column 30 is what sets the checkpoint for the rest of the
    // test.
    Press(DIK_UP);
    FramesUntilFadeEnds();
    ASSERT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(30)));
    // This box is never put into the pool; the lists know a box by its origin, so a bare record
    // with those two fields is enough.
    CObject box{};
    box.originX = 400;
    box.originY = 160;
    RememberLifeBox(&box);
    RememberContainerBox(&box);

    // A lost life must keep both the checkpoint and the opened boxes, whereas the stage change
    // further down must clear them.
    LoseLife();
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(30))) << "at the target door";
    EXPECT_EQ(PlayerY(), static_cast<std::int32_t>(RowY(7)));
    // And still there once the fade is over and play goes on.
    EXPECT_GT(FramesUntilFadeEnds(), 0);
    Frames(5);
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(30))) << "after the fade";
    EXPECT_EQ(PlayerY(), static_cast<std::int32_t>(RowY(7)));
    EXPECT_TRUE(IsLifeBoxOpened(&box));
    EXPECT_TRUE(IsContainerBoxOpened(&box));

    g_Weapon = WEAPON_CALTROP;
    SetStageClear();
    int frames = 0;
    // Waits through the clear and the start of stage 2, for 600 frames at most. That stage uses
    // the same fixture data, so without a checkpoint the player stands at column 2 again.
    while (g_GameState != GAME_PLAY && frames < 600) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(g_GameState, GAME_PLAY);
    EXPECT_EQ(g_Stage, 2);
    player = FindObject(KIND_PLAYER);
    EXPECT_EQ(PlayerX(), static_cast<std::int32_t>(ColX(2))) << "the list's own place";
    EXPECT_EQ(g_CheckpointX, 0u);
    EXPECT_FALSE(IsLifeBoxOpened(&box));
    EXPECT_FALSE(IsContainerBoxOpened(&box));
}

// Uses the list functions directly, without a scene, and so resets the checkpoint itself.
TEST(BoxListTest, TenBoxesOfEachListAreRememberedAndAnEleventhIsNot) {
    // The function and array pointers let one body test both lists, each time with the other as a
    // control that must stay at zero.
    struct List {
        const char* what;
        void (*remember)(const CObject*);
        bool (*opened)(const CObject*);
        const std::uint32_t* xs;
        const std::uint32_t* other;  // the other list stays empty
    };
    const List lists[] = {
        {"heart containers", RememberContainerBox, IsContainerBoxOpened, g_ContainerBoxX,
         g_LifeBoxX},
        {"extra lives", RememberLifeBox, IsLifeBoxOpened, g_LifeBoxX, g_ContainerBoxX},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.what);
        ResetCheckpoint();
        std::vector<CObject> boxes(REMEMBERED_BOX_COUNT + 1);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // The x values run 48, 80, 112 and so on, all different and none 0, the value of an
            // empty entry.
            boxes[i].originX = static_cast<std::uint16_t>(48 + 32 * i);
            boxes[i].originY = 96;
        }
        for (const CObject& box : boxes) list.remember(&box);
        list.remember(&boxes[0]);  // once more: nothing changes
        for (std::size_t i = 0; i < REMEMBERED_BOX_COUNT; ++i) {
            EXPECT_TRUE(list.opened(&boxes[i])) << i;
            EXPECT_EQ(list.xs[i], boxes[i].originX);
            EXPECT_EQ(list.other[i], 0u);
        }
        EXPECT_FALSE(list.opened(&boxes.back())) << "gives its pickup again after a lost life";
        // Keeps the x of a remembered box and changes only y, so a comparison by x alone would
        // wrongly find it.
        CObject sameX = boxes[3];
        sameX.originY = 128;
        EXPECT_FALSE(list.opened(&sameX)) << "both coordinates must match";
    }
    // Values other than the defaults are written first, so the checks below show that the reset
    // really changed them.
    g_CheckpointX = g_CheckpointY = 64;
    g_Weapon = WEAPON_KNIFE;
    ResetCheckpoint();
    EXPECT_EQ(g_CheckpointX, 0u);
    EXPECT_EQ(g_CheckpointY, 0u);
    EXPECT_EQ(g_Weapon, WEAPON_STAR);
    for (int i = 0; i < REMEMBERED_BOX_COUNT; ++i) {
        // The combined value is 0 only if all four entries are 0.
        EXPECT_EQ(g_ContainerBoxX[i] | g_ContainerBoxY[i] | g_LifeBoxX[i] | g_LifeBoxY[i], 0u);
    }
}

}  // namespace
}  // namespace doorstest
