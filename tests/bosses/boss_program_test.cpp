// The whole program on a small boss stage with the generated assets: the player throws stars
// at the stage-1 boss until it falls away, and frames of the fight are kept to look at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../gamecore/game_core_fixture.h"
#include "framework/key.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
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

// Frame numbers as the hook counts them: the stage is started at 2, throws fall on 100, 112, 124
// and so on, and the run is cut off at 1500 if the boss is not gone sooner.
constexpr int kStart = 2;
constexpr int kFirstThrow = 100;
constexpr int kThrowEvery = 12;
constexpr int kLastFrame = 1500;

// What the child saw, written to a report the test reads back.
struct Seen {
    // -1 means not seen yet, which lets each event be recorded only the first time; `lowestHp`
    // starts above any value the bar takes here.
    int wakeFrame = -1;
    int bossMaxHp = -1;
    unsigned music = 0;
    int lowestHp = 1000;
    int defeatFrame = -1;  // g_BossHp first 0
    int openFrame = -1;    // g_BossHp back to -1 after the defeat
    int freedFrame = -1;
    int bossStars = 0;
};

using BossProgramTest = testsupport::RunFolderTest;

TEST_F(BossProgramTest, ThePlayerBeatsTheStageOneBossWithStars) {
    // SetStageSource gets the address of this data, so the stage has to live as long as the
    // program runs on it.
    static gamecore::FixtureStage stage(20, 10);
    // The bottom two rows and both side columns are filled, leaving columns 1 to 18 of rows 0 to 7
    // open for the fight.
    for (std::uint32_t col = 0; col < 20; ++col) {
        stage.SetTile(col, 8, 256);
        stage.SetTile(col, 9, 256);
    }
    for (std::uint32_t row = 0; row < 8; ++row) {
        stage.SetTile(0, row, 256);
        stage.SetTile(19, row, 256);
    }
    stage.AddObject(KIND_PLAYER, 7, 3);
    stage.AddObject(KIND_BOSS_STAGE1, 7, 8);
    const std::string report = folder.File("report.txt");
    auto result = testsupport::RunProgram(
        folder.Path(),
        [&] {
            testing_api::Reset();
            testsupport::ResetKeyboardReader();
            testing_api::QueueMessageBoxAnswer(IDNO);
            SetStageSource(1, &stage.Data());
            testing_api::SetFrameHook([report](int frame) {
                // Static, because the hook is called anew each frame and has to remember what
                // earlier frames showed.
                static Seen seen;
                if (frame == kStart) {
                    // Setting the globals directly starts stage 1 without going through the title
                    // by key presses.
                    g_KeyType = KEYTYPE_ZX;  // X jumps, Z throws
                    g_Weapon = WEAPON_STAR;
                    g_Stage = 1;
                    g_GameState = GAME_STAGE_START;
                    g_Scene = SCENE_GAME;
                }
                // Brought forward once the report is written: a boss freed at frame 900 gives 901,
                // so Escape goes down at 901, up at 902 and down again at 905. These lines stand
                // before the early return below, so the program is still told to quit when no
                // player is in the pool.
                static int quitAt = kLastFrame;
                if (frame == quitAt) testing_api::SetKey(DIK_ESCAPE, true);  // to the title
                if (frame == quitAt + 1) testing_api::SetKey(DIK_ESCAPE, false);
                if (frame == quitAt + 4) testing_api::SetKey(DIK_ESCAPE, true);  // and out
                CObject* player = FindObject(KIND_PLAYER);
                const CObject* boss = FindObject(KIND_BOSS_STAGE1);
                // The stage is running once the player is in the pool.
                if (player == nullptr || frame >= quitAt) return;
                // The fight is the boss's: the player shrugs off its stars.
                player->invincibleTimer = 2;
                player->param3 = WEAPON_STAR;
                // The bar value is negative until the boss wakes, so the first value of 0 or more
                // marks the wake.
                if (g_BossHp >= 0 && seen.wakeFrame < 0) {
                    seen.wakeFrame = frame;
                    seen.bossMaxHp = g_BossMaxHp;
                    seen.music = g_CurrentBgm;
                    testsupport::WriteLastFrame("wake.ppm");
                }
                // Asking for timer 0 in state 1 picks a star at the start of its flight rather
                // than on each frame it flies. The test only needs the sum to be above 0.
                for (const CObject& o : g_Objects)
                    seen.bossStars += o.kind == KIND_ENEMY_STAR && o.link == boss && o.state == 1 &&
                                      o.timer == 0 && (o.x >> 8) != 0;
                // Negative values mean no bar and are left out, or the -1 after the defeat would
                // become the lowest.
                if (g_BossHp >= 0) seen.lowestHp = std::min<int>(seen.lowestHp, g_BossHp);
                // The file itself serves as the flag that the picture was taken. From 15 points, 8
                // is reached after seven stars, about the middle of the fight.
                if (seen.lowestHp <= 8 && !std::filesystem::exists("fight.ppm"))
                    testsupport::WriteLastFrame("fight.ppm");
                if (g_BossHp == 0 && seen.defeatFrame < 0) {
                    seen.defeatFrame = frame;
                    testsupport::WriteLastFrame("defeat.ppm");
                }
                // A negative bar value also occurs before the wake, so it counts as the opening
                // only after a defeat was seen.
                if (seen.defeatFrame > 0 && g_BossHp < 0 && seen.openFrame < 0) {
                    seen.openFrame = frame;
                    testsupport::WriteLastFrame("fall.ppm");
                }
                // FindObject also finds no boss before the stage is running, hence the wait for
                // `openFrame`.
                if (seen.openFrame > 0 && boss == nullptr && seen.freedFrame < 0)
                    seen.freedFrame = frame;
                const bool throwing = seen.defeatFrame < 0 && frame >= kFirstThrow;
                const int phase = (frame - kFirstThrow) % kThrowEvery;
                // Z is down for one frame in twelve and up for the other eleven, so each throw is
                // a separate press. Before frame 100 the phase can be 0 as well (88 gives -12 %
                // 12), which is why `throwing` is tested too.
                testing_api::SetKey(DIK_Z, throwing && phase == 0);
                // Written once, either when the boss is freed or on frame 1499 as a last resort;
                // from the next frame on, the early return above keeps the hook from coming here
                // again.
                if (frame == kLastFrame - 1 || seen.freedFrame == frame) {
                    quitAt = frame + 1;
                    char text[256];
                    std::snprintf(text, sizeof text, "%d %d %u %d %d %d %d %d\n", seen.wakeFrame,
                                  seen.bossMaxHp, seen.music, seen.lowestHp, seen.defeatFrame,
                                  seen.openFrame, seen.freedFrame, seen.bossStars);
                    testsupport::WriteFile(report, text);
                }
            });
        },
        nullptr, 90);
    EXPECT_TRUE(result.exited);
    const std::string text = testsupport::ReadFile(report);
    ASSERT_FALSE(text.empty());
    Seen seen;
    // The fields must stay in the order in which the hook prints them; a count other than 8 stops
    // the test before half-read values are judged.
    ASSERT_EQ(std::sscanf(text.c_str(), "%d %d %u %d %d %d %d %d", &seen.wakeFrame, &seen.bossMaxHp,
                          &seen.music, &seen.lowestHp, &seen.defeatFrame, &seen.openFrame,
                          &seen.freedFrame, &seen.bossStars),
              8)
        << text;
    EXPECT_GT(seen.wakeFrame, 0) << text;
    EXPECT_EQ(seen.bossMaxHp, 15) << text;
    EXPECT_EQ(seen.music, 31u) << text;
    EXPECT_EQ(seen.lowestHp, 0) << text;
    EXPECT_GT(seen.defeatFrame, seen.wakeFrame) << text;
    // The bar stays at 0 for 73 frames after the defeat frame and turns to -1 on the one after,
    // the 74th.
    EXPECT_EQ(seen.openFrame - seen.defeatFrame, 74) << text;
    EXPECT_GT(seen.freedFrame, seen.openFrame) << text;
    EXPECT_GT(seen.bossStars, 0) << text;
    // The pictures are copied out only on request, into a folder that must already exist:
    // copy_file throws if it or one of the pictures is missing.
    if (const char* keep = std::getenv("CORVALT_KEEP_FRAMES")) {
        for (const char* name : {"wake.ppm", "fight.ppm", "defeat.ppm", "fall.ppm"})
            std::filesystem::copy_file(folder.File(name), std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
