// The whole program on the headless host, one child process per run.
#include <string>

#include "gtest/gtest.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "support/child_process.h"
#include "support/files.h"

namespace {

using testsupport::RunProgram;

// Holds the text that Report wrote in the child. Has looks for the line together with its newline,
// so "presents 4" does not match "presents 40"; a match may still begin within a line.
struct Seen {
    std::string report;
    bool Has(const std::string& line) const {
        return report.find(line + "\n") != std::string::npos;
    }
};

// Runs in the child, because the boxes, the window and the frame count live in that process's
// memory; the file carries them over to the parent.
void Report(const std::string& path) {
    std::string text;
    for (const auto& box : platform::testing::MessageBoxes())
        text += "box " + std::to_string(box.style) + " [" + box.caption + "] " + box.text +
                (box.owner ? " owned" : " unowned") + "\n";
    auto w = platform::testing::Window();
    text += "window " + std::to_string(w.x) + "," + std::to_string(w.y) + " " +
            std::to_string(w.clientWidth) + "x" + std::to_string(w.clientHeight) + " [" + w.title +
            "]" + (w.fullScreen ? " full" : " windowed") + "\n";
    text += "presents " + std::to_string(platform::testing::PresentCount()) + "\n";
    testsupport::WriteFile(path, text);
}

// All runs of one test share its folder, so settings saved by one run are there for the next.
class ProgramTest : public ::testing::Test {
protected:
    // Runs the program once in a child: the first lambda prepares the platform, the second writes
    // the report, and the parent then reads that into `seen`.
    testsupport::ChildResult Run(int answer, const std::function<void(int)>& frameHook) {
        auto result = RunProgram(
            folder.Path(),
            [&] {
                platform::testing::Reset();
                platform::testing::QueueMessageBoxAnswer(answer);
                platform::testing::SetFrameHook(frameHook);
            },
            [&](int) { Report(folder.File("report.txt")); });
        seen.report = testsupport::ReadFile(folder.File("report.txt"));
        return result;
    }

    // Escape goes down after frame `frame`; the title ends the program on the next one.
    static std::function<void(int)> EscapeAfter(int frame) {
        // The number is captured by value, since the returned function outlives this call. With 3,
        // the key goes down at the third presented frame and the next one ends the program, so 4
        // are presented.
        return [frame](int presented) {
            if (presented == frame) platform::testing::SetKey(DIK_ESCAPE, true);
        };
    }

    testsupport::TempFolder folder;
    Seen seen;
};

TEST_F(ProgramTest, ANormalRunLogsExactlyTheGoldenLog) {
    auto r = Run(IDNO, EscapeAfter(3));
    EXPECT_EQ(r.exitCode, 0);
    // The log is compared as a whole, so an added, changed or moved line fails the test.
    EXPECT_EQ(r.log,
              testsupport::ReadFile(std::string(CORVALT_TEST_DATA) + "/golden/normal_run.log"));
    EXPECT_TRUE(seen.Has("presents 4")) << seen.report;
}

TEST_F(ProgramTest, AsksForFullScreenWithYesNoAndCancel) {
    const std::string question = testsupport::Cp932("フルスクリーンで表示しますか？");
    auto r = Run(IDYES, EscapeAfter(2));
    EXPECT_EQ(r.exitCode, 0);
    // Style 3 is MB_YESNOCANCEL.
    EXPECT_TRUE(seen.Has("box 3 [Corvalt] " + question + " unowned")) << seen.report;
    EXPECT_TRUE(seen.Has("window 200,150 640x480 [Corvalt] full")) << seen.report;

    r = Run(IDNO, EscapeAfter(2));
    EXPECT_TRUE(seen.Has("window 200,150 640x480 [Corvalt] windowed")) << seen.report;

    // The hook can be empty because cancelling ends the program before its first frame.
    r = Run(IDCANCEL, nullptr);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.log, testsupport::LogText(
                         {"// X 初期化します----------------------------------------------",
                          "/*-------------------Begin PreStartUp---------------------------",
                          "---------------------End PreStartUp---------------------------*/",
                          "// End by PreStartUp -------------------------------------"}));
    EXPECT_TRUE(seen.Has("presents 0"));
}

TEST_F(ProgramTest, TheWindowModeComesFromTheSettingsFile) {
    struct Mode {
        std::string bytes;
        const char* window;
    };
    // The lengths are given because a string built from a plain literal would end at its first
    // zero byte. The first two bytes hold the window size, low byte first.
    const Mode modes[] = {
        {std::string("\0\0", 2), "window 440,330 160x120 [Corvalt] windowed"},
        {std::string("\1\0", 2), "window 360,270 320x240 [Corvalt] windowed"},
        {std::string("\3\0\0\0\0\0\0\0", 8), "window 0,0 960x720 [Corvalt] windowed"},
        // Outside 0..3 the size takes its default.
        {std::string("\7\0", 2), "window 200,150 640x480 [Corvalt] windowed"},
        {"", "window 440,330 160x120 [Corvalt] windowed"},  // empty: the start value 0
    };
    for (const Mode& m : modes) {
        // Written anew before each run, since the program saves its settings to this file when it
        // ends.
        testsupport::WriteFile(folder.File("config.ini"), m.bytes);
        Run(IDNO, EscapeAfter(2));
        EXPECT_TRUE(seen.Has(m.window)) << seen.report;
    }
}

TEST_F(ProgramTest, EscapeOnTheTitleEndsTheProgramOnItsFirstFrame) {
    // Escape goes down on the title and stays down: the program ends on that first frame.
    auto r = Run(IDNO, EscapeAfter(5));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(seen.Has("presents 6")) << seen.report;
}

}  // namespace
