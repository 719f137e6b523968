// The whole program with the generated assets: a stage started from the title's state plays
// with its background, map, status display and music, and stops its music while paused.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/key.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "platform/testing_audio.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/headless_game.h"
#include "support/run_folder_test.h"

namespace {

namespace testing_api = platform::testing;

constexpr int kStartFrame = 2;    // the title is showing; its GAME START is stood in for
constexpr int kFirstLook = 150;   // past the stage's first fade
constexpr int kSecondLook = 210;  // a second later, having held right since the start
constexpr int kPauseFrame = 212;  // Space goes down after this frame
constexpr int kPausedLook = 220;
constexpr int kEscapeFrame = 222;  // Escape: back through the reset to the title ...
constexpr int kQuitFrame = 226;    // ... and Escape on the title ends the program

int Loudness() {
    int peak = 0;
    for (std::int16_t s : testing_api::MixAudio(4410)) peak = std::max(peak, std::abs(s));
    return peak;
}

struct Look {
    std::vector<std::uint32_t> pixels;
    int loudness = 0;
    std::int64_t playerX = -1;  // -1: no player record
};

using StageProgramTest = testsupport::RunFolderTest;

TEST_F(StageProgramTest, AStagePlaysWithItsPictureAndMusic) {
    const std::string report = folder.File("report.txt");
    auto result = testsupport::RunProgram(
        folder.Path(),
        [&] {
            testsupport::PrepareWindowedRun();
            testing_api::SetFrameHook([report](int frame) {
                static Look first, second, paused;
                auto look = [](Look& into) {
                    into.pixels = testing_api::LastFrame();
                    into.loudness = Loudness();
                    if (const CObject* player = FindObject(KIND_PLAYER)) into.playerX = player->x;
                };
                if (frame == kStartFrame) {
                    g_GameState = GAME_STAGE_START;
                    g_RunTime = 0;
                    g_Scene = SCENE_GAME;
                    testing_api::SetKey(DIK_RIGHT, true);
                }
                if (frame == kFirstLook) look(first);
                if (frame == kSecondLook) look(second);
                if (frame == kPauseFrame) testing_api::SetKey(DIK_SPACE, true);
                if (frame == kPauseFrame + 1) testing_api::SetKey(DIK_SPACE, false);
                if (frame == kPausedLook) {
                    // The mix runs only when asked for: the decide sound of the pause plays out
                    // first.
                    testing_api::MixAudio(2 * testing_api::kMixRate);
                    look(paused);
                }
                if (frame == kEscapeFrame) testing_api::SetKey(DIK_ESCAPE, true);
                if (frame == kEscapeFrame + 1) testing_api::SetKey(DIK_ESCAPE, false);
                if (frame == kQuitFrame) {
                    testing_api::SetKey(DIK_ESCAPE, true);
                    const int w = testing_api::LastFrameWidth();
                    const int h = testing_api::LastFrameHeight();
                    testsupport::WriteFile("first.ppm", testsupport::PpmImage(first.pixels, w, h));
                    testsupport::WriteFile("second.ppm",
                                           testsupport::PpmImage(second.pixels, w, h));
                    std::set<std::uint32_t> colours(first.pixels.begin(), first.pixels.end());
                    std::size_t changed = 0;
                    for (std::size_t i = 0; i < first.pixels.size() && i < second.pixels.size();
                         ++i)
                        changed += first.pixels[i] != second.pixels[i];
                    testsupport::WriteFile(
                        report, "colours " + std::to_string(colours.size()) + "\nchanged " +
                                    std::to_string(changed) + "\nloud " +
                                    std::to_string(first.loudness) + " " +
                                    std::to_string(second.loudness) + "\npaused " +
                                    std::to_string(paused.loudness) + "\nmoved " +
                                    std::to_string(first.playerX != second.playerX) + "\n");
                }
            });
        },
        nullptr, 30);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    const std::string text = testsupport::ReadFile(report);
    ASSERT_FALSE(text.empty());
    int colours = 0, changed = 0, loudFirst = 0, loudSecond = 0, pausedLoudness = -1, moved = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "colours %d\nchanged %d\nloud %d %d\npaused %d\nmoved %d",
                          &colours, &changed, &loudFirst, &loudSecond, &pausedLoudness, &moved),
              6)
        << text;
    EXPECT_GT(colours, 16) << text;  // background, map and display, not a flat screen
    // Right held from the start: the player runs and the view follows it.
    EXPECT_EQ(moved, 1) << text;
    EXPECT_GT(changed, 320 * 24) << text;
    EXPECT_GT(loudFirst, 0) << text;  // the stage music plays
    EXPECT_GT(loudSecond, 0) << text;
    EXPECT_EQ(pausedLoudness, 0) << text;  // the pause stops it
    if (const char* keep = std::getenv("CORVALT_KEEP_FRAMES")) {
        for (const char* name : {"first.ppm", "second.ppm"})
            std::filesystem::copy_file(folder.File(name), std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
