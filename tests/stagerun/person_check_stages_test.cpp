// The person's check on every stage of the game as compiled: no traps, every reward within
// reach, no jump on the way narrower than a person can make, no way through danger in the dark.
// The ending (11) has no player control. Stages known to fail are listed with their faults and
// skipped with that reason until they are mended.
#include <filesystem>
#include <map>
#include <string>

#include "gtest/gtest.h"
#include "in_process_game.h"
#include "person_check.h"
#include "support/files.h"

namespace stagerun {
namespace {

constexpr std::uint16_t kEndingStage = 11;

// Stage -> the faults the check finds there today; skipped with them as the reason until the
// stage is mended.
const std::map<std::uint16_t, std::string>& KnownToFail() {
    static const std::map<std::uint16_t, std::string> known = {
        {6,
         "not yet checked whole since the main deck's wide hazard strip moved under the "
         "mainmast's lowest yard: checked from the main deck on, the goal and every box above "
         "the gun deck are reached, but the check from the stage's start has not finished"},
        {7,
         "the check runs out of states where the view scrolls on its own: the nearest place "
         "reached is (39, 145), and the goal (48, 504) and the boxes past it are never reached"},
    };
    return known;
}

class PersonCheckStageTest : public ::testing::TestWithParam<std::uint16_t> {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    testsupport::TempFolder folder;
    std::filesystem::path previous;
};

TEST_P(PersonCheckStageTest, APersonCanPlayTheStage) {
    const std::uint16_t stage = GetParam();
    if (stage == kEndingStage) GTEST_SKIP() << "the ending is played without the player's hands";
    const auto known = KnownToFail().find(stage);
    if (known != KnownToFail().end()) GTEST_SKIP() << "known to fail: " << known->second;
    InProcessGame game;
    ASSERT_TRUE(game.Enter(stage));
    // The stages are checked side by side: a few workers each keep the machine busy without
    // a process for every processor in each check.
    PersonCheckOptions options;
    options.workers = 8;
    const PersonCheckResult result = CheckStage(game, stage, options);
    EXPECT_TRUE(result.finished) << result.states << " states";
    EXPECT_TRUE(result.goalReached);
    for (const StageFault& fault : result.faults) ADD_FAILURE() << DescribeFault(fault);
}

INSTANTIATE_TEST_SUITE_P(Stages, PersonCheckStageTest, ::testing::Range<std::uint16_t>(1, 13),
                         [](const ::testing::TestParamInfo<std::uint16_t>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace stagerun
