// The whole program on a test stage with the generated assets: the player starts in the dark,
// lights it with a floor switch, starts the countdown on a timer switch and crosses a pit on
// the switch blocks before they vanish. The frames are kept as PNG files to look at.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../drawing/bmp_writer.h"
#include "../gamecore/game_core_fixture.h"
#include "framework/key.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/stage.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/headless_game.h"
#include "support/run_folder_test.h"

namespace {

namespace testing_api = platform::testing;

constexpr std::uint16_t kFloorRow = 8;
// Both columns belong to the pit. In pixels it runs from 13 * 32 = 416 up to, but not including,
// 17 * 32 = 544.
constexpr std::uint16_t kPitFirst = 13, kPitLast = 16;
constexpr std::uint32_t kPitLeft = kPitFirst * 32, kPitRight = (kPitLast + 1) * 32;

// Frames of the script, counted by the frame hook.
constexpr int kStart = 2;
// The looks depend on this order: the dark picture is taken before the walk begins, the lit one
// during or after it, and the last one long enough afterwards for the countdown to run out.
constexpr int kDarkLook = 200;
constexpr int kWalk = 210;
constexpr int kLitLook = 290;
constexpr int kGoneLook = 700;
constexpr int kQuit = 710;

// The mean of red, green and blue over the picture, 0..255.
int Brightness(const std::vector<std::uint32_t>& pixels) {
    // Summed in 64 bits so a large picture cannot overflow. A pixel 0x406080 adds 64 + 96 + 128 =
    // 288, a mean of 96. An empty picture divides by 1 and gives 0.
    std::uint64_t sum = 0;
    for (std::uint32_t p : pixels) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return static_cast<int>(sum / (3 * std::max<std::size_t>(pixels.size(), 1)));
}

void WriteLook(const std::string& name) {
    const std::vector<std::uint32_t>& pixels = testing_api::LastFrame();
    const int width = testing_api::LastFrameWidth();
    testsupport::WriteFile(
        name, drawingtest::Png(width, testing_api::LastFrameHeight(),
                               [&](int x, int y) { return pixels[y * width + x] | 0xFF000000u; }));
}

// What the child saw, written to a report the test reads back.
struct Seen {
    // The -1 values mean "never recorded", so a step of the script that did not happen shows up in
    // the report.
    int darkBrightness = -1, litBrightness = -1;
    int darkness = -1;
    int lightTimer = -1;
    int countdownOnBridge = -1;
    std::int64_t lowestOnBridge = -1;  // largest y while over the pit
    std::int64_t endX = -1;
    int blocksSolidAtEnd = -1;
    int darknessAtEnd = -1;
    int playerAlive = 0;
};

using ItemsProgramTest = testsupport::RunFolderTest;

TEST_F(ItemsProgramTest, TheDarkIsLitByASwitchAndTheBridgeHoldsForItsCountdown) {
    // Static, because SetStageSource is given the address of its data and the stage must outlive
    // the setup lambda.
    static gamecore::FixtureStage stage(40, 10);
    for (std::uint16_t col = 0; col < 40; ++col) {
        // The pit columns get no tiles at all; only the switch blocks added below can carry the
        // player across.
        if (col >= kPitFirst && col <= kPitLast) continue;
        stage.SetTile(col, kFloorRow, 256);
        stage.SetTile(col, kFloorRow + 1, 256);
    }
    // AddObject takes the row before the column, the reverse of SetTile. Row 7 is the one just
    // above the floor, while the switch blocks go into the floor row itself to fill the gap.
    stage.AddObject(KIND_PLAYER, 7, 2);
    stage.AddObject(KIND_DARKNESS_ON_ZONE, 7, 2);
    stage.AddObject(KIND_LIGHT_SWITCH_FLOOR_240, 7, 5);
    stage.AddObject(KIND_TIMER_SWITCH_FLOOR_240, 7, 10);
    for (std::uint16_t col = kPitFirst; col <= kPitLast; ++col)
        stage.AddObject(KIND_SWITCH_BLOCK, kFloorRow, col);
    stage.AddObject(KIND_DARKNESS_OFF_ZONE, 7, 20);
    const std::string report = folder.File("report.txt");
    auto result = testsupport::RunProgram(
        folder.Path(),
        [&] {
            testsupport::PrepareWindowedRun();
            SetStageSource(1, &stage.Data());
            // The report path is captured by copy because the hook is still called after this
            // setup lambda has returned.
            testing_api::SetFrameHook([report](int frame) {
                // Static, so values noted on one frame are still there when the report is written
                // on a later one.
                static Seen seen;
                const CObject* player = FindObject(KIND_PLAYER);
                // Must come before the player check below, which would otherwise return before the
                // stage is ever started.
                if (frame == kStart) {
                    g_Stage = 1;
                    g_GameState = GAME_STAGE_START;
                    g_Scene = SCENE_GAME;
                }
                // Everything below, including the Escape presses and the report, runs only on
                // frames that have a player record.
                if (player == nullptr) return;
                // Positions carry 8 fraction bits; the shift leaves whole pixels.
                const std::int64_t x = player->x >> 8, y = player->y >> 8;
                if (frame == kDarkLook) {
                    seen.darkness = g_Darkness;
                    seen.darkBrightness = Brightness(testing_api::LastFrame());
                    WriteLook("dark.png");
                }
                // The key stays down until the player is 64 pixels past the pit, so one walk
                // passes the light switch in column 5 and the timer switch in column 10.
                if (frame == kWalk) testing_api::SetKey(DIK_RIGHT, true);
                if (frame == kLitLook) {
                    seen.lightTimer = g_LightTimer;
                    seen.litBrightness = Brightness(testing_api::LastFrame());
                    WriteLook("lit.png");
                }
                if (x > kPitLeft && x < kPitRight) {
                    // y grows downward, so the largest value is the deepest point and even a brief
                    // dip is kept. The countdown is overwritten each frame, which leaves its value
                    // from the last frame over the pit.
                    seen.lowestOnBridge = std::max(seen.lowestOnBridge, y);
                    seen.countdownOnBridge = g_SwitchCountdown;
                    // A range of x, 457 to 459, rather than a single pixel, since a walking player
                    // can step over an exact position.
                    if (x > kPitLeft + 40 && x < kPitLeft + 44) WriteLook("bridge.png");
                }
                if (x >= kPitRight + 64) testing_api::SetKey(DIK_RIGHT, false);
                if (frame == kGoneLook) {
                    WriteLook("gone.png");
                    seen.endX = x;
                    seen.playerAlive = player->deathTimer == 0 ? 1 : 0;
                    seen.darknessAtEnd = g_Darkness;
                    seen.blocksSolidAtEnd = 0;
                    // A block counts as solid while its hitClass is not 0; vanished blocks keep
                    // their kind.
                    for (const CObject& o : g_Objects)
                        if (o.kind == KIND_SWITCH_BLOCK && o.hitClass != 0) ++seen.blocksSolidAtEnd;
                }
                // Escape leaves the stage for the title, a second Escape ends the program.
                if (frame == kQuit - 4) testing_api::SetKey(DIK_ESCAPE, true);
                // The release makes the Escape at kQuit a new press instead of one long hold.
                if (frame == kQuit - 3) testing_api::SetKey(DIK_ESCAPE, false);
                if (frame == kQuit) {
                    testing_api::SetKey(DIK_ESCAPE, true);
                    char text[512];
                    // The ten values must keep the order and wording that the sscanf after the run
                    // expects.
                    std::snprintf(text, sizeof text,
                                  "bright %d %d\ndark %d light %d\nbridge %d %lld\n"
                                  "end %lld %d %d %d\n",
                                  seen.darkBrightness, seen.litBrightness, seen.darkness,
                                  seen.lightTimer, seen.countdownOnBridge,
                                  static_cast<long long>(seen.lowestOnBridge),
                                  static_cast<long long>(seen.endX), seen.blocksSolidAtEnd,
                                  seen.playerAlive, seen.darknessAtEnd);
                    testsupport::WriteFile(report, text);
                }
            });
        },
        nullptr, 60);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    const std::string text = testsupport::ReadFile(report);
    ASSERT_FALSE(text.empty());
    int darkBright = 0, litBright = 0, darkness = 0, light = 0, countdown = 0, solid = 0, alive = 0,
        darkAtEnd = -1;
    long long lowest = 0, endX = 0;
    // All ten conversions must succeed, so a cut or reworded report fails here and not in the
    // checks below.
    ASSERT_EQ(std::sscanf(text.c_str(),
                          "bright %d %d\ndark %d light %d\nbridge %d %lld\nend %lld %d %d %d",
                          &darkBright, &litBright, &darkness, &light, &countdown, &lowest, &endX,
                          &solid, &alive, &darkAtEnd),
              10)
        << text;
    EXPECT_EQ(darkness, 1) << text;
    // The lit picture must be more than four times as bright: a dark mean of 20 needs at least 81.
    EXPECT_LT(darkBright * 4, litBright) << text;  // the switch lit the stretch
    EXPECT_GT(light, 0) << text;
    EXPECT_GT(countdown, 60) << text;  // crossed while the blocks stood solid
    // The floor's top edge is row 8 * 32 = 256. Sinking gives a larger value, and never having
    // been over the pit leaves -1.
    EXPECT_EQ(lowest, 256) << text;    // level with the floor all the way over the pit
    EXPECT_GE(endX, kPitRight + 64) << text;
    // The key is released at x 608 or beyond, which leaves up to 15 pixels for the last step and
    // coming to rest.
    EXPECT_LT(endX, kPitRight + 80) << text;
    EXPECT_EQ(solid, 0) << text;  // the countdown has run out since
    EXPECT_EQ(alive, 1) << text;
    EXPECT_EQ(darkAtEnd, 0) << text;  // the darkness-off zone beyond the pit
    // Optional: names an existing folder that receives the pictures. Overwriting lets a repeated
    // run replace the earlier ones; without it copy_file would throw.
    if (const char* keep = std::getenv("CORVALT_KEEP_FRAMES")) {
        for (const char* name : {"dark.png", "lit.png", "bridge.png", "gone.png"})
            std::filesystem::copy_file(folder.File(name), std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
