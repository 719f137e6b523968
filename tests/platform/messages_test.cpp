// The window and message services as the framework relies on them.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

std::vector<UINT> g_received;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_received.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::Reset();
        g_received.clear();
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Messages";
        ASSERT_NE(RegisterClassExA(&wc), 0);
        window = CreateWindowExA(0, "Messages", "title", WS_CAPTION, 10, 20, 326, 265, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window);
        UnregisterClassA("Messages", nullptr);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    HWND window = nullptr;
};

TEST_F(MessagesTest, CreateAndShowDeliverTheirMessagesAtOnce) {
    EXPECT_EQ(g_received, std::vector<UINT>{WM_CREATE});
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Another program's window is in front until ours is shown.
    HWND other = GetForegroundWindow();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, window);
    EXPECT_TRUE(IsWindow(other));
    EXPECT_FALSE(DestroyWindow(other));
    ShowWindow(window, SW_SHOWDEFAULT);
    EXPECT_EQ(g_received, (std::vector<UINT>{WM_CREATE, WM_ACTIVATE}));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetForegroundWindow(), window);
    auto state = platform::testing::Window();
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.clientWidth, 320);
    EXPECT_EQ(state.clientHeight, 240);
}

TEST_F(MessagesTest, TheCloseBoxDestroysTheWindowThroughItsQueue) {
    ShowWindow(window, SW_SHOWDEFAULT);
    platform::testing::PressCloseBox();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE));
    ASSERT_EQ(GetMessageA(&msg, window, 0, 0), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    DispatchMessageA(&msg);
    EXPECT_EQ(g_received.back(), static_cast<UINT>(WM_DESTROY));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_FALSE(platform::testing::Window().exists);
}

TEST_F(MessagesTest, QuitComesLastAndEndsGetMessage) {
    PostMessageA(window, WM_USER, 1, 2);
    PostQuitMessage(7);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, window, 0, 0), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(GetMessageA(&msg, window, 0, 0), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE));
}

TEST_F(MessagesTest, GetMessageReportsAnErrorInsteadOfWaitingForever) {
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, window, 0, 0), -1);  // nothing can arrive headless
    HWND gone = window;
    DestroyWindow(window);
    EXPECT_EQ(GetMessageA(&msg, gone, 0, 0), -1);
    EXPECT_EQ(DispatchMessageA(&msg), 0);
}

TEST_F(MessagesTest, PropertiesBelongToTheWindowAndEndWithIt) {
    int value = 0;
    EXPECT_TRUE(SetPropA(window, "X Prop", &value));
    EXPECT_EQ(GetPropA(window, "X Prop"), &value);
    EXPECT_EQ(GetPropA(window, "other"), nullptr);
    EXPECT_EQ(RemovePropA(window, "X Prop"), &value);
    EXPECT_EQ(GetPropA(window, "X Prop"), nullptr);
    SetPropA(window, "X Prop", &value);
    HWND gone = window;
    DestroyWindow(window);
    EXPECT_EQ(GetPropA(gone, "X Prop"), nullptr);
    EXPECT_EQ(RemovePropA(gone, "X Prop"), nullptr);  // safe after destruction
}

TEST_F(MessagesTest, ARegisteredClassNameCannotBeTakenTwiceAndUnknownClassesMakeNoWindow) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Messages";
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(
        CreateWindowExA(0, "Nobody", "t", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(MessagesTest, TheCursorCounterShowsAtZeroAndAbove) {
    int start = platform::testing::CursorShowCount();
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(TRUE), start);
}

}  // namespace
