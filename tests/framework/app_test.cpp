// Whole runs of the framework's life cycle, each in a child process of its own.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/d3d.h"
#include "gtest/gtest.h"
#include "platform/testing.h"
#include "support/child_process.h"
#include "support/files.h"
#include "test_program.h"

namespace {

using platform::testing::Fault;
using platform::testing::SetFault;
using testprogram::CurrentHooks;
using testsupport::LogText;
using testsupport::RunProgram;

// Logged before any window exists. The tests pick entries by position: kStart[0] to kStart[3] end
// with the line that the game's PreStartUp hook writes, and a cancelled start lacks the last
// entry, so a new line here shifts those indexes.
const std::vector<std::string> kStart = {
    "// X 初期化します----------------------------------------------",
    "/*-------------------Begin PreStartUp---------------------------",
    "test: PreStartUp",
    "---------------------End PreStartUp---------------------------*/",
};

// Follows kStart once the window has been created. The first nine entries, up to the PixelShader
// line, come before the attempt to create the device; the failed device test slices exactly that
// many, so a line added above CreateDevice must change the 9 there too.
const std::vector<std::string> kDevice = {
    "//DirectX9 初期化します---------------------------------------",
    "Direct3DCreate9\t\t: Succeeded",
    "GetAdapterDisplayMode\t: Succeeded",
    "D3DDISPLAYMODE\t\t: Width=1024 Height=768 RefreshRate=60 Format=22",
    "FullScene Antialiasing\t: OK",
    "ChangeBackBufferFormat\t: CurrentFormat(22)",
    "Resolution\t\t: 320x240",
    "VertexShader\t\t: ver3.0 support",
    "PixelShader\t\t: ver3.0 support",
    "CreateDevice\t\t: HAL & HardWare T&L",
    "TextureRendering\t\t: Support",
    "CXD3D::InitD3D\t\t: Succeeded",
    "CX3DPrim::Init\t\t: Not Support D3DFVF_PSIZE",
    "CXCG::Init\t\t: Succeeded",
    "/*-------------------Begin PostStartUp---------------------------",
    "test: PostStartUp",
    "---------------------End PostStartUp---------------------------*/",
    "CXFont::Init\t\t: Succeeded",
};

// The first frame sets up the pads, the keyboard and the mouse, in that order.
const std::vector<std::string> kPads = {
    "DirectInput8Create\t\t: GamePad Succeeded",
    "EnumDevices\t\t: GamePad Succeeded",
    "Usable GamePad\t\t: 0",
    "CXPad::Init\t\t: Succeeded",
};

const std::vector<std::string> kKeyboard = {
    "DirectInput8Create\t\t: Keyboard Succeeded",
    "CreateDevice\t\t: Keyboard Succeeded",
    "SetDataFormat\t\t: Keyboard Succeeded",
    "SetCooperativeLevel\t: Keyboard Succeeded",
    "CXKey::SetupKey\t\t: Succeeded",
    "CXKey::Init\t\t: Succeeded",
};

const std::vector<std::string> kMouse = {
    "DirectInput8Create\t\t: Mouse Succeeded", "CreateDevice\t\t: Mouse Succeeded",
    "SetDataFormat\t\t: Mouse Succeeded",      "SetCooperativeLevel\t: Mouse Succeeded",
    "SetProperty\t\t: Mouse Succeeded",        "CXMouse::Init\t\t: Succeeded",
};

// The game's CleanUp comes first, while the framework's objects still stand. The Destroy lines do
// not depend on a successful set-up: eight pads are listed although kPads counts 0 usable ones,
// and the same list is expected when PostStartUp fails before the first frame has set up any
// input.
const std::vector<std::string> kShutdown = {
    "/*-------------------Call CleanUp----------------------------",
    "test: CleanUp",
    "---------------------End CleanUp---------------------------*/",
    "CXD3D::Destroy",
    "CXApp::Destroy",
    "CXFps::Destroy",
    "CXFont::Destroy",
    "CXPad::Destroy",
    "CXPad::Destroy",
    "CXPad::Destroy",
    "CXPad::Destroy",
    "CXPad::Destroy",
    "CXPad::Destroy",
    "CXPad::Destroy",
    "CXPad::Destroy",
    "CXKey::Destroy",
    "CXMouse::Destroy",
};

// Keeps the parts in the order given, since LogText is compared with the whole log and a misplaced
// block counts as a failure.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What the child saw, left in a file: message boxes, frames, window and cursor.
void Report(const std::string& path, int result) {
    // One fact per line, each ended by a newline. Reported searches for a line together with that
    // newline, so a changed word here breaks the tests that look for it.
    std::string text = "result " + std::to_string(result) + "\n";
    for (const auto& box : platform::testing::MessageBoxes())
        text += "box [" + box.caption + "] " + box.text + "\n";
    // Read after the run has ended, so the window fields tell what is left of it: "none" means it
    // was never created or was already destroyed.
    auto window = platform::testing::Window();
    text += "presents " + std::to_string(platform::testing::PresentCount()) + "\n";
    text += "mainloops " + std::to_string(testprogram::MainLoopCalls()) + "\n";
    text += std::string("window ") + (window.exists ? "exists" : "none") +
            (window.visible ? " shown" : " hidden") + "\n";
    text += "cursor " + std::to_string(platform::testing::CursorShowCount()) + "\n";
    testsupport::WriteFile(path, text);
}

// Each test prepares a run, lets the child play it to its end and then judges three things: the
// exit code, the log, and the report file. The file is needed because window, cursor and counters
// live in the child's memory, which the parent can't see.
class AppTest : public ::testing::Test {
protected:
    // The first lambda given to RunProgram sets up the child before the program starts, the second
    // receives the program's result once it is over. prepare may be empty, for a run with no hooks
    // or faults.
    testsupport::ChildResult Run(const std::function<void()>& prepare) {
        auto result = RunProgram(
            folder.Path(),
            [&] {
                // Reset and the cleared hooks must come before prepare, or they would wipe out the
                // faults and hooks that the test has just set.
                platform::testing::Reset();
                CurrentHooks() = {};
                if (prepare) prepare();
            },
            [&](int code) { Report(folder.File("report.txt"), code); });
        // A second Run in the same test overwrites the report, so Reported speaks of the latest
        // run.
        report = testsupport::ReadFile(folder.File("report.txt"));
        return result;
    }

    // The added newline pins the end of the line: "presents 3" does not match "presents 30". The
    // start is not pinned, so a text that is the tail of a longer line matches as well.
    bool Reported(const std::string& line) const {
        return report.find(line + "\n") != std::string::npos;
    }

    // Holds the child's working files and the report. Runs within one test share it, while the
    // next test gets a new one.
    testsupport::TempFolder folder;
    std::string report;
};

TEST_F(AppTest, CancelInPreStartUpLeavesFourLinesAndNoWindow) {
    auto r = Run([] { CurrentHooks().preStartUp = [] { return -1; }; });
    // An exit status keeps the low eight bits, so a result of -1 arrives as 255.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.log, LogText({kStart[0], kStart[1], kStart[2], kStart[3],
                              "// End by PreStartUp -------------------------------------"}));
    EXPECT_TRUE(Reported("window none hidden"));
}

TEST_F(AppTest, ASecondInstanceEndsAfterPreStartUpWithoutAWindow) {
    std::string mutexes = folder.File("mutexes");
    platform::testing::SetMutexFolder(mutexes);
    // The test process itself plays the first instance: it holds the named mutex while the child
    // starts. Both sides must use the same mutex folder, or the child would not find the name
    // taken.
    HANDLE first = CreateMutexA(nullptr, FALSE, "X Mutex");
    ASSERT_NE(first, nullptr);
    // The expected log below has none of this text, so old contents must not turn up in the log of
    // a later start.
    testsupport::WriteFile(folder.File("DEBUG.TXT"), "the first instance's log\r\n");
    auto r = Run([&] { platform::testing::SetMutexFolder(mutexes); });
    CloseHandle(first);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.log, LogText(kStart));
    EXPECT_TRUE(Reported("window none hidden"));

    // Once the first instance has ended, the name is free again.
    auto again = Run([&] {
        platform::testing::SetMutexFolder(mutexes);
        // Returning 1 asks to quit in the first frame, so this run ends by itself.
        CurrentHooks().mainLoop = [] { return 1; };
    });
    EXPECT_EQ(again.exitCode, 0);
}

TEST_F(AppTest, WindowClassAndWindowFailuresShowABoxAndEndWithZero) {
    struct Case {
        Fault fault;
        const char* box;
    };
    // The exit code is 0 here, as after a normal run, so only the message box and the short log
    // show that the start failed.
    for (const Case& c : {Case{Fault::RegisterClassEx, "box [X : message] RegisterClassEx Failed."},
                          Case{Fault::CreateWindowEx, "box [X : message] CreateWindow Failed."}}) {
        auto r = Run([&] { SetFault(c.fault); });
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.log, LogText(kStart));  // no CleanUp
        EXPECT_TRUE(Reported(c.box)) << report;
    }
}

TEST_F(AppTest, AFailedDeviceEndsWithMinusOneAndNoShutDown) {
    auto r = Run([] {
        // All three faults are needed. Device creation falls back from one kind to the next, and a
        // single one left working would let the start succeed.
        SetFault(Fault::CreateDeviceHalHardware);
        SetFault(Fault::CreateDeviceHalSoftware);
        SetFault(Fault::CreateDeviceRef);
    });
    EXPECT_EQ(r.exitCode, 255);
    std::vector<std::string> expected = Join({kStart, {kDevice.begin(), kDevice.begin() + 9}});
    expected.push_back("CreateDevice\t\t: Failed");
    expected.push_back("CXD3D::InitD3D\t\t: Failed");
    EXPECT_EQ(r.log, LogText(expected));
    // The window is made before the device but not shown until later, so a failed device leaves it
    // existing and hidden.
    EXPECT_TRUE(Reported("window exists hidden"));

    // Fails at the first Direct3D call, so only the heading from kDevice, the failed call and
    // InitD3D's own verdict follow kStart.
    r = Run([] { SetFault(Fault::Direct3DCreate9); });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(
        r.log,
        LogText(Join(
            {kStart, {kDevice[0], "Direct3DCreate9\t\t: Failed", "CXD3D::InitD3D\t\t: Failed"}})));
}

TEST_F(AppTest, PostStartUpFailingShutsDownSafelyWithOne) {
    auto r = Run([] { CurrentHooks().postStartUp = [] { return -1; }; });
    // The hook's -1 is not passed on: this way out has its own result, 1, and unlike a failed
    // device it goes through the whole shutdown.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.log, LogText(Join({kStart,
                                   kDevice,
                                   {"//----------------Exit Safely----------------------"},
                                   kShutdown})));
    EXPECT_TRUE(Reported("window exists hidden"));
    EXPECT_TRUE(Reported("presents 0"));
}

TEST_F(AppTest, MainLoopAskingToQuitPresentsThatFrameThenShutsDown) {
    // MainLoopCalls already includes the call in progress, so the third call returns 1. Its frame
    // is still presented, which gives 3 presents for 3 calls.
    auto r = Run(
        [] { CurrentHooks().mainLoop = [] { return testprogram::MainLoopCalls() == 3 ? 1 : 0; }; });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.log, LogText(Join({kStart, kDevice, kPads, kKeyboard, kMouse, kShutdown})));
    EXPECT_TRUE(Reported("presents 3"));
    EXPECT_TRUE(Reported("mainloops 3"));
    EXPECT_TRUE(Reported("window exists shown"));
    EXPECT_TRUE(Reported("cursor 0"));  // hidden at start, shown again at the end
}

TEST_F(AppTest, TheCloseBoxDestroysTheWindowBeforeCleanUp) {
    auto r = Run([] {
        platform::testing::SetFrameHook([](int frame) {
            if (frame == 2) platform::testing::PressCloseBox();
        });
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.log,
              LogText(Join({kStart,
                            kDevice,
                            kPads,
                            kKeyboard,
                            kMouse,
                            {"//---------------- WM_DESTROY Dispatched----------------------"},
                            kShutdown})));
    EXPECT_TRUE(Reported("presents 2"));
    EXPECT_TRUE(Reported("window none hidden"));
    // The show count goes from 0 to -1 when the cursor is hidden, to 0 at WM_DESTROY and to 1
    // after the loop.
    EXPECT_TRUE(Reported("cursor 1"));  // shown by WM_DESTROY and again after the loop
}

TEST_F(AppTest, NoFrameRunsWhileTheWindowIsInactive) {
    auto r = Run([] {
        platform::testing::SetFrameHook([](int frame) {
            // The focus is lost early and for long, and the run can only end at frame 5, after it
            // has come back. Were frames run meanwhile, the main loop hook would log a line and
            // spoil the expected log.
            if (frame == 2) platform::testing::LoseFocus(50);
            if (frame == 5) platform::testing::PressCloseBox();
        });
        CurrentHooks().mainLoop = [] {
            if (!platform::testing::HasFocus()) g_App.Log("test: a frame without focus");
            return 0;
        };
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.log.find("without focus"), std::string::npos);
    EXPECT_EQ(r.log,
              LogText(Join({kStart,
                            kDevice,
                            kPads,
                            kKeyboard,
                            kMouse,
                            {"//---------------- WM_DESTROY Dispatched----------------------"},
                            kShutdown})));
    EXPECT_TRUE(Reported("presents 5"));
    EXPECT_TRUE(Reported("mainloops 5"));
}

TEST_F(AppTest, AFailedBeginSceneSkipsTheGameButStillPresents) {
    auto r = Run([] {
        platform::testing::SetFrameHook([](int frame) {
            // The fault is switched on at frames 1 and 2 and off again at frame 3, so two of the
            // four frames never reach the main loop, yet all four are presented.
            SetFault(Fault::BeginScene, frame == 1 || frame == 2);
            if (frame == 4) platform::testing::PressCloseBox();
        });
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Reported("presents 4"));
    EXPECT_TRUE(Reported("mainloops 2"));
}

TEST_F(AppTest, AFailedPresentResetsTheDeviceAndTheGameRunsOn) {
    auto r = Run([] {
        SetFault(Fault::Present);
        CurrentHooks().mainLoop = [] {
            // The main loop runs before its frame is presented, so clearing the fault in call 3
            // already lets frame 3 through. Frames 1 and 2 fail, and 5 calls leave 3 presents.
            if (testprogram::MainLoopCalls() == 3) SetFault(Fault::Present, false);
            return testprogram::MainLoopCalls() == 5 ? 1 : 0;
        };
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Reported("mainloops 5"));
    EXPECT_TRUE(Reported("presents 3"));  // frames 3, 4 and 5 reached the screen
}

}  // namespace
