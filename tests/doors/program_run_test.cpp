// The whole program on a small test stage with the generated assets: the player goes through
// a door, jumps onto a rail platform at the other side and rides it; the frames are written as
// PNG files for people to look at.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../gamecore/game_core_fixture.h"
#include "framework/key.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/platforms.h"
#include "game/overlays.h"
#include "game/stage.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "png_writer.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/headless_game.h"
#include "support/run_folder_test.h"

namespace {

namespace testing_api = platform::testing;

// Rebuilds the last frame as an RGB image and writes it out. The pixels lie row by row, so pixel
// (x, y) is at y * width + x. Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
// 0x00FF8040 becomes 255, 128, 64. The casts to eight bits drop whatever stands above each
// channel.
void WriteLook(const std::string& path) {
    const auto& pixels = testing_api::LastFrame();
    const int width = testing_api::LastFrameWidth(), height = testing_api::LastFrameHeight();
    assetgen::Image image(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            image.Set(x, y,
                      {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                       static_cast<std::uint8_t>(p)});
        }
    assetgen::WritePng(path, image);
}

// What the child saw, written to a report the test reads back.
struct Seen {
    // Positions are whole pixels. A value left at -1 was not recorded, and no position checked
    // below accepts -1.
    long long doorX = -1, arrivedX = -1, arrivedY = -1, checkpointX = -1;
    int darkFrames = 0;
    long long platformStartX = -1, platformEndX = -1, riderEndX = -1;
    int ridden = 0, platformState = -1;
};

// Frame numbers at which the hook acts, in rising order. The gap from kDoor to kJump has to hold
// the whole fade and the arrival, and the one from kJump to kRideEnd the jump plus more than 100
// ridden frames.
constexpr int kStart = 2;
constexpr int kDoor = 40;
constexpr int kJump = 130;
constexpr int kRideEnd = 330;
constexpr int kQuit = 334;

// Must match the names passed to WriteLook in the hook, since the test looks for each of these
// files afterwards.
const char* const kLooks[] = {"door.png", "dark.png", "arrived.png", "riding.png"};

using DoorProgramTest = testsupport::RunFolderTest;

// The hook plays the game by frame number inside the child and collects a Seen. The report file
// carries the values back to the test, which checks them once the child has ended.
TEST_F(DoorProgramTest, ThePlayerGoesThroughADoorAndRidesARailPlatform) {
    static gamecore::FixtureStage stage(40, 10);
    // Rows 8 and 9 are the floor. Its top is at 8 * 32 = 256, the y expected of the player on
    // arrival.
    for (std::uint32_t col = 0; col < 40; ++col) {
        stage.SetTile(col, 8, 256);
        stage.SetTile(col, 9, 256);
    }
    // The loop also fills columns 27 and 33, so the end pieces have to be set after it.
    for (std::uint32_t col = 27; col <= 33; ++col) stage.SetTile(col, 6, RAIL_HORIZONTAL);
    stage.SetTile(27, 6, RAIL_END_HORIZONTAL);
    stage.SetTile(33, 6, RAIL_END_HORIZONTAL);
    // AddObject takes the row before the column, the reverse of SetTile. Player and first door
    // share row 7, column 3, so pressing up works without walking there.
    stage.AddObject(KIND_PLAYER, 7, 3);
    stage.AddObject(KIND_DOOR11, 7, 3);
    stage.AddObject(KIND_DOOR12, 7, 24);
    stage.AddObject(KIND_RAIL_PLATFORM_M, 6, 27);
    const std::string folderPath = folder.Path();
    const std::string report = folder.File("report.txt");
    auto result = testsupport::RunProgram(
        folderPath,
        [&] {
            testing_api::Reset();
            testsupport::ResetKeyboardReader();
            testing_api::QueueMessageBoxAnswer(IDNO);
            SetStageSource(1, &stage.Data());
            testing_api::SetFrameHook([report, folderPath](int frame) {
                // Static because the hook is called afresh for each frame and the totals have to
                // last between calls.
                static Seen seen;
                static bool jumping = false;
                const CObject* player = FindObject(KIND_PLAYER);
                const CObject* platform = FindObject(KIND_RAIL_PLATFORM_M);
                // Stands before the null check below: the player and the platform come with the
                // stage that is started here.
                if (frame == kStart) {
                    g_KeyType = KEYTYPE_ZX;  // X jumps
                    g_Stage = 1;
                    g_GameState = GAME_STAGE_START;
                    g_Scene = SCENE_GAME;
                }
                // The steps below compare the frame number for equality, so one that falls on a
                // call without both objects is skipped, not made up later.
                if (player == nullptr || platform == nullptr) return;
                if (frame == kDoor) {
                    // Positions count 1/256 pixel; the shift gives whole pixels, as in 28672 >> 8
                    // = 112.
                    seen.doorX = player->x >> 8;
                    WriteLook(folderPath + "/door.png");
                    testing_api::SetKey(DIK_UP, true);
                }
                if (frame == kDoor + 1) testing_api::SetKey(DIK_UP, false);
                // The order of the conditions matters: the counter rises only on frames after
                // kDoor with the fade on, and the picture is taken on exactly the twentieth of
                // them.
                if (frame > kDoor && g_FadeOutLevel != 0 && ++seen.darkFrames == 20)
                    WriteLook(folderPath + "/dark.png");
                // The last frame before any key is pressed for the jump, so the platform's x is
                // still its waiting position.
                if (frame == kJump - 1) {
                    seen.arrivedX = player->x >> 8;
                    seen.arrivedY = player->y >> 8;
                    seen.checkpointX = g_CheckpointX >> 8;
                    seen.platformStartX = platform->x >> 8;
                    WriteLook(folderPath + "/arrived.png");
                }
                // Run right and jump; let go of right once above the platform.
                if (frame == kJump) {
                    testing_api::SetKey(DIK_RIGHT, true);
                    testing_api::SetKey(DIK_X, true);
                    jumping = true;
                }
                // With the platform waiting at x 880, right is released once the player reaches
                // 876. Clearing the flag makes this happen once per jump.
                if (jumping && (player->x >> 8) + 4 >= (platform->x >> 8)) {
                    testing_api::SetKey(DIK_RIGHT, false);
                    testing_api::SetKey(DIK_X, false);
                    jumping = false;
                }
                // Counts frames of contact, not landings. From frame 131 to kQuit that is at most
                // 204.
                if (frame > kJump && player->contact == platform) ++seen.ridden;
                if (frame == kRideEnd) {
                    seen.platformEndX = platform->x >> 8;
                    seen.riderEndX = player->x >> 8;
                    seen.platformState = platform->state;
                    WriteLook(folderPath + "/riding.png");
                }
                if (frame == kQuit) {
                    testing_api::SetKey(DIK_ESCAPE, true);
                    char text[512];
                    std::snprintf(text, sizeof text,
                                  "door %lld arrived %lld %lld checkpoint %lld dark %d\n"
                                  "platform %lld %lld rider %lld ridden %d state %d\n",
                                  seen.doorX, seen.arrivedX, seen.arrivedY, seen.checkpointX,
                                  seen.darkFrames, seen.platformStartX, seen.platformEndX,
                                  seen.riderEndX, seen.ridden, seen.platformState);
                    // The sscanf in the test reads this text back, so the order and wording of the
                    // fields must change in both places together.
                    testsupport::WriteFile(report, text);
                }
                // Escape leaves the game for the title; a second press there ends the program.
                if (frame == kQuit + 1) testing_api::SetKey(DIK_ESCAPE, false);
                // The key has been up since kQuit + 1, so this counts as a new press and not as
                // the first one still held.
                if (frame == kQuit + 4) testing_api::SetKey(DIK_ESCAPE, true);
            });
        },
        nullptr, 60);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    const std::string text = testsupport::ReadFile(report);
    ASSERT_FALSE(text.empty());
    long long door = 0, arrivedX = 0, arrivedY = 0, checkpoint = 0, startX = 0, endX = 0,
              riderX = 0;
    int dark = 0, ridden = 0, state = 0;
    // All ten fields must be read; a report cut short stops the test here instead of comparing
    // leftover zeros.
    ASSERT_EQ(std::sscanf(text.c_str(),
                          "door %lld arrived %lld %lld checkpoint %lld dark %d\n"
                          "platform %lld %lld rider %lld ridden %d state %d",
                          &door, &arrivedX, &arrivedY, &checkpoint, &dark, &startX, &endX, &riderX,
                          &ridden, &state),
              10)
        << text;
    // Door column 3 has its centre at 3 * 32 + 16 = 112; the other door, in column 24, at 784.
    EXPECT_EQ(door, 3 * 32 + 16) << text;
    EXPECT_EQ(arrivedX, 24 * 32 + 16) << text;
    EXPECT_EQ(arrivedY, 256) << text;
    EXPECT_EQ(checkpoint, 24 * 32 + 16) << text;
    EXPECT_GE(dark, 20) << text;              // the warp hides behind the fade
    EXPECT_EQ(startX, 27 * 32 + 16) << text;  // waiting until ridden
    EXPECT_GT(ridden, 100) << text;
    // State 2 is a platform that has been set going by a rider; it waits in state 1.
    EXPECT_EQ(state, 2) << text;
    EXPECT_NE(endX, startX) << text;
    EXPECT_LE(endX, 33 * 32 + 16) << text;  // between the end stops
    // One pixel below the middle of the left end piece: 879, where the start was 880.
    EXPECT_GE(endX, 27 * 32 + 15) << text;
    for (const char* name : kLooks) EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
    // Copies the pictures to the folder named by the variable. Nothing here creates that folder,
    // so it has to exist. Overwriting is needed for a second run into the same folder, as
    // copy_file otherwise fails on an existing file.
    if (const char* keep = std::getenv("CORVALT_KEEP_FRAMES")) {
        for (const char* name : kLooks)
            std::filesystem::copy_file(folder.File(name), std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
