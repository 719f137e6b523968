// A plain shown window, so that readers bind to an active window as in the program.
#pragma once

#include "platform/win32.h"

namespace testprogram {

inline LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

inline HWND ShowPlainWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PlainWindowProc;
        wc.lpszClassName = "Test Class";
        registered = RegisterClassExA(&wc) != 0;
    }
    HWND window = CreateWindowExA(0, "Test Class", "test", WS_CAPTION, 0, 0, 326, 265, nullptr,
                                  nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOWDEFAULT);
    return window;
}

}  // namespace testprogram
