// The window list and the thread's message queue.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace platform::win32 {

struct WindowClass {
    std::string name;
    WNDCLASSEXA info;
};

struct Window {
    std::string className;
    WNDPROC procedure = nullptr;
    std::map<std::string, HANDLE> properties;
    bool alive = true;
    bool shown = false;
};

struct WindowSystem {
    std::recursive_mutex lock;
    std::vector<WindowClass> classes;
    std::vector<std::unique_ptr<Window>> windows;  // kept after destruction: handles stay safe
    // Stands for the other programs' windows on the desktop: there is always a foreground
    // window, even before the program has one of its own. It receives nothing.
    Window desktop;
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    HWND active = nullptr;
    int cursorCount = 0;
    DWORD lastError = 0;
};

WindowSystem& System();
// The live window behind a handle, or null for a destroyed or unknown one.
Window* Find(HWND window);
HWND DesktopHandle();

}  // namespace platform::win32
