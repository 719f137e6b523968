// The input devices behind IDirectInput8A::CreateDevice.
#pragma once

#include "platform/directinput8.h"

namespace platform::dinput8 {

IDirectInputDevice8A* NewKeyboard();

// Whether the window that a device was bound to for foreground use is in front now.
bool WindowInFront(HWND window);

}  // namespace platform::dinput8
