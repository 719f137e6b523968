/*
 * Checks how a stage is loaded, spawned and given its background, through the game's global
 * variables. SetStageSource names the data for a stage number, LoadStage reads it and resets
 * per-stage state, and SpawnStageObjects then fills the object pool from it, so the tests call
 * them in that order. The fixture resets the globals around each test and runs it in a temporary
 * folder.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"
#include "game/stage.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"
#include "support/files.h"

extern const StageData g_FixtureStages[1];

namespace {

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder = std::filesystem::current_path().string();
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);  // no assets: the loads fail quietly
        gamecore::ResetGameGlobals();
    }
    void TearDown() override {
        gamecore::ResetGameGlobals();
        // TearDown runs before the fixture's members are destroyed, so the process has left the
        // temporary folder by the time its object goes away.
        ASSERT_EQ(chdir(previousFolder.c_str()), 0);
    }
    testsupport::TempFolder folder;
    std::string previousFolder;
};

TEST_F(StageTest, LoadingReadsTheLevelDataAndLeavesTheCameraUnset) {
    SetStageSource(3, &g_FixtureStages[0]);
    // Stale values in the frame, camera and ending flag, so the checks below pass only if
    // LoadStage writes them.
    g_StageFrame = 99;
    g_CameraX = g_CameraY = 5;
    g_EndingMode = 1;
    LoadStage(3);
    EXPECT_EQ(g_Stage, 3);
    EXPECT_EQ(g_StageFrame, 0u);
    EXPECT_EQ(g_EndingMode, 0);
    EXPECT_EQ(g_MapWidth, 12);
    EXPECT_EQ(g_MapHeight, 10);
    EXPECT_EQ(g_Background, 3);
    EXPECT_EQ(g_PendingBackground, 3);
    EXPECT_EQ(g_CameraX, CAMERA_UNSET);
    EXPECT_EQ(g_CameraY, CAMERA_UNSET);
    EXPECT_EQ(g_CurrentBgm, static_cast<std::uint32_t>(BGM_STAGE));
    // The map reads through the tile tests: row 3 holds the one-way floor, row 6 the slopes.
    EXPECT_EQ(GetMapTile(5 * 32, 3 * 32), 224);
    EXPECT_EQ(GetMapTile(7 * 32, 6 * 32), 192);
    EXPECT_EQ(GetMapTile(8 * 32, 6 * 32), 193);
    EXPECT_EQ(GetMapTile(5 * 32, 8 * 32), 768);
    EXPECT_TRUE(IsSolidTile(0, 0));
    EXPECT_FALSE(IsSolidTile(40, 40));
}

TEST_F(StageTest, SpawningEmptiesThePoolAndPlacesTheListInSlotOrder) {
    SetStageSource(3, &g_FixtureStages[0]);
    // Twenty records are more than the three the stage lists, so leftovers would show in the slots
    // from 3 up if the pool were not emptied first.
    for (int i = 0; i < 20; ++i) SpawnObject(1, 1, KIND_UNUSED200);
    LoadStage(3);
    SpawnStageObjects();
    EXPECT_EQ(g_Objects[0].kind, KIND_PLAYER);
    // Positions are in 1/256 pixel and point to the bottom centre of a 32-pixel cell: column 2,
    // row 8 gives (80, 288), stored as 20480 and 73728. The origin fields below hold whole pixels,
    // (304, 160) for column 9, row 4.
    EXPECT_EQ(g_Objects[0].x, (2u * 32 + 16) * 256);
    EXPECT_EQ(g_Objects[0].y, (8u * 32 + 32) * 256);
    EXPECT_EQ(g_Objects[1].kind, KIND_WALKER);
    EXPECT_EQ(g_Objects[1].originX, 9 * 32 + 16);
    EXPECT_EQ(g_Objects[1].originY, 4 * 32 + 32);
    EXPECT_EQ(g_Objects[2].kind, KIND_BOX_HEART);
    for (int i = 3; i < OBJECT_COUNT; ++i) EXPECT_EQ(g_Objects[i].kind, KIND_NONE) << i;
}

TEST_F(StageTest, EndingModeFollowsTheLoadedStage) {
    for (std::uint16_t stage = 1; stage <= STAGE_COUNT; ++stage) {
        SCOPED_TRACE(stage);
        // Starts from the opposite of the expected value, so a load that left the flag alone would
        // fail for each stage.
        g_EndingMode = stage == 11 ? 0 : 1;
        LoadStage(stage);
        EXPECT_EQ(g_EndingMode, stage == 11 ? 1 : 0);
        EXPECT_EQ(g_MapWidth, g_StageTable[stage - 1].width);
        EXPECT_EQ(g_MapHeight, g_StageTable[stage - 1].height);
    }
}

TEST_F(StageTest, TheHighestStageOnlyRises) {
    g_Record.highestStage = 7;
    LoadStage(3);
    EXPECT_EQ(g_Record.highestStage, 7);
    LoadStage(9);
    EXPECT_EQ(g_Record.highestStage, 9);
    LoadStage(12);
    EXPECT_EQ(g_Record.highestStage, 12);
    LoadStage(1);
    EXPECT_EQ(g_Record.highestStage, 12);
}

TEST_F(StageTest, AStageNumberOutsideTheTableOnlyResetsTheFrameAndTheCamera) {
    LoadStage(4);
    const std::uint16_t* map = g_Map;
    // The numbers just below and just above the valid range 1..12, and the largest 16-bit value.
    for (std::uint16_t stage : {0, 13, 65535}) {
        SCOPED_TRACE(stage);
        g_StageFrame = 50;
        g_CameraX = g_CameraY = 10;
        LoadStage(stage);
        EXPECT_EQ(g_StageFrame, 0u);
        EXPECT_EQ(g_CameraX, CAMERA_UNSET);
        EXPECT_EQ(g_CameraY, CAMERA_UNSET);
        EXPECT_EQ(g_Stage, 4);
        EXPECT_EQ(g_Map, map);
        EXPECT_EQ(g_Record.highestStage, 4);
    }
}

TEST_F(StageTest, ABlockThatDoesNotHoldWhatItCountsLoadsAnEmptyStage) {
    gamecore::FixtureStage fixture(4, 4);
    fixture.AddObject(KIND_PLAYER, 1, 1);
    StageData broken = fixture.Data();
    broken.blockWords -= 1;  // the last object word is missing
    SetStageSource(2, &broken);
    LoadStage(2);
    SpawnStageObjects();
    EXPECT_EQ(g_Map, nullptr);
    EXPECT_EQ(g_MapWidth, 0);
    EXPECT_EQ(GetMapTile(0, 0), 0);
    EXPECT_EQ(FindObject(KIND_PLAYER), nullptr);
}

TEST_F(StageTest, BackgroundRequestsAndTheirApply) {
    LoadStage(2);
    // Two requests in one frame: the last one that differs from the shown background wins.
    RequestBackground(4);
    RequestBackground(7);
    // A request changes only the pending id; 2 stays shown until ApplyBackground.
    EXPECT_EQ(g_Background, 2);
    ApplyBackground();
    EXPECT_EQ(g_Background, 7);
    // A request for the shown background leaves a pending request standing.
    RequestBackground(5);
    RequestBackground(7);
    EXPECT_EQ(g_PendingBackground, 5);
    ApplyBackground();
    EXPECT_EQ(g_Background, 5);
    ApplyBackground();  // nothing pending
    EXPECT_EQ(g_Background, 5);
    // An id outside 1..12 only changes the id.
    RequestBackground(40);
    ApplyBackground();
    EXPECT_EQ(g_Background, 40);
}

}  // namespace
