// The first stage lets a new player look round: one who stands still at the start is not
// touched by any enemy for the first eight seconds.
#include <filesystem>

#include "game/state.h"
#include "gtest/gtest.h"
#include "in_process_game.h"
#include "stage_run.h"
#include "support/files.h"

namespace stagerun {
namespace {

constexpr int kQuietFrames = 8 * 60;

TEST(GentleStart, AnIdlePlayerIsLeftAloneForEightSecondsOnStageOne) {
    testsupport::TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());  // the program's log goes there
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    const std::int16_t startHp = g_PlayerHp;
    ASSERT_GT(startHp, 0);
    int firstHit = -1;
    for (int frame = 0; frame < kQuietFrames && firstHit < 0; ++frame) {
        game.Step(Buttons{});
        if (g_PlayerHp < startHp || PlayerDown()) firstHit = frame;
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(firstHit, -1) << "hit " << firstHit / 60.0 << " s into the stage";
}

}  // namespace
}  // namespace stagerun
