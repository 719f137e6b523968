// Recorded runs played through the whole program from their stage's start: each must clear its
// stage. The course's run proves the player and the playback; each real stage brings its own.
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "recording.h"
#include "stage_run.h"
#include "stage_sources.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/headless_game.h"

namespace stagerun {
namespace {

namespace host = platform::testing;

class RecordedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::LinkAssetFolders(CORVALT_RUN_DIR, folder)) << CORVALT_RUN_DIR;
    }

    // Plays the recording in the program; the report says how it ended.
    std::string Play(const std::string& recordingPath, const std::string& stageSource) {
        Recording recording;
        std::string error;
        EXPECT_TRUE(ParseRecording(testsupport::ReadFile(recordingPath), recording, error))
            << recordingPath << ": " << error;
        const std::string report = folder.File("report.txt");
        // The frames the program needs at most: the title, the stage start, the run, the grace
        // after it, and the way out.
        const int seconds = 60 + static_cast<int>(recording.frames.size() / 600);
        auto result = testsupport::RunProgram(
            folder.Path(),
            [&] {
                host::Reset();
                testsupport::ResetKeyboardReader();
                host::QueueMessageBoxAnswer(IDNO);
                static LoadedStageSource source;
                if (!stageSource.empty() && source.Load(stageSource, OBJECT_KINDS_HEADER))
                    source.Install(recording.stage);
                static RecordingPlayer* player = new RecordingPlayer(recording);
                host::SetFrameHook([report](int) {
                    static int quitIn = -1;
                    if (!player->Done()) {
                        player->AfterFrame();
                        if (player->Done()) {
                            testsupport::WriteFile(
                                report,
                                (player->phase() == RecordingPlayer::Phase::Cleared ? "cleared "
                                                                                    : "failed ") +
                                    std::to_string(player->frame()));
                            quitIn = 0;
                        }
                        return;
                    }
                    // Escape to the title, then Escape again ends the program.
                    ++quitIn;
                    host::SetKey(DIK_ESCAPE, quitIn == 1 || quitIn >= 4);
                });
            },
            nullptr, seconds);
        EXPECT_TRUE(result.exited);
        return testsupport::ReadFile(report);
    }

    testsupport::TempFolder folder;
};

TEST_F(RecordedRunTest, TheCourseRunReachesTheGoal) {
    const std::string report =
        Play(CORVALT_TEST_DATA "/course.rec", CORVALT_TEST_DATA "/course.stage");
    EXPECT_EQ(report.rfind("cleared ", 0), 0u) << report;
}

TEST_F(RecordedRunTest, EveryStageRecordingClearsItsStage) {
    std::vector<std::string> recordings;
    for (const auto& entry : std::filesystem::directory_iterator(STAGE_RECORDINGS_DIR)) {
        if (entry.path().extension() == ".rec") recordings.push_back(entry.path().string());
    }
    if (recordings.empty()) GTEST_SKIP() << "no stage has a recorded run yet";
    for (const std::string& path : recordings) {
        SCOPED_TRACE(path);
        const std::string report = Play(path, "");
        EXPECT_EQ(report.rfind("cleared ", 0), 0u) << report;
    }
}

}  // namespace
}  // namespace stagerun
