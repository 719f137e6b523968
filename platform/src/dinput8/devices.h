// The input devices behind IDirectInput8A::CreateDevice.
#pragma once

#include "host/faults.h"
#include "host/host.h"
#include "platform/directinput8.h"

namespace platform::dinput8 {

IDirectInputDevice8A* NewKeyboard();
IDirectInputDevice8A* NewMouse();
IDirectInputDevice8A* NewPad(const host::PadInfo& pad);

// Whether the window that a device was bound to for foreground use is in front now.
bool WindowInFront(HWND window);

// Checks the flags of SetCooperativeLevel: one of exclusive and non-exclusive, one of
// foreground and background, and a real window for foreground use.
HRESULT CheckCooperativeLevel(HWND window, DWORD flags, bool& foreground);

// Each attached controller has an instance GUID that carries the host's id of it.
GUID PadInstanceGuid(int id);
// The host's id of the controller, or -1 when the GUID names none.
int PadIdOf(REFGUID guid);
// A pad fault that tests aimed at this controller, or at every controller.
bool FaultHitsPad(testing::Fault fault, int id);

}  // namespace platform::dinput8
