// Window classes, windows, window properties and the message queue.
#include <algorithm>
#include <cstring>

#include "host/end_request.h"
#include "host/faults.h"
#include "host/host.h"
#include "text/cp932.h"
#include "win32/window_system.h"

namespace platform::win32 {

// Built on first use and never freed, so it can be used from static initialisers and exit handlers
// whatever order they run in.
WindowSystem& System() {
    static WindowSystem* system = new WindowSystem;  // never destroyed
    return *system;
}

// The address of the desktop entry is its handle, so the desktop needs no place in the window list
// and is recognised by comparing pointers.
HWND DesktopHandle() {
    return reinterpret_cast<HWND>(&System().desktop);
}

namespace {
LRESULT DesktopProcedure(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
}  // namespace

// A handle is the address of a Window, but it is compared with the known addresses before anything
// is dereferenced, so an unknown value simply gives null. Destroyed windows stay in the list,
// which keeps a later window from getting the same address.
Window* Find(HWND handle) {
    if (handle == nullptr) return nullptr;
    auto& s = System();
    std::lock_guard guard(s.lock);
    if (handle == DesktopHandle()) {
        // Set on each lookup, so a message sent to the desktop meets a procedure that answers 0
        // and not a null pointer.
        s.desktop.procedure = DesktopProcedure;
        return &s.desktop;
    }
    for (auto& w : s.windows)
        if (reinterpret_cast<HWND>(w.get()) == handle) return w->alive ? w.get() : nullptr;
    return nullptr;
}

namespace {

// Callers hold the lock. The result points into the vector, so it is good only until a class is
// added or removed.
const WindowClass* FindClass(const char* name) {
    if (name == nullptr) return nullptr;
    for (auto& c : System().classes)
        if (c.name == name) return &c;
    return nullptr;
}

// Searches from the newest window back, so the latest live one gets the host's events.
HWND MainWindow() {
    auto& s = System();
    for (auto it = s.windows.rbegin(); it != s.windows.rend(); ++it)
        if ((*it)->alive) return reinterpret_cast<HWND>(it->get());
    return nullptr;
}

// Outer size less the frame that GetSystemMetrics reports.
constexpr int kFrameWidth = 2 + 3 + 1;
// An outer size of 640 by 480 leaves 640 - 6 = 634 by 480 - 25 = 455 for the host window.
constexpr int kFrameHeight = 2 + 3 + 1 + 19;

// Close is posted and waits its turn in the queue, while focus changes call the window procedure
// at once, before the caller gets to look at the queue.
void PumpHostEvents() {
    std::vector<host::EventType> events;
    host::Current().PollEvents(events);
    // SIGTERM or SIGINT: the main window is closed as by its close box, once.
    static bool endDelivered = false;
    // The flag is set only when there is a window to close, so a request made before the first
    // window exists is not used up.
    if (!endDelivered && host::EndRequested() && MainWindow() != nullptr) {
        endDelivered = true;
        events.push_back(host::EventType::Close);
    }
    for (auto e : events) {
        // Looked up anew for each event, because the procedure called for an earlier one may have
        // destroyed the window.
        HWND main = MainWindow();
        if (main == nullptr) continue;
        switch (e) {
            case host::EventType::Close:
                PostMessageA(main, WM_CLOSE, 0, 0);
                break;
            case host::EventType::FocusLost:
                System().active = nullptr;
                SendMessageA(main, WM_ACTIVATE, WA_INACTIVE, 0);
                break;
            case host::EventType::FocusGained:
                // A hidden window still gets the message but does not become the active one.
                if (Find(main)->shown) System().active = main;
                SendMessageA(main, WM_ACTIVATE, WA_ACTIVE, 0);
                break;
        }
    }
}

// With a window filter, messages without a window are passed over too. Both limits at 0 mean no
// range; otherwise both ends belong to it.
bool Matches(const MSG& m, HWND filter, UINT min, UINT max) {
    if (filter != nullptr && m.hwnd != filter) return false;
    if (min == 0 && max == 0) return true;
    return m.message >= min && m.message <= max;
}

// Takes the first matching message; WM_QUIT comes once the queue holds nothing else for us.
bool TakeMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    auto& s = System();
    std::lock_guard guard(s.lock);
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (!Matches(*it, filter, min, max)) continue;
        *out = *it;
        if (remove) s.queue.erase(it);
        return true;
    }
    // Quitting is a flag and not a queue entry, so it can only be seen after the queue has given
    // no match. It ignores the filters, and peeking without removal leaves it set for the next
    // call.
    if (s.quitPosted) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, 0, {0, 0}};
        if (remove) s.quitPosted = false;
        return true;
    }
    return false;
}

}  // namespace
}  // namespace platform::win32

using namespace platform;
using win32::System;

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXA) || wc->lpszClassName == nullptr ||
        wc->lpfnWndProc == nullptr)
        return 0;
    if (Faulted(testing::Fault::RegisterClassEx)) return 0;
    auto& s = System();
    std::lock_guard guard(s.lock);
    // A name can be registered once; it must be unregistered before it can be used again.
    if (win32::FindClass(wc->lpszClassName) != nullptr) return 0;
    s.classes.push_back({wc->lpszClassName, *wc});
    return static_cast<ATOM>(0xC000 + s.classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    auto& s = System();
    std::lock_guard guard(s.lock);
    auto it = std::find_if(s.classes.begin(), s.classes.end(), [&](const win32::WindowClass& c) {
        return className != nullptr && c.name == className;
    });
    if (it == s.classes.end()) return FALSE;
    s.classes.erase(it);
    return TRUE;
}

// The window joins the list before WM_CREATE is sent, so the procedure can already use its handle,
// for instance with SetPropA. If it answers -1, DestroyWindow undoes the creation, which means the
// procedure also gets WM_DESTROY.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    auto& s = System();
    WNDPROC procedure;
    {
        std::lock_guard guard(s.lock);
        const win32::WindowClass* wc = win32::FindClass(className);
        if (wc == nullptr) return nullptr;
        // Copied out because the class pointer may not be used once the lock is released.
        procedure = wc->info.lpfnWndProc;
    }
    if (Faulted(testing::Fault::CreateWindowEx)) return nullptr;
    if (!host::Current().CreateWindow(text::Cp932ToUtf8(windowName), x, y,
                                      width - win32::kFrameWidth, height - win32::kFrameHeight))
        return nullptr;
    HWND handle;
    {
        std::lock_guard guard(s.lock);
        auto w = std::make_unique<win32::Window>();
        w->className = className;
        w->procedure = procedure;
        handle = reinterpret_cast<HWND>(w.get());
        s.windows.push_back(std::move(w));
    }
    CREATESTRUCTA cs{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    if (procedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

// WM_DESTROY is delivered while the window still counts as alive, so the procedure can read and
// remove its properties. Only afterwards is it marked dead and its queued messages dropped; after
// that, Find gives null for the handle.
BOOL DestroyWindow(HWND handle) {
    win32::Window* w = win32::Find(handle);
    if (w == nullptr || handle == win32::DesktopHandle()) return FALSE;
    w->procedure(handle, WM_DESTROY, 0, 0);
    auto& s = System();
    {
        std::lock_guard guard(s.lock);
        w->alive = false;
        if (s.active == handle) s.active = nullptr;
        std::erase_if(s.queue, [&](const MSG& m) { return m.hwnd == handle; });
    }
    host::Current().DestroyWindow();
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    return win32::Find(handle) != nullptr;
}

// Returns whether the window was shown before, not whether the call worked. WM_ACTIVATE is sent
// only on the change from hidden to shown, so showing a visible window again does not activate it
// twice.
BOOL ShowWindow(HWND handle, int command) {
    win32::Window* w = win32::Find(handle);
    if (w == nullptr || handle == win32::DesktopHandle()) return FALSE;
    bool wasShown = w->shown;
    if (command == SW_HIDE) {
        w->shown = false;
        return wasShown;
    }
    w->shown = true;
    host::Current().ShowWindow();
    if (!wasShown) {
        // Showing activates the window at once, as the desktop would.
        System().active = handle;
        w->procedure(handle, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    return wasShown;
}

BOOL UpdateWindow(HWND handle) {
    return IsWindow(handle);
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    if (!IsWindow(handle)) return FALSE;
    host::Current().SetTitle(text::Cp932ToUtf8(text));
    return TRUE;
}

// A WM_CLOSE that the program passes on ends here and destroys the window. That alone does not end
// the message loop: WM_QUIT comes only from PostQuitMessage.
LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) DestroyWindow(handle);
    return 0;
}

// Host events are pumped first, so a close request or focus change takes effect within the same
// call.
BOOL PeekMessageA(MSG* msg, HWND filter, UINT min, UINT max, UINT removeMessage) {
    if (msg == nullptr) return FALSE;
    win32::PumpHostEvents();
    if (win32::TakeMessage(msg, filter, min, max, (removeMessage & PM_REMOVE) != 0)) return TRUE;
    // An inactive program polls in a tight loop; give the desktop a moment.
    if (System().active == nullptr) host::Current().Idle();
    return FALSE;
}

// Has three outcomes despite its type: 1 for a message, 0 for WM_QUIT and -1 for an error, which
// includes a headless host with nothing queued. A loop that only tests for non-zero keeps running
// on -1.
BOOL GetMessageA(MSG* msg, HWND filter, UINT min, UINT max) {
    if (msg == nullptr) return -1;
    if (filter != nullptr && !IsWindow(filter)) return -1;
    for (int spins = 0;; ++spins) {
        win32::PumpHostEvents();
        if (win32::TakeMessage(msg, filter, min, max, true)) return msg->message == WM_QUIT ? 0 : 1;
        // Nothing can ever arrive without a desktop: report an error instead of hanging.
        if (host::IsHeadless()) return -1;
        host::Current().Idle();
    }
}

BOOL TranslateMessage(const MSG* msg) {
    return msg != nullptr;
}

// A message without a window, or one whose window was destroyed after the message was taken, is
// dropped with a result of 0.
LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    win32::Window* w = win32::Find(msg->hwnd);
    if (w == nullptr) return 0;
    return w->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Calls the procedure directly on the caller's thread, past any queued messages. The lock is not
// held during the call.
LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    win32::Window* w = win32::Find(handle);
    if (w == nullptr) return 0;
    return w->procedure(handle, message, wParam, lParam);
}

// A null handle is accepted and queues a message that belongs to no window; the caller must handle
// it, as DispatchMessageA ignores it.
BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (handle != nullptr && !IsWindow(handle)) return FALSE;
    auto& s = System();
    std::lock_guard guard(s.lock);
    s.queue.push_back(MSG{handle, message, wParam, lParam, 0, {0, 0}});
    return TRUE;
}

// A second call before WM_QUIT is taken replaces the exit code and does not produce a second
// WM_QUIT.
void PostQuitMessage(int exitCode) {
    auto& s = System();
    std::lock_guard guard(s.lock);
    s.quitPosted = true;
    s.quitCode = exitCode;
}

// Setting a name that is already present replaces its value. Only the handle is stored; whatever
// it refers to remains the caller's to release.
BOOL SetPropA(HWND handle, LPCSTR name, HANDLE data) {
    win32::Window* w = win32::Find(handle);
    if (w == nullptr || name == nullptr) return FALSE;
    std::lock_guard guard(System().lock);
    w->properties[name] = data;
    return TRUE;
}

HANDLE GetPropA(HWND handle, LPCSTR name) {
    win32::Window* w = win32::Find(handle);
    if (w == nullptr || name == nullptr) return nullptr;
    std::lock_guard guard(System().lock);
    auto it = w->properties.find(name);
    return it == w->properties.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND handle, LPCSTR name) {
    win32::Window* w = win32::Find(handle);
    if (w == nullptr || name == nullptr) return nullptr;
    std::lock_guard guard(System().lock);
    auto it = w->properties.find(name);
    if (it == w->properties.end()) return nullptr;
    HANDLE data = it->second;
    w->properties.erase(it);
    return data;
}

HWND GetActiveWindow() {
    return System().active;
}
// Differs from GetActiveWindow in that it is never null: with no active window it gives the
// desktop's handle.
HWND GetForegroundWindow() {
    HWND active = System().active;
    return active != nullptr ? active : win32::DesktopHandle();
}

HWND FindWindowA(LPCSTR className, LPCSTR) {
    auto& s = System();
    std::lock_guard guard(s.lock);
    for (auto& w : s.windows)
        if (w->alive && (className == nullptr || w->className == className))
            return reinterpret_cast<HWND>(w.get());
    // Any top-level window will do: the desktop always has one.
    return className == nullptr ? win32::DesktopHandle() : nullptr;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    if (!IsWindow(handle) || rect == nullptr) return FALSE;
    *rect = RECT{0, 0, 0, 0};
    return TRUE;
}
