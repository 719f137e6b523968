/*
 * Supplies the globals and the four hook functions that the framework needs, so its tests run
 * without a game. Each hook passes control to the function that a test has put into the shared
 * Hooks, or returns a default result.
 */
#include "test_program.h"

#include "framework/app.h"
#include "framework/d3d.h"
#include "framework/font.h"
#include "framework/fps.h"
#include "framework/graphics.h"
#include "framework/hooks.h"
#include "framework/key.h"
#include "framework/mouse.h"
#include "framework/pad.h"
#include "framework/random.h"

// The framework's globals in their construction order, without the game's fonts.
CXD3D g_D3D;
CXApp g_App;
CXFps g_Fps;
CXFont g_Font;
CXPad g_Pads[CXPad::kPadCount];
CXKey g_Key;
CXMouse g_Mouse;
CXGraphics g_Graphics;
CRandom g_Random;

namespace testprogram {

namespace {
int g_mainLoopCalls = 0;

int Call(const std::function<int()>& hook, int otherwise) {
    // Calling an empty std::function would throw std::bad_function_call, so an unset hook yields
    // the default.
    return hook ? hook() : otherwise;
}
}  // namespace

Hooks& CurrentHooks() {
    static Hooks hooks;
    return hooks;
}

int MainLoopCalls() {
    return g_mainLoopCalls;
}

}  // namespace testprogram

using testprogram::CurrentHooks;

int PreStartUp() {
    g_App.Log("test: PreStartUp");
    // Set before the test's hook runs, so the hook can still choose other values.
    g_D3D.SetResolution(320, 240);
    g_Fps.SetFps(60.0);
    return testprogram::Call(CurrentHooks().preStartUp, STARTUP_WINDOW);
}

int PostStartUp() {
    g_App.Log("test: PostStartUp");
    return testprogram::Call(CurrentHooks().postStartUp, 0);
}

int MainLoop() {
    // Counted before the hook runs, so a hook that asks for the count finds its own call included.
    ++testprogram::g_mainLoopCalls;
    return testprogram::Call(CurrentHooks().mainLoop, 0);
}

int CleanUp() {
    g_App.Log("test: CleanUp");
    return testprogram::Call(CurrentHooks().cleanUp, 0);
}
