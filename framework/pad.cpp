/*
 * Reads game controllers through DirectInput into hold counters, one CXPad per controller. The
 * devices and their usable flags sit in static tables shared by all the objects, each of which
 * knows its own index. The first Read of any object runs Init for all of them: it enumerates the
 * controllers, then prepares each in turn. Only the object that ran Init has directInput, so its
 * Release is the one that frees every device.
 */
#include "framework/pad.h"

namespace {
// The window properties through which the enumeration callbacks find the pad object.
const char kJoysticksProp[] = "joysticks";
const char kAxesProp[] = "axes";
}  // namespace

// These have constant initialisers and so are ready before any global CXPad is constructed, which
// its index depends on.
int CXPad::g_PadCount = 0;
IDirectInputDevice8* CXPad::g_PadDevices[CXPad::kPadCount] = {};
DIDEVCAPS CXPad::g_PadCaps[CXPad::kPadCount] = {};
bool CXPad::g_PadUsable[CXPad::kPadCount] = {};
bool CXPad::g_PadInitDone = false;
int CXPad::g_PadEnumIndex = 0;
HINSTANCE CXPad::g_PadInstance = nullptr;
HWND CXPad::g_PadWindow = nullptr;

// Objects are numbered in the order they are constructed, which decides which controller each one
// reads.
CXPad::CXPad() : counters{}, directInput(nullptr), latches{}, index(g_PadCount) {
    if (g_PadCount < kPadCount) ++g_PadCount;
    // The tables hold eight pads; a ninth object shares the last slot rather than overrun.
    if (index >= kPadCount) index = kPadCount - 1;
    g_PadDevices[index] = nullptr;
    g_PadUsable[index] = false;
}

CXPad::~CXPad() {}

void CXPad::Destroy() {
    Release();
    if (g_PadInitDone) {
        RemovePropA(g_PadWindow, kJoysticksProp);
        RemovePropA(g_PadWindow, kAxesProp);
    }
    Log("CXPad::Destroy");
}

int CXPad::Update() {
    // No read, no step: the counters stay as they were.
    if (Read() != 0) return 0;
    for (int i = 0; i < kButtonCount; ++i) {
        AdvanceHoldCount(counters[i], latches[i] != 0);
        latches[i] = 0;
    }
    return 0;
}

HoldCount CXPad::GetButton(int button) {
    if (button < 0 || button >= kButtonCount) return -1;
    return counters[button];
}

int CXPad::Read() {
    if (!g_PadInitDone) Init();
    if (!g_PadUsable[index]) return -1;
    IDirectInputDevice8* device = g_PadDevices[index];
    // Nothing in Init acquires the device, so the first Poll fails and this branch acquires it;
    // values arrive from a later Read.
    if (FAILED(device->Poll())) {
        // A lost device may answer "lost" again at once; ask a few times, then wait a frame.
        HRESULT acquired = device->Acquire();
        for (int retry = 0; acquired == DIERR_INPUTLOST && retry < kAcquireRetries; ++retry)
            acquired = device->Acquire();
        return -1;
    }
    DIJOYSTATE state;
    if (FAILED(device->GetDeviceState(sizeof state, &state))) return -1;
    // Up is the negative side of the y axis. A diagonal sets two latches, and a value exactly at
    // kDeadZone sets none.
    if (state.lY < -kDeadZone) latches[PAD_UP] = 1;
    if (state.lY > kDeadZone) latches[PAD_DOWN] = 1;
    if (state.lX < -kDeadZone) latches[PAD_LEFT] = 1;
    if (state.lX > kDeadZone) latches[PAD_RIGHT] = 1;
    for (int b = 0; b < PAD_BUTTON12 - PAD_BUTTON1 + 1; ++b)
        if (state.rgbButtons[b] != 0) latches[PAD_BUTTON1 + b] = 1;
    return 0;
}

int CXPad::Init() {
    g_PadInstance = GetModuleHandleA(nullptr);
    g_PadWindow = GetActiveWindow();
    // The callbacks run inside EnumDevices and EnumObjects, so the properties must be in place
    // before either is called.
    SetPropA(g_PadWindow, kJoysticksProp, this);
    SetPropA(g_PadWindow, kAxesProp, this);
    // Set before DirectInput can fail, so a failed set-up is not repeated on each frame.
    g_PadInitDone = true;

    if (FAILED(DirectInput8Create(g_PadInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<LPVOID*>(&directInput), nullptr))) {
        directInput = nullptr;
        Log("DirectInput8Create\t\t: GamePad Failed");
        Log("CXPad::Init\t\t: Failed");
        return -1;
    }
    Log("DirectInput8Create\t\t: GamePad Succeeded");

    g_PadEnumIndex = 0;
    if (FAILED(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumDevicesCallback, nullptr,
                                        DIEDFL_ATTACHEDONLY))) {
        Log("EnumDevices\t\t: GamePad Failed");
        Log("CXPad::Init\t\t: Failed");
        Release();
        return -1;
    }
    Log("EnumDevices\t\t: GamePad Succeeded");

    int usable = 0;
    // Only as many controllers as there are pad objects are set up: with two objects and three
    // controllers, the third stays unusable.
    for (int i = 0; i < g_PadCount; ++i) {
        if (g_PadDevices[i] == nullptr) continue;
        if (SetUpDevice(i) != 0) continue;
        g_PadUsable[i] = true;
        ++usable;
        Log("GamePad(%d)\t\t: OK", i);
    }
    Log("Usable GamePad\t\t: %d", usable);
    Log("CXPad::Init\t\t: Succeeded");
    return 0;
}

// The set-up steps of one controller; the first that fails leaves it unusable.
int CXPad::SetUpDevice(int pad) {
    IDirectInputDevice8* device = g_PadDevices[pad];
    if (FAILED(device->SetDataFormat(&c_dfDIJoystick))) {
        Log("SetDataFormat\t\t: GamePad(%d) Failed", pad);
        return -1;
    }
    Log("SetDataFormat\t\t: GamePad(%d) Succeeded", pad);
    if (FAILED(device->SetCooperativeLevel(g_PadWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        Log("SetCooperativeLevel\t: GamePad(%d) Failed", pad);
        return -1;
    }
    Log("SetCooperativeLevel\t: GamePad(%d) Succeeded", pad);
    // DirectInput checks the size field, so it has to be filled in before the call.
    g_PadCaps[pad].dwSize = sizeof(DIDEVCAPS);
    if (FAILED(device->GetCapabilities(&g_PadCaps[pad]))) {
        Log("GetCapabilities\t\t: GamePad(%d) Failed", pad);
        return -1;
    }
    Log("GetCapabilities\t\t: GamePad(%d) Succeeded", pad);
    // The enumeration of devices is over, so the index now tells SetAxisRange which controller the
    // axes belong to.
    g_PadEnumIndex = pad;
    if (FAILED(device->EnumObjects(EnumAxesCallback, nullptr, DIDFT_AXIS))) {
        Log("EnumObjects\t\t: GamePad(%d) Failed", pad);
        return -1;
    }
    Log("EnumObjects\t\t: GamePad(%d) Succeeded", pad);
    DIPROPDWORD mode{};
    mode.diph.dwSize = sizeof mode;
    mode.diph.dwHeaderSize = sizeof mode.diph;
    mode.diph.dwObj = 0;
    mode.diph.dwHow = DIPH_DEVICE;
    mode.dwData = DIPROPAXISMODE_ABS;
    if (FAILED(device->SetProperty(DIPROP_AXISMODE, &mode.diph))) {
        Log("SetProperty\t\t: GamePad(%d) Failed", pad);
        return -1;
    }
    Log("SetProperty\t\t: GamePad(%d) Succeeded", pad);
    return 0;
}

BOOL CXPad::EnumDevicesCallback(const DIDEVICEINSTANCEA* instance, LPVOID) {
    auto* pad = static_cast<CXPad*>(GetPropA(g_PadWindow, kJoysticksProp));
    if (pad == nullptr || pad->directInput == nullptr) return DIENUM_CONTINUE;
    if (g_PadEnumIndex >= kPadCount) return DIENUM_STOP;
    IDirectInputDevice8** slot = &g_PadDevices[g_PadEnumIndex];
    if (FAILED(pad->directInput->CreateDevice(instance->guidInstance, slot, nullptr))) {
        *slot = nullptr;
        // The index has not moved, so the next controller takes this slot and no gap is left in
        // the tables.
        return DIENUM_CONTINUE;
    }
    ++g_PadEnumIndex;
    return g_PadEnumIndex >= kPadCount ? DIENUM_STOP : DIENUM_CONTINUE;
}

BOOL CXPad::EnumAxesCallback(const DIDEVICEOBJECTINSTANCEA* object, LPVOID) {
    auto* pad = static_cast<CXPad*>(GetPropA(g_PadWindow, kAxesProp));
    if (pad == nullptr) return DIENUM_STOP;
    return pad->SetAxisRange(object) == 0 ? DIENUM_CONTINUE : DIENUM_STOP;
}

int CXPad::SetAxisRange(const DIDEVICEOBJECTINSTANCEA* object) {
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    // With DIPH_BYID, dwType names the single axis to change.
    range.diph.dwObj = object->dwType;
    range.diph.dwHow = DIPH_BYID;
    // A range centred on zero lets Read use one dead zone for both directions.
    range.lMin = -kAxisLimit;
    range.lMax = kAxisLimit;
    return FAILED(g_PadDevices[g_PadEnumIndex]->SetProperty(DIPROP_RANGE, &range.diph)) ? -1 : 0;
}

void CXPad::Release() {
    if (directInput == nullptr) return;
    // Covers all slots, including controllers that were created but never set up. g_PadInitDone
    // stays true, so later Reads return -1 instead of enumerating again.
    for (int i = 0; i < kPadCount; ++i) {
        g_PadUsable[i] = false;
        if (g_PadDevices[i] == nullptr) continue;
        g_PadDevices[i]->Unacquire();
        g_PadDevices[i]->Release();
        g_PadDevices[i] = nullptr;
    }
    directInput->Release();
    directInput = nullptr;
}
