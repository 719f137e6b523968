/*
 * Plays a recording through the whole program in a child process and hands the outcome back to the
 * test. A setup callback installs the stage sources and a frame hook; the hook drives the player
 * until the run is over, writes the report file, then presses the keys that end the program. The
 * parent shares no memory with the hook, so it parses that file to fill the result.
 */
#include "program_run.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "game/state.h"
#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "recording.h"
#include "stage_run.h"
#include "stage_sources.h"
#include "support/child_process.h"
#include "support/headless_game.h"

namespace stagerun {

namespace host = platform::testing;

ProgramRun PlayInProgram(const testsupport::TempFolder& folder, const std::string& recordingPath,
                         const StageSources& sources) {
    Recording recording;
    std::string error;
    // Not fatal: a recording that fails to parse marks the test failed, yet the child is still
    // started.
    EXPECT_TRUE(ParseRecording(testsupport::ReadFile(recordingPath), recording, error))
        << recordingPath << ": " << error;
    const std::string reportPath = folder.File("report.txt");
    // The frames the program needs at most (the title, the stage starts, the run, the grace
    // after it, the ending, and the way out) at no less than real speed: the sanitizer builds
    // play a few hundred frames a second.
    const int seconds = 120 + static_cast<int>(recording.frames.size() / 60);
    ProgramRun run;
    const auto result = testsupport::RunProgram(
        folder.Path(),
        [&] {
            host::Reset();
            testsupport::ResetKeyboardReader();
            host::QueueMessageBoxAnswer(IDNO);
            // Static, as is the player below, because the frame hook goes on running after this
            // setup callback has returned.
            static std::vector<std::unique_ptr<LoadedStageSource>> loaded;
            for (const auto& [stage, path] : sources) {
                loaded.push_back(std::make_unique<LoadedStageSource>());
                if (loaded.back()->Load(path, OBJECT_KINDS_HEADER)) loaded.back()->Install(stage);
            }
            static RecordingPlayer* player = new RecordingPlayer(recording);
            host::SetFrameHook([reportPath](int) {
                static int quitIn = -1;
                static std::uint32_t longestRunTime = 0;
                if (!player->Done()) {
                    player->AfterFrame();
                    // Taken before the second Done() test, so the frame that ends the run counts
                    // too.
                    longestRunTime = std::max(longestRunTime, g_RunTime);
                    if (player->Done()) {
                        std::string report = player->phase() == RecordingPlayer::Phase::Cleared
                                                 ? "cleared"
                                                 : "failed";
                        report += " " + std::to_string(player->frame()) + " " +
                                  std::to_string(longestRunTime) + "\nstages";
                        for (std::uint16_t s : player->stagesReached())
                            report += " " + std::to_string(s);
                        // Written before the way out begins, so the outcome survives even if the
                        // program then fails to end in time.
                        testsupport::WriteFile(reportPath, report + "\n");
                        quitIn = 0;
                    }
                    return;
                }
                // Escape to the title, then Escape again ends the program.
                ++quitIn;
                // Down at 1, up at 2 and 3, down from 4 on: the gap makes the second Escape a
                // fresh press.
                host::SetKey(DIK_ESCAPE, quitIn == 1 || quitIn >= 4);
            });
        },
        nullptr, seconds);
    run.exited = result.exited;
    run.report = testsupport::ReadFile(reportPath);
    std::istringstream in(run.report);
    // "cleared 900 850", then "stages 1 2": word swallows the label, leaving only numbers for the
    // loop. An empty report leaves cleared false and the numbers zero.
    std::string outcome, word;
    in >> outcome >> run.frame >> run.longestRunTime >> word;
    run.cleared = outcome == "cleared";
    for (std::uint16_t stage = 0; in >> stage;) run.stages.push_back(stage);
    return run;
}

}  // namespace stagerun
