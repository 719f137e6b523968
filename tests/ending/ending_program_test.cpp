// The whole program with the generated assets, from the final boss's arena in stage 10 to the
// title: the player's caltrops and stars beat both phases, the all-clear leads to
// stage 11, the ending plays through to its closing page, a press ends it, and the records
// count the finished game. Frames of every part are kept to look at.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../gamecore/game_core_fixture.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/final_boss.h"
#include "game/objects/player.h"
#include "game/records.h"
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

constexpr int kStart = 2;
constexpr int kStrikeEvery = 12;
constexpr int kLastFrame = 16000;
constexpr int kClosingWait = 200;

constexpr const char* kPictures[] = {"phase1.ppm", "phase2.ppm", "figure.ppm",  "allclear.ppm",
                                     "parade.ppm", "flyer.ppm",  "shooter.ppm", "diver.ppm",
                                     "hopper.ppm", "heroes.ppm", "staff.ppm",   "closing.ppm"};

// Frames at which the child saw each step, and what the records held at the end.
struct Seen {
    int wake = -1;
    int phase2 = -1;
    int finalDefeat = -1;
    unsigned clearTime = 0;
    unsigned runTimeAtDefeat = 0;
    int handover = -1;
    int allClear = -1;
    int ending = -1;
    int closing = -1;
    int title = -1;
    int finishedBefore = -1;
    int finishedAfter = -1;
    unsigned endingBest = 0;
};

const char* kReportFormat = "%d %d %u %u %d %d %d %d %d %d %d %u\n";

void Keep(const char* name, bool when) {
    if (when && !std::filesystem::exists(name)) testsupport::WriteLastFrame(name);
}

// The two of the player's weapons that get through the boss's armour: a caltrop lying where it
// stands (two points), a star flying up into it while it hovers (one point).
void StrikeThroughArmour(const CObject* boss, bool hovering) {
    CObject* w =
        SpawnObject(boss->x >> 8, (boss->y >> 8) - 20, hovering ? KIND_STAR : KIND_CALTROP);
    if (w == nullptr) return;
    w->state = hovering ? 1 : 2;
    w->vy = hovering ? -1152 : 0;
    w->hitHalfWidth = 10;
    w->hitHeight = 12;
}

using EndingProgramTest = testsupport::RunFolderTest;

TEST_F(EndingProgramTest, BeatingTheFinalBossLeadsThroughTheEndingBackToTheTitle) {
    // The arena: 12 x 9 cells with a floor along the bottom row, so the camera rests with the
    // floor 208 pixels down the screen. No walls: the boss dashes to the screen's edges.
    static gamecore::FixtureStage arena(12, 9);
    for (std::uint32_t col = 0; col < 12; ++col) arena.SetTile(col, 8, 257);
    arena.AddObject(KIND_PLAYER, 7, 3);
    arena.AddObject(KIND_FINAL_BOSS, 7, 8);
    const std::string report = folder.File("report.txt");
    auto result = testsupport::RunProgram(
        folder.Path(),
        [&] {
            testsupport::PrepareWindowedRun();
            SetStageSource(10, &arena.Data());
            testing_api::SetFrameHook([report](int frame) {
                static Seen seen;
                static int quitAt = kLastFrame;
                if (frame == kStart) {
                    g_KeyType = KEYTYPE_ZX;
                    g_Stage = 10;
                    g_RunTime = 0;
                    g_GameState = GAME_STAGE_START;
                    g_Scene = SCENE_GAME;
                    seen.finishedBefore = g_Record.header[1];
                }
                if (frame == quitAt) testing_api::SetKey(DIK_ESCAPE, true);
                if (frame == quitAt + 1) testing_api::SetKey(DIK_ESCAPE, false);
                if (frame == quitAt + 4) testing_api::SetKey(DIK_ESCAPE, true);  // and out
                if (frame < kStart || frame >= quitAt) return;

                CObject* player = FindObject(KIND_PLAYER);
                CObject* boss = FindObject(KIND_FINAL_BOSS);
                const CObject* director = FindObject(KIND_ENDING);
                if (g_Stage == 10 && boss != nullptr) {
                    if (g_EndingMode == 0 && player != nullptr) player->invincibleTimer = 2;
                    const bool risen = boss->weaponSwitchTimer == 0;
                    const bool phase2 = boss->update == UpdateFinalBossPhase2;
                    if (boss->state == 1 && seen.wake < 0) seen.wake = frame;
                    if (phase2 && seen.phase2 < 0) seen.phase2 = frame;
                    // Each phase shows its pattern before the player's caltrops beat it.
                    const int fought = frame - (phase2 ? seen.phase2 + 300 : seen.wake);
                    Keep("phase1.ppm", !phase2 && boss->state == 1 && boss->timer == 330);
                    Keep("phase2.ppm", phase2 && boss->state == 1 && risen && boss->timer == 60 &&
                                           frame > seen.phase2 + 400);
                    if (boss->state == 1 && risen && frame % kStrikeEvery == 0 && fought > 400)
                        StrikeThroughArmour(boss, phase2);
                    if (g_EndingMode == 1 && seen.finalDefeat < 0) {
                        seen.finalDefeat = frame;
                        seen.clearTime = g_ClearTime;
                        seen.runTimeAtDefeat = g_RunTime;
                    }
                    if (player != nullptr && player->update == UpdatePlayerEnding &&
                        seen.handover < 0)
                        seen.handover = frame;
                    Keep("figure.ppm",
                         boss->update == UpdateFinalBossDefeated && boss->timer == 250);
                }
                if (g_GameState == GAME_ALL_CLEAR && seen.allClear < 0) seen.allClear = frame;
                Keep("allclear.ppm", seen.allClear > 0 && frame == seen.allClear + 200);
                if (g_GameState == GAME_ENDING && director != nullptr) {
                    if (seen.ending < 0) seen.ending = frame;
                    Keep("parade.ppm", director->timer == 600);
                    // The flyer at the top of its swing, and the three members sent below
                    // the director's feet.
                    Keep("flyer.ppm", director->timer == 1036);
                    Keep("shooter.ppm", director->timer == 4700);
                    Keep("diver.ppm", director->timer == 5250);
                    Keep("hopper.ppm", director->timer == 5800);
                    Keep("heroes.ppm", director->timer == 7100);
                    Keep("staff.ppm", director->timer == 8600);
                    if (director->param1 == 24 && seen.closing < 0) seen.closing = frame;
                    Keep("closing.ppm", seen.closing > 0 && frame == seen.closing + 60);
                    testing_api::SetKey(DIK_Z,
                                        seen.closing > 0 && frame == seen.closing + kClosingWait);
                }
                if (seen.ending > 0 && g_Scene == SCENE_TITLE && seen.title < 0) {
                    seen.title = frame;
                    seen.finishedAfter = g_Record.header[1];
                    seen.endingBest = g_Record.bestTimes[11];
                }
                if (frame == kLastFrame - 1 || (seen.title > 0 && frame == seen.title + 5)) {
                    quitAt = frame + 1;
                    char text[256];
                    std::snprintf(text, sizeof text, kReportFormat, seen.phase2, seen.finalDefeat,
                                  seen.clearTime, seen.runTimeAtDefeat, seen.handover,
                                  seen.allClear, seen.ending, seen.closing, seen.title,
                                  seen.finishedBefore, seen.finishedAfter, seen.endingBest);
                    testsupport::WriteFile(report, text);
                }
            });
        },
        nullptr, 120);
    EXPECT_TRUE(result.exited);
    const std::string text = testsupport::ReadFile(report);
    ASSERT_FALSE(text.empty());
    Seen seen;
    ASSERT_EQ(std::sscanf(text.c_str(), kReportFormat, &seen.phase2, &seen.finalDefeat,
                          &seen.clearTime, &seen.runTimeAtDefeat, &seen.handover, &seen.allClear,
                          &seen.ending, &seen.closing, &seen.title, &seen.finishedBefore,
                          &seen.finishedAfter, &seen.endingBest),
              12)
        << text;
    EXPECT_GT(seen.phase2, kStart) << text;
    EXPECT_GT(seen.finalDefeat, seen.phase2) << text;
    EXPECT_EQ(seen.clearTime, seen.runTimeAtDefeat) << text;
    EXPECT_GE(seen.handover, seen.finalDefeat) << text;
    EXPECT_GT(seen.allClear, seen.handover) << text;
    EXPECT_GT(seen.ending, seen.allClear + 360) << text;
    EXPECT_EQ(seen.closing - seen.ending, 9498) << text;
    EXPECT_GT(seen.title, seen.closing + kClosingWait) << text;
    EXPECT_EQ(seen.finishedAfter, seen.finishedBefore + 1) << text;
    // The ending's own split: from its start to the end of the closing fade.
    EXPECT_GT(seen.endingBest, static_cast<unsigned>(seen.title - seen.ending - 2)) << text;
    EXPECT_LE(seen.endingBest, static_cast<unsigned>(seen.title - seen.ending + 2)) << text;
    if (const char* keep = std::getenv("CORVALT_KEEP_FRAMES")) {
        for (const char* name : kPictures) {
            if (!std::filesystem::exists(folder.File(name))) continue;
            std::filesystem::copy_file(folder.File(name), std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

}  // namespace
