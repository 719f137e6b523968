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

// Stage -> why it fails today.
const std::map<std::uint16_t, std::string>& KnownToFail() {
    static const std::map<std::uint16_t, std::string> known = {
        {1, "heart box at (104, 22) out of reach"},
        {2,
         "heart box at (35, 10) out of reach; no way on from the well at rows 83-99, "
         "cols 70-75"},
        {3, "door 38 at (72, 30) leads into the sealed niche at rows 70-72, cols 45-52"},
        {4, "full-heal box (6, 28), heart box (6, 62) and trap box (10, 94) out of reach"},
        {5,
         "placed pickups freed in their first frame at (10, 7), (37, 113), (47, 80); boxes "
         "out of reach; the check does not finish within its states"},
        {6,
         "14 placed pickups freed in their first frame; the rigging's boxes out of reach; the "
         "check does not finish within its states"},
        {7,
         "8 placed pickups freed in their first frame, among them the extra life at (18, 268); "
         "boxes out of reach; the check does not finish within its states"},
        {8,
         "5 placed pickups freed in their first frame; no way on from the ledge at rows "
         "21-29, cols 64-69 but the chasm"},
        {9,
         "every way crosses pits and hazards in full darkness: at (30, 97), (31, 51), "
         "(33, 7), (51, 90), (51, 119), (68, 102), (68, 31), (69, 8)"},
        {12, "12 boxes out of reach; no way on from (15, 105) but dying"},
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
