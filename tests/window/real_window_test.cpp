// The program as a user starts it, on a private X server: the start-up question answered
// with the mouse, the title in the window, a few keys, Escape to end; then the exit code,
// the log and the settings file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "support/files.h"
#include "x_display.h"

namespace {

using namespace std::chrono_literals;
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
            // Only read by a program built with the sanitizers.
            setenv("LSAN_OPTIONS", ("suppressions=" + suppressions).c_str(), 1);
            execl(folder_.File("Corvalt").c_str(), "Corvalt", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // The exit code, or -1 when the program has not ended within the time.
    int WaitForExit(std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(program_, &status, WNOHANG) == program_) {
                program_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    static bool WaitForWindow(const XDisplay& x, bool withClass, WindowInfo& found,
                              int attempts = 200) {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            auto windows = FindWindows(x, "Corvalt", withClass);
            if (!windows.empty()) {
                found = windows.front();
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    static Capture Grab(const XDisplay& x, const WindowInfo& window) {
        Capture capture;
        windowtest::ParseXwd(x.Run("xwd -silent -id " + window.id + " 2>/dev/null"), capture);
        return capture;
    }

    // A key held long enough for the program to see it in a frame.
    static void Press(const XDisplay& x, const std::string& key) {
        x.Run("xdotool keydown " + key);
        std::this_thread::sleep_for(150ms);
        x.Run("xdotool keyup " + key);
        std::this_thread::sleep_for(300ms);
    }

    testsupport::TempFolder folder_;
    pid_t program_ = -1;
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

    // "Full screen?" in SDL's box: Yes, No, Cancel in a row; No is the middle one.
    WindowInfo box;
    ASSERT_TRUE(WaitForWindow(x, false, box)) << "the start-up question did not appear";
    // A click that comes before the box is drawn at its final place is lost (a slow sanitizer
    // build on a busy machine): look for the box again and click again until the game's
    // window appears.
    WindowInfo window;
    bool opened = false;
    for (int click = 0; click < 6 && !opened; ++click) {
        std::this_thread::sleep_for(500ms);
        if (!WaitForWindow(x, false, box, 20)) {
            opened = WaitForWindow(x, true, window, 100);
            continue;
        }
        const int noX = box.x + box.width / 2, noY = box.y + box.height - 29;
        x.Run("xdotool mousemove " + std::to_string(noX) + " " + std::to_string(noY));
        std::this_thread::sleep_for(200ms);
        x.Run("xdotool mousedown 1");
        std::this_thread::sleep_for(100ms);
        x.Run("xdotool mouseup 1");
        opened = WaitForWindow(x, true, window, 100);
    }
    ASSERT_TRUE(opened) << "no game window";
    EXPECT_EQ(window.width, 640);  // the default window size
    EXPECT_EQ(window.height, 480);
    Capture title;
    for (int attempt = 0; attempt < 100 && title.Colours() < 16; ++attempt) {
        std::this_thread::sleep_for(100ms);
        title = Grab(x, window);
    }
    ASSERT_GE(title.Colours(), 16) << "the window shows no picture";

    // Keys reach the program: a cursor key, then the jump key (decide) that leaves the title
    // for a stage; the picture changes as the program answers them.
    bool changed = false;
    for (const char* key : {"Down", "x", "x"}) {
        Press(x, key);
        for (int look = 0; look < 10 && !changed; ++look) {
            changed = Grab(x, window).pixels != title.pixels;
            std::this_thread::sleep_for(100ms);
        }
    }
    EXPECT_TRUE(changed) << "the picture never changed";

    // Escape leaves a stage for the title and ends the program on the title.
    int exitCode = -1;
    for (int attempt = 0; attempt < 3 && exitCode < 0; ++attempt) {
        Press(x, "Escape");
        exitCode = WaitForExit(5s);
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
    const std::string command = "cd '" + folder.Path() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                "timeout 20 ./Corvalt 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, got);
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 124) << "still running after 20 s";
    EXPECT_NE(output.find("needs a desktop session (X11 or Wayland)"), std::string::npos) << output;
    // It ends by the failure path of the window's creation: no device, no frame loop.
    const std::string log = testsupport::ReadFile(folder.File("DEBUG.TXT"));
    EXPECT_NE(log.find("End PreStartUp"), std::string::npos) << log;
    EXPECT_EQ(log.find("CXD3D::InitD3D"), std::string::npos) << log;
}
