// Message boxes, system metrics, the cursor counter and small kernel services.
#include <unistd.h>

#include <cstdio>

#include "host/host.h"
#include "win32/window_system.h"

using platform::win32::System;

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return platform::host::Current().ShowMessageBox(owner, text, caption, type);
}

// The screen size comes from the host, while the frame figures are fixed. They must stay in step
// with kFrameWidth and kFrameHeight in window.cpp, which add up the same 2, 3, 1 and 19. An index
// not listed yields 0.
int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return platform::host::Current().Desktop().width;
        case SM_CYSCREEN: return platform::host::Current().Desktop().height;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXFIXEDFRAME:
        case SM_CYFIXEDFRAME: return 3;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CYCAPTION: return 19;
        default: return 0;
    }
}

// The cursor shows while the counter is zero or more. It starts at 0, so two hides take it to -2
// and two shows are needed before the cursor is back.
int ShowCursor(BOOL show) {
    auto& s = System();
    std::lock_guard guard(s.lock);
    s.cursorCount += show ? 1 : -1;
    platform::host::Current().SetCursorVisible(s.cursorCount >= 0);
    return s.cursorCount;
}

namespace platform::testing {
int CursorShowCount() {
    auto& s = System();
    std::lock_guard guard(s.lock);
    return s.cursorCount;
}
}  // namespace platform::testing

// The address of the static serves as a non-null handle that is the same on each call.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    static int arrow;
    return name == IDC_ARROW ? reinterpret_cast<HCURSOR>(&arrow) : nullptr;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    static int module;
    return moduleName == nullptr ? reinterpret_cast<HMODULE>(&module) : nullptr;
}

BOOL DeleteFileA(LPCSTR fileName) {
    if (fileName == nullptr) return FALSE;
    // Whatever the reason unlink fails, the caller sees ERROR_FILE_NOT_FOUND.
    if (unlink(fileName) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

DWORD GetLastError() { return System().lastError; }
void SetLastError(DWORD error) { System().lastError = error; }

void OutputDebugStringA(LPCSTR text) {
    if (text != nullptr) std::fputs(text, stderr);
}
