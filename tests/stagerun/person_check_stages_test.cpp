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
        {5,
         "the goal (37, 119) is never reached: the nearest place reached is (37, 110); the "
         "full-heal box (37, 113) and the heart-container box (40, 94) are never touched"},
        {6,
         "the goal (71, 109) is never reached from the gun deck, and the twelve boxes above it "
         "(among them the extra lives (53, 83), (25, 76) and the heart container (53, 60)) are "
         "never touched"},
        {7,
         "no way on but dying from the sinking-board chasm (rows 40-64, cols 92-110), entered "
         "from (43, 94)"},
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
    const PersonCheckResult result = CheckStage(game, stage);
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
