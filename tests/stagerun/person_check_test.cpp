// The person's check on small courses, one for each kind of fault and one with none: each
// fault must be found where the course puts it, and nothing else.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "in_process_game.h"
#include "person_check.h"
#include "snapshot.h"
#include "stage_sources.h"
#include "support/files.h"

#include "game/stage.h"

namespace stagerun {
namespace {

struct ExpectedFault {
    FaultKind kind;
    std::uint32_t firstRow, lastRow, firstCol, lastCol;
};

struct Course {
    const char* file;
    std::vector<ExpectedFault> faults;
};

void PrintTo(const Course& course, std::ostream* out) {
    *out << course.file;
}

class PersonCheckTest : public ::testing::TestWithParam<Course> {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            source.Load(std::string(CORVALT_TEST_DATA "/") + GetParam().file, OBJECT_KINDS_HEADER));
        source.Install(1);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        SetStageSource(1, nullptr);
    }

    LoadedStageSource source;
    testsupport::TempFolder folder;
    std::filesystem::path previous;
};

std::string Listed(const std::vector<StageFault>& faults) {
    std::string text;
    for (const StageFault& f : faults) text += "\n  " + DescribeFault(f);
    return text;
}

TEST_P(PersonCheckTest, FindsExactlyTheCoursesFaults) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    const PersonCheckResult result = CheckStage(game, 1);
    ASSERT_TRUE(result.finished);
    EXPECT_TRUE(result.goalReached);
    const std::vector<ExpectedFault>& expected = GetParam().faults;
    for (const ExpectedFault& e : expected) {
        const bool found =
            std::any_of(result.faults.begin(), result.faults.end(), [&e](const StageFault& f) {
                return f.kind == e.kind && f.row >= e.firstRow && f.row <= e.lastRow &&
                       f.col >= e.firstCol && f.col <= e.lastCol;
            });
        EXPECT_TRUE(found) << FaultKindName(e.kind) << " at rows " << e.firstRow << "-" << e.lastRow
                           << ", cols " << e.firstCol << "-" << e.lastCol
                           << " not among:" << Listed(result.faults);
    }
    EXPECT_EQ(result.faults.size(), expected.size()) << Listed(result.faults);
}

INSTANTIATE_TEST_SUITE_P(
    Courses, PersonCheckTest,
    ::testing::Values(Course{"person_clean.stage", {}},
                      // The shaft's foot, where the player lives on.
                      Course{"person_trap.stage", {{FaultKind::Trap, 10, 10, 10, 11}}},
                      // The heart out of view is gone at once; the high box is never reached; the
                      // full-heal box on the floor is no fault.
                      Course{
                          "person_rewards.stage",
                          {{FaultKind::Reward, 5, 5, 40, 40}, {FaultKind::Reward, 1, 1, 20, 20}}},
                      // The take-off at the floor's end under the hatch.
                      Course{"person_jump.stage", {{FaultKind::Jump, 6, 6, 13, 13}}},
                      // Over the gap (or in the air above it), long after the light went out.
                      Course{"person_dark.stage", {{FaultKind::Dark, 3, 6, 25, 28}}},
                      // A board ridden too long sinks into the chasm: a way down, not a trap.
                      Course{"person_sinking.stage", {}},
                      // Swum over the pillar: no fault.
                      Course{"person_swim.stage", {}},
                      // Waiting under the scrolling view ends crushed: no place to stay.
                      Course{"person_scroll.stage", {}}),
    [](const ::testing::TestParamInfo<Course>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
        return name;
    });

// Split over workers, the check finds the very states, frames and faults one process does.
class PersonCheckWorkersTest : public PersonCheckTest {};

TEST_P(PersonCheckWorkersTest, FindWhatOneProcessFinds) {
    const auto check = [](std::size_t workers) {
        InProcessGame game;
        EXPECT_TRUE(game.Enter(1));
        PersonCheckOptions options;
        options.workers = workers;
        return CheckStage(game, 1, options);
    };
    const PersonCheckResult alone = check(1);
    const PersonCheckResult shared = check(4);
    EXPECT_EQ(alone.breadthsSplit, 0u);
    EXPECT_GT(shared.breadthsSplit, 0u) << "no breadth was wide enough to share";
    EXPECT_EQ(shared.states, alone.states);
    EXPECT_EQ(shared.framesStepped, alone.framesStepped);
    EXPECT_EQ(shared.goalReached, alone.goalReached);
    EXPECT_EQ(shared.narrowestJump.frames, alone.narrowestJump.frames);
    EXPECT_EQ(Listed(shared.faults), Listed(alone.faults));
    EXPECT_FALSE(alone.faults.empty());
}

// Each kind of fault the graph or the tries carry: a trap, rewards, a crossing in the dark.
INSTANTIATE_TEST_SUITE_P(Faulty, PersonCheckWorkersTest,
                         ::testing::Values(Course{"person_trap.stage", {}},
                                           Course{"person_rewards.stage", {}},
                                           Course{"person_dark.stage", {}}),
                         [](const ::testing::TestParamInfo<Course>& info) {
                             std::string name = info.param.file;
                             return name.substr(std::string("person_").size(), name.find('.') - 7);
                         });

// The check steps its frames unseen: they must end where drawn frames do.
class PersonStepTest : public PersonCheckTest {};

TEST_P(PersonStepTest, UnseenFramesEndInTheStateDrawnOnesDo) {
    InProcessGame game;
    ASSERT_TRUE(game.Enter(1));
    const GameSnapshot start = TakeSnapshot();
    const Buttons run{.right = true}, jump{.right = true, .a = true};
    const auto play = [&](bool unseen) {
        RestoreSnapshot(start);
        for (int f = 0; f < 40; ++f) {
            const Buttons& b = f >= 10 && f < 20 ? jump : run;
            unseen ? game.StepUnseen(b) : game.Step(b);
        }
        return SnapshotBytes(TakeSnapshot());
    };
    const std::vector<std::uint8_t> drawn = play(false);
    EXPECT_NE(drawn, SnapshotBytes(start)) << "the frames changed nothing";
    EXPECT_EQ(play(true), drawn);
}

INSTANTIATE_TEST_SUITE_P(Clean, PersonStepTest, ::testing::Values(Course{"person_clean.stage", {}}),
                         [](const ::testing::TestParamInfo<Course>&) { return "clean"; });

}  // namespace
}  // namespace stagerun
