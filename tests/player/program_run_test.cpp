// The whole program on a small test stage with the generated assets: the player runs, jumps,
// throws and swims under scripted keys, and the frames are kept for people to look at.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../gamecore/game_core_fixture.h"
#include "framework/key.h"
#include "game/input.h"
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

// What the child saw, written to a report the test reads back.
struct Seen {
    // A -1 that reaches the report means its step never ran. highestY starts far below any real
    // position instead, because it is lowered by a running minimum and the first sample must win.
    std::int64_t runStartX = -1, runEndX = -1;
    std::int64_t groundY = -1, highestY = 1 << 30;
    int starsSeen = 0;
    std::int64_t knifeState = -1;
    int strokes = 0;
    std::int64_t swimStartY = -1, swimEndY = -1;
    int weapon = -1;
};

// Frames of the script, counted by the frame hook.
constexpr int kStart = 2;
constexpr int kRun = 100, kRunEnd = 160;
// The twelve frames of holding outlast the ten in which a held jump rises 4 px each, so letting go
// does not cut the jump short.
constexpr int kJump = 170, kJumpEnd = 182;
constexpr int kThrowStar = 210;
constexpr int kChange1 = 230, kChange2 = 250;
constexpr int kThrowKnife = 270;
constexpr int kKnifeLook = 320;
constexpr int kWater = 330;
constexpr int kStrokes[] = {340, 365, 390};
constexpr int kSwimEnd = 410;
constexpr int kEscape = 420, kQuit = 424;

// Holds the key for a single frame step: down when the hook reaches at, up again one frame later.
// It has to be called in every frame, since a call made only at the starting frame would leave the
// key down.
void Press(int frame, int at, int key) {
    if (frame == at) testing_api::SetKey(key, true);
    if (frame == at + 1) testing_api::SetKey(key, false);
}

using ProgramRunTest = testsupport::RunFolderTest;

TEST_F(ProgramRunTest, ThePlayerRunsJumpsThrowsAndSwimsUnderTheKeys) {
    // Static because SetStageSource is given a pointer to this stage's data, which must stay alive
    // while the program plays it.
    static gamecore::FixtureStage stage(40, 10);
    for (std::uint32_t col = 0; col < 40; ++col) {
        stage.SetTile(col, 8, 256);
        stage.SetTile(col, 9, 256);
    }
    // The column spans x 384 to 415 and stands directly on the floor in row 8, so it blocks the
    // way of a knife thrown to the right.
    for (std::uint32_t row = 3; row < 8; ++row) stage.SetTile(12, row, 300);  // holds a knife
    stage.AddObject(KIND_PLAYER, 7, 3);
    const std::string report = folder.File("report.txt");
    auto result = testsupport::RunProgram(
        folder.Path(),
        [&] {
            testsupport::PrepareWindowedRun();
            SetStageSource(1, &stage.Data());
            // The report path is captured by value because the hook goes on running after the
            // setup lambda around it has returned.
            testing_api::SetFrameHook([report](int frame) {
                // Static so that the values gathered in one call of the hook are still there in
                // the later ones.
                static Seen seen;
                const CObject* player = FindObject(KIND_PLAYER);
                // This must come before the null check below: the player appears only once the
                // stage has been started here, so a return ahead of it would keep the script from
                // ever beginning.
                if (frame == kStart) {
                    g_KeyType = KEYTYPE_ZX;  // X jumps, Z throws
                    g_Stage = 1;
                    g_GameState = GAME_STAGE_START;
                    g_Scene = SCENE_GAME;
                }
                // A frame without a player skips its step of the script altogether, key releases
                // included. If that happens in the quit frame no report is written, and the test
                // fails on the empty text.
                if (player == nullptr) return;
                if (frame == kRun) {
                    seen.runStartX = player->x >> 8;
                    testing_api::SetKey(DIK_RIGHT, true);
                }
                if (frame == kRunEnd) {
                    testing_api::SetKey(DIK_RIGHT, false);
                    seen.runEndX = player->x >> 8;
                    testsupport::WriteLastFrame("run.ppm");
                }
                if (frame == kJump) {
                    seen.groundY = player->y >> 8;
                    testing_api::SetKey(DIK_X, true);
                }
                // y grows downward, so the smallest value is the top of the jump. The window
                // covers frames 171 to 209 and closes before the star is thrown.
                if (frame > kJump && frame < kJump + 40)
                    seen.highestY = std::min<std::int64_t>(seen.highestY, player->y >> 8);
                if (frame == kJumpEnd) {
                    testing_api::SetKey(DIK_X, false);
                    testsupport::WriteLastFrame("jump.ppm");
                }
                Press(frame, kThrowStar, DIK_Z);
                // The count is sampled over nine frames and its maximum kept, so the star need not
                // be alive in one particular frame.
                if (frame > kThrowStar && frame < kThrowStar + 10)
                    seen.starsSeen = std::max<int>(seen.starsSeen, g_StarCount);
                if (frame == kThrowStar + 6) testsupport::WriteLastFrame("star.ppm");
                Press(frame, kChange1, DIK_DOWN);
                Press(frame, kChange2, DIK_DOWN);
                // Read before the throw key goes down, so it shows the weapon that the two presses
                // of Down have selected.
                if (frame == kThrowKnife) seen.weapon = player->param3;
                Press(frame, kThrowKnife, DIK_Z);
                if (frame == kKnifeLook) {
                    const CObject* knife = FindObject(KIND_KNIFE);
                    // Without a knife object the state is reported as -1, which cannot pass for
                    // the stuck state 2 expected at the end.
                    seen.knifeState = knife != nullptr ? knife->state : -1;
                    testsupport::WriteLastFrame("knife.ppm");
                }
                if (frame == kWater) {
                    EnterWater();
                    seen.swimStartY = player->y >> 8;
                }
                for (int at : kStrokes) {
                    Press(frame, at, DIK_X);
                    // A stroke sets vy to -448 and gravity under water adds 24 a frame, so shortly
                    // after the press a value such as -424 falls inside the range. Exactly -448 is
                    // not counted, nor is a player already slowed to -300 or more.
                    if (frame == at + 2 && player->vy > -448 && player->vy < -300) ++seen.strokes;
                }
                if (frame == kSwimEnd) {
                    seen.swimEndY = player->y >> 8;
                    testsupport::WriteLastFrame("swim.ppm");
                }
                Press(frame, kEscape, DIK_ESCAPE);
                // Escape was pressed at 420 and released at 421, so this is a second, separate
                // press, and it is left down. The report is written in the same frame, after the
                // last measurement at 410.
                if (frame == kQuit) {
                    testing_api::SetKey(DIK_ESCAPE, true);
                    char text[512];
                    // The order and the labels must match the sscanf format in the test below,
                    // which reads the same ten values back.
                    std::snprintf(text, sizeof text,
                                  "run %lld %lld\njump %lld %lld\nstars %d\nweapon %d\n"
                                  "knife %lld\nstrokes %d\nswim %lld %lld\n",
                                  static_cast<long long>(seen.runStartX),
                                  static_cast<long long>(seen.runEndX),
                                  static_cast<long long>(seen.groundY),
                                  static_cast<long long>(seen.highestY), seen.starsSeen,
                                  seen.weapon, static_cast<long long>(seen.knifeState),
                                  seen.strokes, static_cast<long long>(seen.swimStartY),
                                  static_cast<long long>(seen.swimEndY));
                    testsupport::WriteFile(report, text);
                }
            });
        },
        nullptr, 60);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    const std::string text = testsupport::ReadFile(report);
    // An assertion rather than an expectation, since nothing below makes sense without a report.
    ASSERT_FALSE(text.empty());
    long long runStart = 0, runEnd = 0, ground = 0, highest = 0, knife = 0, swimStart = 0,
              swimEnd = 0;
    int stars = 0, weapon = 0, strokes = 0;
    // sscanf stops at the first label or number that does not match, so a count under 10 means a
    // damaged or incomplete report.
    ASSERT_EQ(std::sscanf(text.c_str(),
                          "run %lld %lld\njump %lld %lld\nstars %d\nweapon %d\nknife %lld\n"
                          "strokes %d\nswim %lld %lld",
                          &runStart, &runEnd, &ground, &highest, &stars, &weapon, &knife, &strokes,
                          &swimStart, &swimEnd),
              10)
        << text;
    // 60 frames at 2.125 px, give or take the first frame of the key.
    EXPECT_GE(runEnd - runStart, 125) << text;
    EXPECT_LE(runEnd - runStart, 128) << text;
    EXPECT_EQ(ground, 256) << text;
    EXPECT_LE(highest, ground - 60) << text;  // 40 px of held rise and the arc above it
    EXPECT_EQ(stars, 1) << text;
    EXPECT_EQ(weapon, 0) << text;  // star, caltrop, knife
    EXPECT_EQ(knife, 2) << text;   // stuck in the wall ahead
    EXPECT_EQ(strokes, 3) << text;
    EXPECT_LT(swimEnd, swimStart) << text;  // the strokes lift the player off the floor
    // The pictures are copied out only when the variable is set. It must name an existing folder,
    // as copy_file creates none and throws on failure. A failed EXPECT above still lets the copy
    // happen, a failed ASSERT does not.
    if (const char* keep = std::getenv("CORVALT_KEEP_FRAMES")) {
        for (const char* name : {"run.ppm", "jump.ppm", "star.ppm", "knife.ppm", "swim.ppm"})
            std::filesystem::copy_file(folder.File(name), std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
