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
    virtual void Present(const std::uint32_t* argb, int width, int height) = 0;
    virtual void PollEvents(std::vector<EventType>& events) = 0;
    // Waits a little for the outside world when the program has nothing to do.
    virtual void Idle() = 0;
    // 256 bytes in DirectInput scan-code order, 0x80 where the key is down.
    virtual void ReadKeyboard(std::uint8_t keys[256]) = 0;
    // Text and caption are code page 932 bytes, as the program passes them.
    virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style) = 0;
    virtual DesktopMode Desktop() = 0;
    virtual void SetCursorVisible(bool visible) = 0;
};

Host& Current();
bool IsHeadless();

}  // namespace platform::host
