/*
 * Brings the program up, opens its window and runs it until it quits. WinMain calls Run, which
 * works out the window's size, lets PreStartUp choose how to start, turns away a second copy by a
 * named mutex, creates the window and enters a message loop. CApp's loop blocks for messages;
 * CXApp's sets up the device first, then runs one frame whenever no message waits and the window
 * is active. Window messages find their object through a window property, and the `active` and
 * `quit` flags carry what they say to the loop.
 */
#include "framework/app.h"

#include <cstring>

#include "framework/d3d.h"
#include "framework/font.h"
#include "framework/fps.h"
#include "framework/graphics.h"
#include "framework/hooks.h"
#include "framework/key.h"
#include "framework/mouse.h"
#include "framework/pad.h"

namespace {

constexpr const char* kClassName = "X Class";
constexpr const char* kPropName = "X Prop";

// Outer size of a window with the given client size, from the frame metrics of the moment.
void OuterSize(int clientWidth, int clientHeight, int& width, int& height) {
    // With metrics of 2, 3 and 1, a client width of 640 gives 646. The height adds the caption bar
    // as well.
    width = clientWidth + GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXFIXEDFRAME) +
            GetSystemMetrics(SM_CXBORDER);
    height = clientHeight + GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYFIXEDFRAME) +
             GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION);
}

// Half the screen less half the window: a 646 wide window on a 1920 wide screen starts at 960 -
// 323 = 637. A window wider than the screen gets a negative position.
int CentredX(int width) {
    return GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
}
int CentredY(int height) {
    return GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    g_App.DeleteLog();
    return g_App.Run(instance, previous, commandLine, showCommand);
}

// ---- CApp ----------------------------------------------------------------------------------

CApp::CApp()
    : hWnd(nullptr),
      windowClass{},
      hMutex(nullptr),
      title("X"),
      mutexName("X Mutex"),
      windowWidth(0),
      windowHeight(0),
      windowX(0),
      windowY(0),
      clientWidth(640),
      clientHeight(480) {}

CApp::~CApp() {
    ReleaseWindowResources();
}

void CApp::ReleaseWindowResources() {
    ReleaseMutex(hMutex);
    RemovePropA(hWnd, kPropName);
    UnregisterClassA(kClassName, windowClass.hInstance);
}

void CApp::Destroy() {
    ReleaseWindowResources();
    Log("CApp::Destroy");
}

// Takes a client size and stores the outer one; -1 for x or y centres that axis on its own. Only
// the caption's pointer is kept, so the text must live until CreateAppWindow has used it.
void CApp::SetWindow(const char* caption, int x, int y, int width, int height) {
    title = caption;
    OuterSize(width, height, windowWidth, windowHeight);
    windowX = x == -1 ? CentredX(windowWidth) : x;
    windowY = y == -1 ? CentredY(windowHeight) : y;
}

void CApp::CalcWindowRect() {
    OuterSize(clientWidth, clientHeight, windowWidth, windowHeight);
    windowX = CentredX(windowWidth);
    windowY = CentredY(windowHeight);
}

ATOM CApp::RegisterWindowClass() {
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_CLASSDC;
    windowClass.lpfnWndProc = StaticWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Win32 takes a system colour as a class brush only when its index is raised by one, which
    // keeps index 0 apart from a null brush.
    windowClass.hbrBackground =
        reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_MENU + 1));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    windowClass.hIconSm = nullptr;
    return RegisterClassExA(&windowClass);
}

// `this` travels as the creation parameter, since the window property StaticWndProc looks up can't
// exist before the window does.
bool CApp::CreateAppWindow() {
    hWnd = CreateWindowExA(0, kClassName, title, WS_CAPTION | WS_SYSMENU, windowX, windowY,
                           windowWidth, windowHeight, HWND_DESKTOP, nullptr, windowClass.hInstance,
                           this);
    return hWnd != nullptr;
}

int CApp::Run(HINSTANCE, HINSTANCE, LPSTR, int) {
    // "// X 初期化します----------------------------------------------"
    Log("// X "
        "\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb7------------------------------------------"
        "----");
    // Set ahead of PreStartUp, so these are defaults that a SetWindow call made there replaces.
    CalcWindowRect();
    Log("/*-------------------Begin PreStartUp---------------------------");
    int choice = PreStartUp();
    Log("---------------------End PreStartUp---------------------------*/");
    if (choice == STARTUP_CANCEL) {
        Log("// End by PreStartUp -------------------------------------");
        return -1;
    }
    // A mutex that can be opened means another copy holds it by name: this one ends with -1 before
    // it has made a window.
    HANDLE other = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, mutexName);
    if (other != nullptr) {
        CloseHandle(other);
        return -1;
    }
    hMutex = CreateMutexA(nullptr, FALSE, mutexName);
    // Must come before MessageLoop, where the device is created.
    if (choice == STARTUP_FULLSCREEN) g_D3D.SetFullScreen(true);
    if (RegisterWindowClass() == 0) {
        Message("RegisterClassEx Failed.");
        return 0;
    }
    if (!CreateAppWindow()) {
        Message("CreateWindow Failed.");
        return 0;
    }
    // "//DirectX9 初期化します---------------------------------------"
    Log("//DirectX9 "
        "\x8f\x89\x8a\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb7---------------------------------------");
    // From here on messages reach this object's WndProc. Those sent during creation, apart from
    // WM_CREATE, went to DefWindowProcA. It has to precede MessageLoop, whose ShowWindow already
    // sends messages.
    SetPropA(hWnd, kPropName, this);
    return MessageLoop();
}

LRESULT CApp::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The property isn't set yet at WM_CREATE, so the object comes from the creation parameter.
    // Its result is dropped, and the message goes on to DefWindowProcA below, which gives the
    // answer.
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (create != nullptr && create->lpCreateParams != nullptr)
            static_cast<CApp*>(create->lpCreateParams)->WndProc(window, message, wParam, lParam);
    }
    auto* app = static_cast<CApp*>(GetPropA(window, kPropName));
    if (app != nullptr) return app->WndProc(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CApp::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int CApp::MessageLoop() {
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    UpdateWindow(hWnd);
    MSG msg{};
    for (;;) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) break;
        if (got == -1) {
            // "GetMessageエラー"
            MessageBoxA(nullptr, "GetMessage\x83\x47\x83\x89\x81\x5b", "Error", MB_OK);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // For WM_QUIT, wParam is the exit code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

// ---- CXApp ---------------------------------------------------------------------------------

CXApp::CXApp() : active(true), quit(false), pauseWhenInactive(true), loopEnabled(true) {}

CXApp::~CXApp() {}

void CXApp::Destroy() {
    Log("CXApp::Destroy");
}

LRESULT CXApp::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_DESTROY:
            ShowCursor(TRUE);
            Log("//---------------- WM_DESTROY Dispatched----------------------");
            quit = true;
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATE:
            // The low word tells how the window was activated; the high word, whether it is
            // minimised, is left out. With pauseWhenInactive off, losing the focus never stops the
            // frames.
            active = pauseWhenInactive ? LOWORD(wParam) != WA_INACTIVE : true;
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

int CXApp::MessageLoop() {
    if (g_D3D.InitD3D(hWnd) == -1) {
        Log("CXD3D::InitD3D\t\t: Failed");
        return -1;
    }
    Log("CXD3D::InitD3D\t\t: Succeeded");
    // A failure here still goes through Shutdown, because some parts may be up by then; a failed
    // InitD3D above returns without it.
    if (StartUp() == -1) {
        Log("//----------------Exit Safely----------------------");
        Shutdown();
        return 1;
    }
    ShowWindow(hWnd, SW_SHOWDEFAULT);
    UpdateWindow(hWnd);
    ShowCursor(FALSE);

    // `quit` comes from WM_DESTROY or from a frame with a nonzero result, and is tested before
    // each message or frame.
    while (loopEnabled && !quit) {
        MSG msg;
        // Peeking leaves the message queued for GetMessageA, which then returns at once. Messages
        // come first: a frame runs only when none is waiting.
        if (PeekMessageA(&msg, hWnd, 0, 0, PM_NOREMOVE)) {
            BOOL got = GetMessageA(&msg, hWnd, 0, 0);
            if (got == 0) {
                CXD3D::g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
                break;
            }
            // An error from GetMessage leaves nothing to dispatch.
            if (got == -1) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (active) {
            if (Frame() != 0) quit = true;
        }
    }
    Shutdown();
    ShowCursor(TRUE);
    return 0;
}

// PostStartUp runs between the graphics and the font, so it can't use the font. Its result is
// returned only after the font is set up, and -1 from it ends the program in MessageLoop.
int CXApp::StartUp() {
    if (g_Graphics.Init() == -1) {
        Log("CXCG::Init\t\t: Failed");
        return -1;
    }
    Log("CXCG::Init\t\t: Succeeded");
    Log("/*-------------------Begin PostStartUp---------------------------");
    int result = PostStartUp();
    Log("---------------------End PostStartUp---------------------------*/");
    if (g_Font.Init(CXD3D::g_pDevice) == E_FAIL) {
        Log("CXFont::Init\t\t: Failed");
        return -1;
    }
    Log("CXFont::Init\t\t: Succeeded");
    return result;
}

int CXApp::Frame() {
    // Waiting comes before the input is read, so MainLoop sees the keys as they are after the
    // wait, not before it.
    g_Fps.Wait();
    for (CXPad& pad : g_Pads) pad.Update();
    g_Key.Update();
    g_Mouse.Update();
    int result = 0;
    IDirect3DDevice9* device = CXD3D::g_pDevice;
    // If the scene can't begin, MainLoop is skipped for this frame and the result stays 0, so the
    // program goes on; Present is still called.
    if (SUCCEEDED(device->BeginScene())) {
        result = MainLoop();
        device->EndScene();
    }
    if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr)))
        device->Reset(&g_D3D.presentParams);
    return result;
}

int CXApp::Shutdown() {
    Log("/*-------------------Call CleanUp----------------------------");
    // CleanUp runs first, while the device, font, input and graphics still exist for it to use.
    int result = CleanUp();
    Log("---------------------End CleanUp---------------------------*/");
    g_D3D.Destroy();
    g_App.Destroy();
    g_Fps.Destroy();
    g_Font.Destroy();
    for (CXPad& pad : g_Pads) pad.Destroy();
    g_Key.Destroy();
    g_Mouse.Destroy();
    g_Graphics.Destroy();
    return result;
}
