/*
 * Drives a CXMouse frame by frame with scripted motion, wheel turns and buttons, and checks its
 * counters, positions and log. The first update does the set-up and logs each step; later updates
 * read the device and carry the results forward. A read that fails leaves the results alone and
 * tries to acquire the device for a later update. Injected faults and a lost focus exercise that
 * path, and the last test breaks the set-up at one step after another.
 */
#include <string>
#include <vector>

#include "framework/mouse.h"
#include "input_fixture.h"

namespace {

using platform::testing::Fault;
using platform::testing::SetFault;
using platform::testing::SetMouseButton;
using testsupport::LogText;

// One line per set-up step, in the order they run. The position matters: the failure test takes
// the first n lines as the steps that worked and line n as the one that failed.
const std::vector<std::string> kSetUp = {
    "DirectInput8Create\t\t: Mouse Succeeded", "CreateDevice\t\t: Mouse Succeeded",
    "SetDataFormat\t\t: Mouse Succeeded",      "SetCooperativeLevel\t: Mouse Succeeded",
    "SetProperty\t\t: Mouse Succeeded",        "CXMouse::Init\t\t: Succeeded",
};

class MouseTest : public inputtest::ReaderTest {
protected:
    // Also runs after a test that has destroyed the mouse itself, so a second Destroy must find
    // nothing left to release.
    void TearDown() override { mouse.Destroy(); }
    CXMouse mouse;
};

TEST_F(MouseTest, SetsUpOnceInTheFirstUpdate) {
    mouse.Update();
    mouse.Update();
    EXPECT_EQ(Log(), LogText(kSetUp));
    EXPECT_EQ(mouse.hWnd, window);
    mouse.Destroy();
    EXPECT_EQ(mouse.device, nullptr);
    EXPECT_EQ(mouse.directInput, nullptr);
    std::vector<std::string> lines = kSetUp;
    lines.push_back("CXMouse::Destroy");
    EXPECT_EQ(Log(), LogText(lines));
}

TEST_F(MouseTest, ButtonsCountByTheHoldRule) {
    mouse.Update();
    SetMouseButton(0, true);
    // Button 7 is the last of the eight in DIMOUSESTATE2, so both ends of the table are covered.
    SetMouseButton(7, true);
    for (int f = 1; f <= 300; ++f) {
        mouse.Update();
        // The count grows by one per frame and stops at 255, well before the 300th frame.
        ASSERT_EQ(mouse.counters[0], f < 255 ? f : 255) << f;
    }
    EXPECT_EQ(mouse.counters[7], 255);
    EXPECT_EQ(mouse.counters[1], 0);
    EXPECT_EQ(mouse.pressed[0], 1);
    SetMouseButton(0, false);
    mouse.Update();
    // -1 marks the frame after the release; the next update turns it into 0.
    EXPECT_EQ(mouse.counters[0], -1);
    EXPECT_EQ(mouse.pressed[0], 0);
    mouse.Update();
    EXPECT_EQ(mouse.counters[0], 0);
}

TEST_F(MouseTest, AxesAccumulateAndTheWheelGivesItsDirection) {
    mouse.Update();
    struct Step {
        int dx, dy, wheel;
        int x, y, z, direction;
    };
    // x, y and z are running sums, while the direction is the sign of this frame's wheel turn
    // alone: after -120 and -240, z stays at -360 in the still frame but the direction returns to
    // 0.
    const Step steps[] = {
        {5, -3, 0, 5, -3, 0, 0},   {10, 10, -120, 15, 7, -120, -1}, {0, 0, -240, 15, 7, -360, -1},
        {0, 0, 0, 15, 7, -360, 0}, {-15, -7, 120, 0, 0, -240, 1},
    };
    for (const Step& s : steps) {
        platform::testing::MoveMouse(s.dx, s.dy);
        platform::testing::TurnMouseWheel(s.wheel);
        mouse.Update();
        EXPECT_EQ(mouse.x, s.x);
        EXPECT_EQ(mouse.y, s.y);
        EXPECT_EQ(mouse.z, s.z);
        EXPECT_EQ(mouse.wheel, s.direction);
    }
}

TEST_F(MouseTest, AFailedReadChangesNothingAndAcquiresAgain) {
    mouse.Update();
    SetMouseButton(2, true);
    platform::testing::MoveMouse(4, 4);
    mouse.Update();
    ASSERT_EQ(mouse.counters[2], 1);
    SetFault(Fault::MouseGetDeviceState);
    platform::testing::MoveMouse(4, 4);
    platform::testing::TurnMouseWheel(120);
    mouse.Update();
    mouse.Update();
    EXPECT_EQ(mouse.counters[2], 1);
    EXPECT_EQ(mouse.x, 4);
    EXPECT_EQ(mouse.wheel, 0);
    SetFault(Fault::MouseGetDeviceState, false);
    mouse.Update();
    EXPECT_EQ(mouse.counters[2], 2);
    // The motion made during the failed reads is not lost: 4 from before plus the 4 waiting in the
    // device.
    EXPECT_EQ(mouse.x, 8);
    EXPECT_EQ(mouse.wheel, 1);

    // In the background the device is lost; the read after the window is back acquires it
    // and the next reads again.
    platform::testing::LoseFocus(1);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    mouse.Update();
    EXPECT_EQ(mouse.counters[2], 2);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    mouse.Update();
    EXPECT_EQ(mouse.counters[2], 2);
    mouse.Update();
    EXPECT_EQ(mouse.counters[2], 3);
}

TEST(MouseSetUp, AFailedStepIsLoggedOnceAndTheMouseStaysSilent) {
    struct Case {
        Fault fault;
        size_t succeeded;  // set-up lines before the failing one
        bool deviceKept;
        bool reads;  // a device with its format and level set still reads after acquiring
    };
    const Case cases[] = {{Fault::DirectInput8Create, 0, false, false},
                          {Fault::MouseCreateDevice, 1, false, false},
                          {Fault::MouseSetDataFormat, 2, true, false},
                          {Fault::MouseSetCooperativeLevel, 3, true, false},
                          {Fault::MouseSetAxisMode, 4, true, true}};
    testprogram::ShowPlainWindow();
    for (const Case& c : cases) {
        platform::testing::Reset();
        testsupport::TempFolder folder;
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        SetFault(c.fault);
        SetMouseButton(0, true);
        CXMouse mouse;
        mouse.Update();
        // With the fault gone, a second attempt at the set-up would succeed and add lines to the
        // log, so the check below would notice it.
        SetFault(c.fault, false);
        for (int f = 0; f < 3; ++f) mouse.Update();
        std::vector<std::string> lines(kSetUp.begin(), kSetUp.begin() + c.succeeded);
        std::string failed = kSetUp[c.succeeded];
        // 9 is the length of "Succeeded"; the tabs before it stay as they are.
        lines.push_back(failed.replace(failed.find("Succeeded"), 9, "Failed"));
        EXPECT_EQ(testsupport::ReadFile("DEBUG.TXT"), LogText(lines));
        EXPECT_EQ(mouse.device != nullptr, c.deviceKept);
        EXPECT_EQ(mouse.counters[0] > 0, c.reads);
        mouse.Destroy();
        EXPECT_EQ(mouse.device, nullptr);
        EXPECT_EQ(mouse.directInput, nullptr);
    }
}

}  // namespace
