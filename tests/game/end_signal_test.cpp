// SIGTERM and SIGINT end the whole program through its normal shut-down, in a child process.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/testing.h"
#include "support/child_process.h"
#include "support/files.h"

namespace {

TEST(EndSignalTest, TheFrameLoopShutsDownAndSavesTheSettings) {
    struct Case {
        int signal;
        // Both signals on the first frame, and one after the loop has run for a while.
        int frame;
    } cases[] = {{SIGTERM, 1}, {SIGINT, 1}, {SIGTERM, 40}};
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        auto result = testsupport::RunProgram(folder.Path(), [&] {
            platform::testing::Reset();
            platform::testing::QueueMessageBoxAnswer(IDNO);
            platform::testing::SetFrameHook([&](int frame) {
                if (frame == c.frame) raise(c.signal);
            });
        });
        EXPECT_TRUE(result.exited) << c.signal << " at " << c.frame;
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.log.find("WM_DESTROY Dispatched"), std::string::npos) << result.log;
        const std::string last = "CXMouse::Destroy\r\n";  // the shut-down ran to its end
        // The last occurrence must start where the log's final bytes begin, so nothing may be
        // logged after it.
        EXPECT_EQ(result.log.rfind(last), result.log.size() - last.size());
        // The folder starts without a config.ini, so its 8 bytes come from the save at shut-down.
        EXPECT_EQ(testsupport::ReadFile(folder.File("config.ini")).size(), 8u);
    }
}

// Both signals are raised within one call of the frame hook, before the loop can act on the first.
// The second ends the process at once, so there is no normal exit to observe.
TEST(EndSignalTest, ASecondSignalEndsAProgramThatHasNotShutDownYet) {
    testsupport::TempFolder folder;
    auto result = testsupport::RunProgram(folder.Path(), [] {
        platform::testing::Reset();
        platform::testing::QueueMessageBoxAnswer(IDNO);
        platform::testing::SetFrameHook([](int frame) {
            if (frame == 2) {
                raise(SIGTERM);
                raise(SIGTERM);
            }
        });
    });
    EXPECT_FALSE(result.exited);  // ended by the signal itself
}

TEST(EndSignalTest, TheStartUpQuestionLeftUnansweredEndsAsCancel) {
    testsupport::TempFolder folder;
    auto result = testsupport::RunProgram(
        folder.Path(),
        [] {
            platform::testing::Reset();
            // This leaves the box waiting, so that the signal is what ends it.
            platform::testing::QueueMessageBoxAnswer(platform::testing::kNoAnswer);
            // The end request comes while the question waits, however late it is shown.
            std::thread([] {
                // Waits until the question is on show, as an earlier signal would meet the
                // start-up at another point. The thread is detached because destroying a joinable
                // std::thread terminates the program, and this set-up has to return before the
                // question can appear.
                while (platform::testing::MessageBoxCount() == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                kill(getpid(), SIGTERM);
            }).detach();
        },
        nullptr, 20);
    EXPECT_TRUE(result.exited);
    // The same exit code and log as for a question answered with Cancel.
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.log, testsupport::LogText(
                              {"// X 初期化します----------------------------------------------",
                               "/*-------------------Begin PreStartUp---------------------------",
                               "---------------------End PreStartUp---------------------------*/",
                               "// End by PreStartUp -------------------------------------"}));
}

}  // namespace
