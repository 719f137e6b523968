/*
 * Checks how CApp computes its window's place and size, the windows created from that, and the
 * result of its message loop, all against the screen, windows and message queue of the test
 * platform.
 */
#include "framework/app.h"
#include "gtest/gtest.h"
#include "platform/testing.h"
#include "support/files.h"

namespace {

using platform::testing::Adapter;

TEST(WindowArithmetic, SetWindowCentresOnTheScreenFromTheFrameMetrics) {
    Adapter screen;  // 1024x768; edge 2, fixed frame 3, border 1, caption 19
    platform::testing::SetAdapter(screen);
    CApp app;
    app.SetWindow("Corvalt", -1, -1, 320, 240);
    // 320 plus a fixed frame of 3 on both sides; the height is 240 plus 6 and the caption of 19.
    EXPECT_EQ(app.windowWidth, 326);
    EXPECT_EQ(app.windowHeight, 265);
    EXPECT_EQ(app.windowX, 349);
    // 384 - 132: each half is truncated on its own, whereas halving the difference 768 - 265 would
    // give 251.
    EXPECT_EQ(app.windowY, 252);
    EXPECT_EQ(app.clientWidth, 640);  // SetWindow leaves the client size alone
    EXPECT_STREQ(app.title, "Corvalt");
}

TEST(WindowArithmetic, CalcWindowRectCentresTheDefaultClientWithHalvesTruncated) {
    Adapter screen;
    screen.width = 1023;
    screen.height = 767;
    platform::testing::SetAdapter(screen);
    CApp app;
    app.CalcWindowRect();
    // The default client of 640x480 plus 6 across and 25 down.
    EXPECT_EQ(app.windowWidth, 646);
    EXPECT_EQ(app.windowHeight, 505);
    EXPECT_EQ(app.windowX, 511 - 323);
    EXPECT_EQ(app.windowY, 383 - 252);
    EXPECT_STREQ(app.title, "X");
}

TEST(WindowArithmetic, TheFourWindowModesStandAtTheirPositionsWithTheirClientSizes) {
    struct Mode {
        int x, y, width, height;
    };
    // The positions are explicit, so no centring takes place and no adapter is set; each client
    // size must come back unchanged from a window that includes the frame.
    const Mode modes[] = {
        {440, 330, 160, 120}, {360, 270, 320, 240}, {200, 150, 640, 480}, {0, 0, 960, 720}};
    for (const Mode& m : modes) {
        CApp app;
        app.SetWindow("Corvalt", m.x, m.y, m.width, m.height);
        ASSERT_NE(app.RegisterWindowClass(), 0);
        ASSERT_TRUE(app.CreateAppWindow());
        auto window = platform::testing::Window();
        EXPECT_EQ(window.x, m.x);
        EXPECT_EQ(window.y, m.y);
        EXPECT_EQ(window.clientWidth, m.width);
        EXPECT_EQ(window.clientHeight, m.height);
        EXPECT_EQ(window.title, "Corvalt");
        DestroyWindow(app.hWnd);
    }
}

}  // namespace

namespace {

TEST(BaseMessageLoop, AGetMessageErrorIsShownAndEndsTheLoopWithoutDispatching) {
    platform::testing::Reset();
    CApp app;
    ASSERT_NE(app.RegisterWindowClass(), 0);
    ASSERT_TRUE(app.CreateAppWindow());
    // The 5 is the wParam, which the loop returns at its end because this is the last message
    // fetched before the error.
    PostMessageA(app.hWnd, WM_USER, 5, 0);
    // The posted message is dispatched; then the empty headless queue answers -1.
    EXPECT_EQ(app.MessageLoop(), 5);
    const auto& boxes = platform::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, testsupport::Cp932("GetMessageエラー"));
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].owner, nullptr);
    DestroyWindow(app.hWnd);
}

}  // namespace
