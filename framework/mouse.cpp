/*
 * Reads the mouse through DirectInput and keeps its axes, wheel direction and button counters. The
 * first Update runs Init, which sets the axes to absolute mode; each Update that reads the device
 * then replaces the axis values and advances every button counter by one frame. Init is not tried
 * again after a failure.
 */
#include "framework/mouse.h"

CXMouse::CXMouse()
    : device(nullptr),
      directInput(nullptr),
      hInstance(nullptr),
      hWnd(nullptr),
      counters{},
      initStarted(false),
      x(0),
      y(0),
      z(0),
      wheel(0),
      pressed{} {}

CXMouse::~CXMouse() {}

void CXMouse::Destroy() {
    if (initStarted && device != nullptr) device->Unacquire();
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
    if (directInput != nullptr) {
        directInput->Release();
        directInput = nullptr;
    }
    Log("CXMouse::Destroy");
}

int CXMouse::Update() {
    if (!initStarted) Init();
    if (device == nullptr) return 0;
    DIMOUSESTATE2 state;
    if (FAILED(device->GetDeviceState(sizeof state, &state))) {
        // A lost device is asked for again here and read in the next call; until then values and
        // counters stand still.
        device->Acquire();
        return 0;
    }
    x = state.lX;
    y = state.lY;
    // lZ is a running total, so the direction comes from comparing it with the last one: from 120
    // to 240 gives 1, back to 120 gives -1. z may change only afterwards.
    wheel = state.lZ < z ? -1 : (state.lZ > z ? 1 : 0);
    z = state.lZ;
    for (int i = 0; i < kButtonCount; ++i) {
        pressed[i] = state.rgbButtons[i] != 0 ? 1 : 0;
        AdvanceHoldCount(counters[i], pressed[i] != 0);
    }
    return 0;
}

int CXMouse::Init() {
    initStarted = true;
    x = y = z = 0;
    for (int& p : pressed) p = 0;
    hInstance = GetModuleHandleA(nullptr);
    hWnd = GetActiveWindow();

    if (FAILED(DirectInput8Create(hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<LPVOID*>(&directInput), nullptr))) {
        directInput = nullptr;
        Log("DirectInput8Create\t\t: Mouse Failed");
        return -1;
    }
    Log("DirectInput8Create\t\t: Mouse Succeeded");
    if (FAILED(directInput->CreateDevice(GUID_SysMouse, &device, nullptr))) {
        device = nullptr;
        Log("CreateDevice\t\t: Mouse Failed");
        return -1;
    }
    Log("CreateDevice\t\t: Mouse Succeeded");
    if (FAILED(device->SetDataFormat(&c_dfDIMouse2))) {
        Log("SetDataFormat\t\t: Mouse Failed");
        return -1;
    }
    Log("SetDataFormat\t\t: Mouse Succeeded");
    if (FAILED(device->SetCooperativeLevel(hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        Log("SetCooperativeLevel\t: Mouse Failed");
        return -1;
    }
    Log("SetCooperativeLevel\t: Mouse Succeeded");
    DIPROPDWORD mode{};
    mode.diph.dwSize = sizeof mode;
    mode.diph.dwHeaderSize = sizeof mode.diph;
    mode.diph.dwObj = 0;
    mode.diph.dwHow = DIPH_DEVICE;
    mode.dwData = DIPROPAXISMODE_ABS;
    if (FAILED(device->SetProperty(DIPROP_AXISMODE, &mode.diph))) {
        Log("SetProperty\t\t: Mouse Failed");
        return -1;
    }
    Log("SetProperty\t\t: Mouse Succeeded");
    // Comes after SetProperty because DirectInput does not change the axis mode of an acquired
    // device.
    device->Acquire();
    Log("CXMouse::Init\t\t: Succeeded");
    return 0;
}
