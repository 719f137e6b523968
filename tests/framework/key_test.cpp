/*
 * Tests CXKey with a simulated keyboard: the first Update sets the device up, and each later one
 * reads the keys and moves a hold counter per key, which GetKey returns. Reads that fail or happen
 * without focus must leave the counters alone. A set-up that fails must not be tried again. The
 * log in DEBUG.TXT shows which set-up steps ran.
 */
#include <unistd.h>

#include <string>

#include "framework/key.h"
#include "gtest/gtest.h"
#include "platform/testing.h"
#include "support/files.h"
#include "test_window.h"

namespace {

using platform::testing::Fault;
using platform::testing::SetFault;
using platform::testing::SetKey;

class KeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::Reset();
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        window = testprogram::ShowPlainWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { key.Destroy(); }

    testsupport::TempFolder folder;
    HWND window = nullptr;
    CXKey key;
};

TEST_F(KeyTest, SetsUpAtTheFirstUpdateAndFollowsTheKeys) {
    // Pressed before the set-up, yet counted as 1 after one Update, so the first call both sets up
    // and reads.
    SetKey(DIK_Z, true);
    key.Update();
    EXPECT_EQ(key.hWnd, window);
    EXPECT_EQ(testsupport::ReadFile("DEBUG.TXT"),
              "DirectInput8Create\t\t: Keyboard Succeeded\r\n"
              "CreateDevice\t\t: Keyboard Succeeded\r\n"
              "SetDataFormat\t\t: Keyboard Succeeded\r\n"
              "SetCooperativeLevel\t: Keyboard Succeeded\r\n"
              "CXKey::SetupKey\t\t: Succeeded\r\n"
              "CXKey::Init\t\t: Succeeded\r\n");
    EXPECT_EQ(key.GetKey(DIK_Z), 1);
    key.Update();
    EXPECT_EQ(key.GetKey(DIK_Z), 2);
    SetKey(DIK_Z, false);
    SetKey(DIK_RIGHT, true);  // an extended code above 0x7F
    key.Update();
    EXPECT_EQ(key.GetKey(DIK_Z), -1);
    EXPECT_EQ(key.GetKey(DIK_RIGHT), 1);
    key.Update();
    EXPECT_EQ(key.GetKey(DIK_Z), 0);
}

TEST_F(KeyTest, CodesOutsideTheTableReadAsReleased) {
    key.Update();
    // The table ends at code 237. Codes beyond it, or negative ones, give -1, the same value as a
    // key released in this frame.
    for (int code : {238, 255, -5, 100000}) EXPECT_EQ(key.GetKey(code), -1) << code;
    SetKey(240, true);  // a byte past the table is ignored
    key.Update();
    EXPECT_EQ(key.GetKey(237), 0);
}

TEST_F(KeyTest, FailedReadsLeaveEveryCounterAsItWas) {
    SetKey(DIK_X, true);
    key.Update();
    key.Update();
    SetKey(DIK_X, false);
    SetKey(DIK_C, true);
    key.Update();
    // X is caught in its release frame, a value that normally lasts a single Update. It must
    // survive four failed ones, and then X goes to 0 and C to 2 as if no time had passed.
    ASSERT_EQ(key.GetKey(DIK_X), -1);
    for (Fault fault : {Fault::KeyboardAcquire, Fault::KeyboardGetDeviceState}) {
        SetFault(fault, true);
        key.Update();
        key.Update();
        EXPECT_EQ(key.GetKey(DIK_X), -1);
        EXPECT_EQ(key.GetKey(DIK_C), 1);
        SetFault(fault, false);
    }
    key.Update();
    EXPECT_EQ(key.GetKey(DIK_X), 0);
    EXPECT_EQ(key.GetKey(DIK_C), 2);
}

TEST_F(KeyTest, ReadsOnlyWhileItsWindowIsInFront) {
    SetKey(DIK_A, true);
    key.Update();
    platform::testing::LoseFocus(2);
    MSG msg;
    // The simulated focus changes as messages are polled, so these calls move it even though the
    // message itself is not used.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the focus leaves
    key.Update();
    EXPECT_EQ(key.GetKey(DIK_A), 1);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // and comes back
    key.Update();
    EXPECT_EQ(key.GetKey(DIK_A), 2);
}

struct SetupFailure {
    Fault fault;
    const char* lines;
};

TEST(KeySetup, AFailedStepIsLoggedOnceAndLeavesTheKeyboardDead) {
    // Each failure keeps the lines of the steps that worked before it. If DirectInput8Create
    // fails, SetupKey is not reached and has no line.
    const SetupFailure cases[] = {
        {Fault::DirectInput8Create,
         "DirectInput8Create\t\t: Keyboard Failed\r\nCXKey::Init\t\t: Failed\r\n"},
        {Fault::KeyboardCreateDevice,
         "DirectInput8Create\t\t: Keyboard Succeeded\r\nCreateDevice\t\t: Keyboard Failed\r\n"
         "CXKey::SetupKey\t\t: Failed\r\nCXKey::Init\t\t: Failed\r\n"},
        {Fault::KeyboardSetDataFormat,
         "DirectInput8Create\t\t: Keyboard Succeeded\r\nCreateDevice\t\t: Keyboard Succeeded\r\n"
         "SetDataFormat\t\t: Keyboard Failed\r\nCXKey::SetupKey\t\t: Failed\r\n"
         "CXKey::Init\t\t: Failed\r\n"},
        {Fault::KeyboardSetCooperativeLevel,
         "DirectInput8Create\t\t: Keyboard Succeeded\r\nCreateDevice\t\t: Keyboard Succeeded\r\n"
         "SetDataFormat\t\t: Keyboard Succeeded\r\nSetCooperativeLevel\t: Keyboard Failed\r\n"
         "CXKey::SetupKey\t\t: Failed\r\nCXKey::Init\t\t: Failed\r\n"},
    };
    testprogram::ShowPlainWindow();
    for (const auto& c : cases) {
        platform::testing::Reset();
        testsupport::TempFolder folder;
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        SetFault(c.fault, true);
        SetKey(DIK_Z, true);
        CXKey key;
        key.Update();
        // With the fault gone, a new attempt would succeed. The unchanged log and the counter at 0
        // for a pressed key prove that none is made.
        SetFault(c.fault, false);
        key.Update();
        key.Update();
        EXPECT_EQ(key.GetKey(DIK_Z), 0);
        EXPECT_FALSE(key.ready);
        EXPECT_EQ(key.directInput, nullptr);
        EXPECT_EQ(testsupport::ReadFile("DEBUG.TXT"), c.lines);
        // Comes after the log check, since Destroy writes a line of its own.
        key.Destroy();
    }
}

}  // namespace
