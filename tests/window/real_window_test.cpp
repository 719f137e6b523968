// The program as a user starts it, on a private X server: the start-up question answered
// with the mouse, the title in the window, a few keys, Escape to end; then the exit code,
// the log and the settings file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "gtest/gtest.h"
#include "support/files.h"
#include "support/worked_time.h"
#include "x_display.h"

namespace {

using windowtest::Capture;
using windowtest::FindWindows;
using windowtest::WindowInfo;
using windowtest::XDisplay;

class RealWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (program_ > 0) {
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
        }
    }

    void Start(const XDisplay& x) {
        const std::string suppressions = folder_.File("lsan.supp");
        testsupport::WriteFile(suppressions, windowtest::kSystemLibraryLeaks);
        program_ = fork();
        if (program_ == 0) {
            if (chdir(folder_.Path().c_str()) != 0) _exit(126);
            setenv("DISPLAY", x.Name().c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            // Its single-instance lock of its own: a game or another test run elsewhere on the
            // machine is not this program's first copy.
            setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
            // Only read by a program built with the sanitizers.
            setenv("LSAN_OPTIONS", ("suppressions=" + suppressions).c_str(), 1);
            execl(folder_.File("Corvalt").c_str(), "Corvalt", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Asks `done` again and again until it holds; false once the program has ended or has
    // worked `limit` of processor time meanwhile.
    bool WaitWhileItWorks(const std::function<bool()>& done, std::chrono::seconds limit) {
        return testsupport::WaitWhileWorking(program_, limit, done, [&] { return Ended(); });
    }

    // Whether the program has ended; its exit code (-1 after a signal) is then in `exitCode_`.
    bool Ended() {
        if (program_ <= 0) return true;
        int status = 0;
        if (waitpid(program_, &status, WNOHANG) != program_) return false;
        program_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }

    // The exit code, or -1 when the program has not ended within the time.
    int WaitForExit(std::chrono::seconds limit) {
        return WaitWhileItWorks([&] { return Ended(); }, limit) ? exitCode_ : -1;
    }

    // The one window of that kind, once it is mapped; false when none is within the time or
    // the program ends first (its exit code is then in `exitCode_`).
    bool WaitForWindow(const XDisplay& x, bool withClass, WindowInfo& found,
                       std::chrono::seconds limit) {
        return WaitWhileItWorks(
                   [&] {
                       if (Ended()) return true;
                       auto windows = FindWindows(x, "Corvalt", withClass);
                       if (windows.empty() || !windowtest::Viewable(x, windows.front().id))
                           return false;
                       found = windows.front();
                       return true;
                   },
                   limit) &&
               program_ > 0;
    }

    // The question box where it stays and drawn: the same place twice running, and its buttons
    // on it (an undrawn box is one colour). A click before then can be lost.
    bool WaitForDrawnBox(const XDisplay& x, WindowInfo& box, std::chrono::seconds limit) {
        WindowInfo last;
        bool shown = true;
        return WaitWhileItWorks(
                   [&] {
                       if (!WaitForWindow(x, false, box, limit)) return !(shown = false);
                       const bool settled = box.id == last.id && box.x == last.x &&
                                            box.y == last.y && box.width == last.width &&
                                            box.height == last.height;
                       last = box;
                       return settled && windowtest::Grab(x, box.id).Colours() >= 3;
                   },
                   limit) &&
               shown;
    }

    // A picture that differs from the one before, `frames` times: so many frames presented.
    // False when the window has gone (the program ended) or the picture stands still.
    bool WaitForFrames(const XDisplay& x, const WindowInfo& window, int frames) {
        Capture before = windowtest::Grab(x, window.id);
        for (int frame = 0; frame < frames; ++frame) {
            Capture now;
            if (!WaitWhileItWorks(
                    [&] {
                        now = windowtest::Grab(x, window.id);
                        return now.pixels.empty() || now.pixels != before.pixels;
                    },
                    std::chrono::seconds(10)) ||
                now.pixels.empty())
                return false;
            before = std::move(now);
        }
        return true;
    }

    // A key held until the program has polled it (the title moves every frame, so two new
    // pictures after the key went down mean a whole frame saw it), then let go the same way.
    void Press(const XDisplay& x, const WindowInfo& window, const std::string& key) {
        x.Run("xdotool keydown " + key);
        const bool seen = WaitForFrames(x, window, 2);
        x.Run("xdotool keyup " + key);
        if (!seen) return;
        WaitForFrames(x, window, 2);
    }

    testsupport::TempFolder folder_;
    pid_t program_ = -1;
    int exitCode_ = -1;
};

TEST_F(RealWindowTest, StartedAnsweredPlayedAndEndedAsAUserWould) {
    XDisplay x;
    if (!x.Ready()) GTEST_SKIP() << "the real-window test needs Xvfb: " << x.Why();
    int tools = -1;
    x.Run("command -v xdotool xwd xwininfo >/dev/null", &tools);
    ASSERT_EQ(tools, 0) << "xdotool, xwd and xwininfo are needed (scripts/setup installs them)";
    ASSERT_TRUE(testsupport::LinkAssetFolders(CORVALT_RUN_DIR, folder_));
    ASSERT_TRUE(testsupport::PlaceProgram(CORVALT_RUN_DIR, folder_));
    Start(x);

    // "Full screen?" in SDL's box: Yes, No, Cancel in a row; No is the middle one. The box has
    // taken the click when it goes away; a click it missed is given again.
    constexpr auto kLimit = std::chrono::seconds(60);  // of the program's processor time
    WindowInfo box;
    bool answered = false;
    for (int click = 0; click < 3 && !answered; ++click) {
        ASSERT_TRUE(WaitForDrawnBox(x, box, kLimit))
            << "the start-up question did not appear; exit code " << exitCode_;
        const int noX = box.x + box.width / 2, noY = box.y + box.height - 29;
        // One connection, so the server takes the move before the button.
        x.Run("xdotool mousemove " + std::to_string(noX) + " " + std::to_string(noY) + " click 1");
        // On the clock: a box that missed the click waits without working.
        answered = windowtest::WaitUntil([&] { return FindWindows(x, "Corvalt", false).empty(); },
                                         std::chrono::seconds(30));
    }
    ASSERT_TRUE(answered) << "the question box never took the click";
    WindowInfo window;
    ASSERT_TRUE(WaitForWindow(x, true, window, kLimit))
        << "no game window; exit code " << exitCode_;
    EXPECT_EQ(window.width, 640);  // the default window size
    EXPECT_EQ(window.height, 480);
    Capture title;
    WaitWhileItWorks(
        [&] {
            title = windowtest::Grab(x, window.id);
            return title.Colours() >= 16;
        },
        kLimit);
    ASSERT_GE(title.Colours(), 16) << "the window shows no picture";

    // Keys reach the program: a cursor key, then the jump key (decide) that leaves the title
    // for a stage; the picture changes as the program answers them.
    for (const char* key : {"Down", "x", "x"}) Press(x, window, key);
    EXPECT_NE(windowtest::Grab(x, window.id).pixels, title.pixels) << "the picture never changed";

    // Escape leaves a stage for the title and ends the program on the title.
    int exitCode = -1;
    for (int attempt = 0; attempt < 3 && exitCode < 0; ++attempt) {
        Press(x, window, "Escape");
        exitCode = WaitForExit(std::chrono::seconds(10));
    }
    EXPECT_EQ(exitCode, 0);

    const std::string log = testsupport::ReadFile(folder_.File("DEBUG.TXT"));
    EXPECT_NE(log.find("CXD3D::InitD3D\t\t: Succeeded"), std::string::npos) << log;
    EXPECT_NE(log.find("CXMouse::Destroy"), std::string::npos) << "no clean shut-down:\n" << log;
    const std::string config = testsupport::ReadFile(folder_.File("config.ini"));
    ASSERT_EQ(config.size(), 8u) << "config.ini not written";
    EXPECT_EQ(config[0], 2) << "the window size setting";  // 640x480
}

}  // namespace

// Without any display SDL would run the program on a driver that shows nothing, forever.
TEST(NoDisplayTest, TheProgramSaysItNeedsADesktopAndEnds) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(testsupport::LinkAssetFolders(CORVALT_RUN_DIR, folder));
    ASSERT_TRUE(testsupport::PlaceProgram(CORVALT_RUN_DIR, folder));
    // Bounded by its processor time, which a busy machine does not stretch; ten times as long
    // on the clock for a program that waits without working.
    const std::string command = "cd '" + folder.Path() +
                                "' && ulimit -t 20 && env -u DISPLAY -u WAYLAND_DISPLAY "
                                "-u SDL_VIDEODRIVER XDG_RUNTIME_DIR='" +
                                folder.Path() + "' timeout 200 ./Corvalt 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, got);
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 124) << "still running after 200 s";
    EXPECT_NE(WEXITSTATUS(status), 128 + SIGXCPU) << "still running after 20 s of work";
    EXPECT_NE(output.find("needs a desktop session (X11 or Wayland)"), std::string::npos) << output;
    // It ends by the failure path of the window's creation: no device, no frame loop.
    const std::string log = testsupport::ReadFile(folder.File("DEBUG.TXT"));
    EXPECT_NE(log.find("End PreStartUp"), std::string::npos) << log;
    EXPECT_EQ(log.find("CXD3D::InitD3D"), std::string::npos) << log;
}
