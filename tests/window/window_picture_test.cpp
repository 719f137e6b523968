// The real host's window (SDL on a private X server) shows the back buffer pixel for pixel:
// each picture pixel as a 2x2 block of the 640x480 client area, nothing smoothed.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "platform/direct3d9.h"
#include "platform/win32.h"
#include "x_display.h"

namespace {

using windowtest::Capture;
using windowtest::XDisplay;

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(window, message, w, l);
}

TEST(WindowPictureTest, TheWindowShowsTheBackBufferPixelForPixel) {
    XDisplay x;
    // A machine without Xvfb skips the test instead of failing it, and the skip message carries
    // the reason found by the XDisplay constructor.
    if (!x.Ready()) GTEST_SKIP() << "no X server for the real window: " << x.Why();
    // Both changes must come before the first window is created, because SDL reads them when its
    // video starts. A driver forced through SDL_VIDEODRIVER, such as the dummy one, would leave
    // nothing on the X server to capture.
    setenv("DISPLAY", x.Name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainWindowProc;
    wc.lpszClassName = "Picture Class";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    // CreateWindowExA takes the outer size, so the frame and caption metrics are added to leave
    // the 640x480 client area that the capture is checked against.
    const int width = 640 + GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXFIXEDFRAME) +
                      GetSystemMetrics(SM_CXBORDER);
    const int height = 480 + GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYFIXEDFRAME) +
                       GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION);
    HWND window = CreateWindowExA(0, "Picture Class", "Picture Test", WS_CAPTION, 10, 10, width,
                                  height, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);

    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 320;
    params.BackBufferHeight = 240;
    params.BackBufferFormat = D3DFMT_A8R8G8B8;
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    IDirect3DDevice9* device = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device)));
    // A picture where every pixel differs from its neighbours.
    IDirect3DSurface9* back = nullptr;
    ASSERT_TRUE(SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)));
    D3DLOCKED_RECT locked{};
    ASSERT_TRUE(SUCCEEDED(back->LockRect(&locked, nullptr, 0)));
    auto* pixels = static_cast<std::uint32_t*>(locked.pBits);
    // Pitch is in bytes, hence the division by 4. A step right adds 0x010307 and a step down
    // 0x070301, so neighbours differ; sums that grow past 24 bits run into the top byte, which the
    // OR holds at FF.
    for (int y = 0; y < 240; ++y)
        for (int px = 0; px < 320; ++px)
            pixels[y * locked.Pitch / 4 + px] =
                0xFF000000u | static_cast<std::uint32_t>(px * 0x010307 + y * 0x070301);
    back->UnlockRect();

    // Presented again until the server shows it: the window is mapped late on a busy machine.
    Capture capture;
    windowtest::WaitUntil(
        [&] {
            device->Present(nullptr, nullptr, nullptr, nullptr);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            std::string xwd = x.Run("xwd -silent -name 'Picture Test' 2>/dev/null");
            // More than 1000 colours tells the picture from a mapped but still blank window. If
            // the wait runs out, the checks below report it.
            return windowtest::ParseXwd(xwd, capture) && capture.Colours() > 1000;
        },
        std::chrono::seconds(120));
    ASSERT_EQ(capture.width, 640);
    ASSERT_EQ(capture.height, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int px = 0; px < 640; ++px) {
            // Window pixel (5, 3) must match back buffer pixel (2, 1). The mask drops alpha, which
            // ParseXwd also clears.
            std::uint32_t expected = pixels[(y / 2) * locked.Pitch / 4 + px / 2] & 0x00FFFFFFu;
            // Mismatches are counted so that a bad picture gives one failure, not up to 307200.
            wrong += capture.pixels[static_cast<size_t>(y) * 640 + px] != expected;
        }
    EXPECT_EQ(wrong, 0);

    back->Release();
    device->Release();
    d3d->Release();
    DestroyWindow(window);
}

}  // namespace
