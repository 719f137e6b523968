/*
 * Brings up window, device and graphics in order, then takes device, window and class down in
 * reverse. The first failing step ends the set-up and leaves the object not ready, so callers ask
 * Ready() before running frames.
 */
#include "support/headless_game.h"

#include "framework/app.h"
#include "framework/d3d.h"
#include "framework/graphics.h"
#include "framework/key.h"
#include "platform/testing.h"

namespace testsupport {

HeadlessGame::HeadlessGame() {
    platform::testing::Reset();
    if (g_App.RegisterWindowClass() == 0 || !g_App.CreateAppWindow()) return;
    SetPropA(g_App.hWnd, "X Prop", &g_App);
    if (g_D3D.InitD3D(g_App.hWnd) != 0 || g_Graphics.Init() != 0) return;
    ShowWindow(g_App.hWnd, SW_SHOWDEFAULT);
    ResetKeyboardReader();
    ready_ = true;
}

HeadlessGame::~HeadlessGame() {
    g_D3D.Destroy();
    // After a set-up that stopped early there may be no window to destroy.
    if (IsWindow(g_App.hWnd)) {
        RemovePropA(g_App.hWnd, "X Prop");
        DestroyWindow(g_App.hWnd);
    }
    UnregisterClassA("X Class", g_App.windowClass.hInstance);
}

int HeadlessGame::Frame() {
    return g_App.Frame();
}

void ResetKeyboardReader() {
    g_Key.Release();
    g_Key = CXKey();
}

void PrepareWindowedRun() {
    platform::testing::Reset();
    ResetKeyboardReader();
    platform::testing::QueueMessageBoxAnswer(IDNO);
}

}  // namespace testsupport
