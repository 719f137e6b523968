// Recorded runs played through the whole program from their stage's start: each must clear its
// stage. The course's run proves the player and the playback; each real stage brings its own.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "hands.h"
#include "program_run.h"
#include "recording.h"
#include "support/files.h"
#include "support/run_folder_test.h"

namespace stagerun {
namespace {

using RecordedRunTest = testsupport::RunFolderTest;

TEST_F(RecordedRunTest, TheCourseRunReachesTheGoal) {
    const ProgramRun run = PlayInProgram(folder, CORVALT_TEST_DATA "/course.rec",
                                         {{1, CORVALT_TEST_DATA "/course.stage"}});
    EXPECT_TRUE(run.exited);
    EXPECT_TRUE(run.cleared) << run.report;
}

struct StageRecording {
    int stage;
    std::string path;
    friend bool operator<(const StageRecording& a, const StageRecording& b) {
        return a.path < b.path;
    }
    friend void PrintTo(const StageRecording& r, std::ostream* out) { *out << "stage " << r.stage; }
};

// The stage recordings in the folder (the whole-game one plays from the title, in a test of its
// own), by stage.
std::vector<StageRecording> StageRecordings() {
    std::vector<StageRecording> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(STAGE_RECORDINGS_DIR, error)) {
        if (entry.path().extension() != ".rec") continue;
        Recording recording;
        std::string damage;
        const bool parsed =
            ParseRecording(testsupport::ReadFile(entry.path().string()), recording, damage);
        // A damaged file is played too, so that its test says what is wrong with it.
        if (!parsed || !recording.fromTitle)
            found.push_back({parsed ? recording.stage : 0, entry.path().string()});
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Every stage has one but the ending: stage 10's goes on through the ending back to the title.
TEST(StageRecordings, EveryStageButTheEndingHasOne) {
    std::set<int> stages;
    for (const StageRecording& r : StageRecordings()) stages.insert(r.stage);
    EXPECT_EQ(stages, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
}

// Every recording, the whole game's too, is played as a person's hands would: no press and no
// gap shorter than four frames.
TEST(StageRecordings, EveryPressAndGapLastsAtLeastFourFrames) {
    std::error_code error;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(STAGE_RECORDINGS_DIR, error)) {
        if (entry.path().extension() != ".rec") continue;
        SCOPED_TRACE(entry.path().filename().string());
        Recording recording;
        std::string damage;
        ASSERT_TRUE(ParseRecording(testsupport::ReadFile(entry.path().string()), recording, damage))
            << damage;
        const HoldReport holds = CheckHolds(recording);
        EXPECT_GE(holds.shortestHold, 4u) << "a press at frame " << holds.holdAt;
        if (holds.shortestGap != 0) {
            EXPECT_GE(holds.shortestGap, 4u) << "a gap at frame " << holds.gapAt;
        }
        ++checked;
    }
    EXPECT_FALSE(error) << error.message();
    EXPECT_GT(checked, 0);
}

// One test a recording, so that they run side by side.
class StageRecordingTest : public RecordedRunTest,
                           public ::testing::WithParamInterface<StageRecording> {};

TEST_P(StageRecordingTest, ClearsItsStage) {
    const ProgramRun run = PlayInProgram(folder, GetParam().path, {});
    EXPECT_TRUE(run.exited);
    EXPECT_TRUE(run.cleared) << run.report;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageRecordingTest, ::testing::ValuesIn(StageRecordings()),
                         [](const ::testing::TestParamInfo<StageRecording>& info) {
                             return std::filesystem::path(info.param.path).stem().string();
                         });

}  // namespace
}  // namespace stagerun
