// A whole game played from the title through the whole program in one run: every stage in
// order, the ending, back to the title; then the records the program wrote at its end. The
// chain of small courses proves the run and its records on every build; the real game's
// recording, once it is made, proves the real stages.
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "game/records.h"
#include "game/state.h"
#include "gtest/gtest.h"
#include "program_run.h"
#include "support/files.h"
#include "support/run_folder_test.h"

namespace stagerun {
namespace {

constexpr std::uint16_t kEndingStage = 11;
constexpr std::uint16_t kFinishedBefore = 3;

class WholeGameTest : public testsupport::RunFolderTest {
protected:
    void SetUp() override {
        RunFolderTest::SetUp();
        if (HasFatalFailure()) return;
        // Records of earlier play: some finished games, no best times yet.
        ReadRecordsImage(nullptr, 0);
        g_Record.header[1] = kFinishedBefore;
        unsigned char bytes[RECORDS_FILE_SIZE];
        WriteRecordsImage(bytes);
        testsupport::WriteFile(folder.File("option.ini"),
                               std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    }

    // Plays the game and checks the run and the records file the program left.
    void PlayTheWholeGame(const std::string& recordingPath, const StageSources& sources) {
        const ProgramRun run = PlayInProgram(folder, recordingPath, sources);
        EXPECT_TRUE(run.exited);
        ASSERT_TRUE(run.cleared) << run.report;
        std::vector<std::uint16_t> inOrder(kEndingStage);
        std::iota(inOrder.begin(), inOrder.end(), std::uint16_t{1});
        EXPECT_EQ(run.stages, inOrder) << run.report;

        const std::string file = testsupport::ReadFile(folder.File("option.ini"));
        ASSERT_EQ(file.size(), RECORDS_FILE_SIZE);
        ReadRecordsImage(reinterpret_cast<const unsigned char*>(file.data()), file.size());
        EXPECT_EQ(g_Record.header[1], kFinishedBefore + 1);
        const std::uint32_t whole = g_Record.bestTimes[0];
        EXPECT_NE(whole, DEFAULT_BEST_TIME);
        // The first best of every stage is this run's split, and the whole run is their sum:
        // the run timer from stage 1's start to the end of the ending.
        std::uint32_t splits = 0;
        for (std::uint16_t stage = 1; stage <= kEndingStage; ++stage) {
            SCOPED_TRACE(stage);
            EXPECT_NE(g_Record.bestTimes[stage], DEFAULT_BEST_TIME);
            splits += g_Record.bestTimes[stage];
        }
        EXPECT_EQ(whole, splits);
        EXPECT_GE(whole, run.longestRunTime);
        EXPECT_LE(whole, run.longestRunTime + 2);
        EXPECT_EQ(g_Record.highestStage, kEndingStage);
    }
};

TEST_F(WholeGameTest, TheChainOfCoursesPlaysThroughTheEndingAndCountsTheGame) {
    PlayTheWholeGame(CORVALT_TEST_DATA "/chain.rec", ChainSources());
}

TEST_F(WholeGameTest, TheWholeGameRecordingClearsTheGame) {
    const std::string path = STAGE_RECORDINGS_DIR "/whole_game.rec";
    ASSERT_TRUE(std::filesystem::exists(path))
        << path << " is missing; make it with `stagerun search-game`";
    PlayTheWholeGame(path, {});
}

}  // namespace
}  // namespace stagerun
