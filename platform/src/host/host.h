// The one seam between the stand-in layer and the outside world: a window, its picture,
// keyboard and focus, message boxes and the desktop. SDL2 serves the program, the headless
// host serves tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace platform::host {

enum class EventType { Close, FocusGained, FocusLost };

// ---- Pads and mouse
// One attached game controller; `id` stays the same for as long as the host runs.
struct PadInfo {
    int id;
    std::string name;
    int axes;     // 0..8: X, Y, Z, X rotation, Y rotation, Z rotation, two sliders
    int buttons;  // 0..32
    int povs;     // 0..4
};

struct PadState {
    std::int32_t axes[8];      // -32768..32767, 0 centred
    std::uint32_t povs[4];     // hundredths of a degree clockwise from up; 0xFFFFFFFF centred
    std::uint8_t buttons[32];  // non-zero where down
};

struct MouseState {
    int dx, dy;               // motion since the last read
    int dz;                   // wheel since the last read, 120 a notch, positive away from the user
    std::uint8_t buttons[8];  // left, right, middle, then the extra buttons
};

struct DesktopMode {
    int width;
    int height;
    int refreshRate;
    int bitsPerPixel;
};

class Host {
public:
    virtual ~Host() = default;

    // The window is created hidden with the given client size at the given outer position.
    virtual bool CreateWindow(const std::string& titleUtf8, int x, int y, int clientWidth,
                              int clientHeight) = 0;
    virtual void DestroyWindow() = 0;
    virtual void ShowWindow() = 0;
    virtual void SetTitle(const std::string& titleUtf8) = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    // The caller leaves the picture as it is until its next Present or ForgetPicture, so a
    // host may keep the pointer rather than a copy.
    virtual void Present(const std::uint32_t* argb, int width, int height) = 0;
    // The picture at `argb`, if it is the one last presented, is about to change or be freed.
    virtual void ForgetPicture(const std::uint32_t* argb) = 0;
    virtual void PollEvents(std::vector<EventType>& events) = 0;
    // Waits a little for the outside world when the program has nothing to do.
    virtual void Idle() = 0;
    // 256 bytes in DirectInput scan-code order, 0x80 where the key is down.
    virtual void ReadKeyboard(std::uint8_t keys[256]) = 0;
    // Text and caption are code page 932 bytes, as the program passes them.
    virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) = 0;
    virtual DesktopMode Desktop() = 0;
    virtual void SetCursorVisible(bool visible) = 0;

    // ---- Pads and mouse
    // The controllers attached now, in the order the system lists them.
    virtual std::vector<PadInfo> AttachedPads() = 0;
    // False once the controller has gone.
    virtual bool ReadPad(int id, PadState& state) = 0;
    virtual void ReadMouse(MouseState& state) = 0;
};

Host& Current();
bool IsHeadless();

// Where the headless host keeps named mutexes when a test has not chosen a folder: one folder
// a process under /tmp, removed when the process that named it ends normally.
std::string HeadlessMutexFolder();

}  // namespace platform::host
