// Each stage asks more of the player than the one before: more and tougher enemies a screen,
// from the first stage to the tenth, and the extra stage most of all.
#include <filesystem>

#include "difficulty.h"
#include "game/stage.h"
#include "gtest/gtest.h"
#include "in_process_game.h"
#include "support/files.h"

namespace stagerun {
namespace {

TEST(RisingDifficulty, EachStageHasMoreEnemyWeightAScreenThanTheOneBefore) {
    testsupport::TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());  // the program's log goes there
    InProcessGame game;
    ASSERT_TRUE(game.Ready());
    double before = 0;
    for (const std::uint16_t stage : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        LoadStage(stage);
        const double weight = MeasureDifficulty().EnemiesPerScreen();
        EXPECT_GT(weight, before) << "stage " << stage;
        before = weight;
    }
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace stagerun
