// Recorded runs played through the whole program from their stage's start: each must clear its
// stage. The course's run proves the player and the playback; each real stage brings its own.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "program_run.h"
#include "recording.h"
#include "support/files.h"

namespace stagerun {
namespace {

class RecordedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::LinkAssetFolders(CORVALT_RUN_DIR, folder)) << CORVALT_RUN_DIR;
    }

    testsupport::TempFolder folder;
};

TEST_F(RecordedRunTest, TheCourseRunReachesTheGoal) {
    const ProgramRun run = PlayInProgram(folder, CORVALT_TEST_DATA "/course.rec",
                                         {{1, CORVALT_TEST_DATA "/course.stage"}});
    EXPECT_TRUE(run.exited);
    EXPECT_TRUE(run.cleared) << run.report;
}

// The whole-game recording plays from the title, in a test of its own. Every stage has one but
// the ending's: stage 10's goes on through the ending back to the title.
TEST_F(RecordedRunTest, EveryStageRecordingClearsItsStage) {
    std::vector<std::string> recordings;
    std::set<int> stages;
    for (const auto& entry : std::filesystem::directory_iterator(STAGE_RECORDINGS_DIR)) {
        if (entry.path().extension() != ".rec") continue;
        Recording recording;
        std::string error;
        const bool parsed =
            ParseRecording(testsupport::ReadFile(entry.path().string()), recording, error);
        if (!parsed || !recording.fromTitle) recordings.push_back(entry.path().string());
        if (parsed && !recording.fromTitle) stages.insert(recording.stage);
    }
    EXPECT_EQ(stages, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
    for (const std::string& path : recordings) {
        SCOPED_TRACE(path);
        const ProgramRun run = PlayInProgram(folder, path, {});
        EXPECT_TRUE(run.exited);
        EXPECT_TRUE(run.cleared) << run.report;
    }
}

}  // namespace
}  // namespace stagerun
