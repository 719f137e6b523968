// A private X server (Xvfb) for tests of the real window, and the X tools that drive it as a
// user would: xdotool for the mouse and keys, xwd for a capture of a window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace windowtest {

class XDisplay {
public:
    XDisplay();  // starts Xvfb; Ready() tells whether it did
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool Ready() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }  // ":N"
    const std::string& Why() const { return why_; }    // why it did not start

    // A command run with DISPLAY set to this server; its standard output, and its exit code.
    std::string Run(const std::string& command, int* exitCode = nullptr) const;

private:
    pid_t server_ = -1;
    std::string name_;
    std::string why_;
};

// LeakSanitizer suppressions for what the system's libraries under SDL keep until exit (the
// D-Bus connection), for a run of the program built with the sanitizers.
constexpr const char* kSystemLibraryLeaks = "leak:libdbus-1.so\n";

struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
    int Colours() const;
};

// The picture of a window as xwd writes it (32-bit TrueColor, either byte order).
bool ParseXwd(const std::string& bytes, Capture& capture);

struct WindowInfo {
    std::string id;  // "0x..." as xwininfo prints it
    int x = 0, y = 0, width = 0, height = 0;
};

// Whether the window with this id is mapped and viewable.
bool Viewable(const XDisplay& display, const std::string& id);

// The picture of a window (empty when it cannot be read, for example while it is unmapped).
Capture Grab(const XDisplay& display, const std::string& id);

// Asks `done` again and again until it holds or `limit` has passed; whether it held. On a busy
// machine the program and the X server answer late, so tests wait on what they see, never on
// a fixed time.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit);

// Top-level windows whose name is `name`, from `xwininfo -root -tree`. `named` keeps only
// windows with a class (the game's window; SDL's message box has none).
std::vector<WindowInfo> FindWindows(const XDisplay& display, const std::string& name,
                                    bool withClass);

}  // namespace windowtest
