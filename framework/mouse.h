// The mouse: buttons as hold counters, wheel direction and absolute axes.
#pragma once

#include "framework/base.h"
#include "framework/hold_count.h"
#include "platform/directinput8.h"

class CXMouse : public CBase {
public:
    static constexpr int kButtonCount = 8;

    CXMouse();
    ~CXMouse() override;
    void Destroy() override;

    int Update();
    int Init();

    IDirectInputDevice8* device;
    IDirectInput8* directInput;
    HINSTANCE hInstance;
    HWND hWnd;
    HoldCount counters[kButtonCount];
    bool initStarted;
    // Absolute axis values as DirectInput counts them, not screen coordinates; z is the wheel
    // total that the next Update compares with.
    int x, y, z;
    // -1, 0 or 1: how far it turned is not kept.
    int wheel;
    int pressed[kButtonCount];
};

extern CXMouse g_Mouse;
