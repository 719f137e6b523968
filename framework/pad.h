// Game pads: eight readers of hold counters (directions and twelve buttons), found and set up
// together at the first read of any pad.
#pragma once

#include "framework/base.h"
#include "framework/hold_count.h"
#include "platform/directinput8.h"

enum PadButton {
    PAD_UP = 0,
    PAD_DOWN = 1,
    PAD_LEFT = 2,
    PAD_RIGHT = 3,
    PAD_BUTTON1 = 4,
    PAD_BUTTON2 = 5,
    PAD_BUTTON3 = 6,
    PAD_BUTTON4 = 7,
    PAD_BUTTON5 = 8,
    PAD_BUTTON6 = 9,
    PAD_BUTTON7 = 10,
    PAD_BUTTON8 = 11,
    PAD_BUTTON9 = 12,
    PAD_BUTTON10 = 13,
    PAD_BUTTON11 = 14,
    PAD_BUTTON12 = 15,
};

class CXPad : public CBase {
public:
    static constexpr int kPadCount = 8;
    static constexpr int kButtonCount = 16;
    // Stick values from -kAxisLimit to kAxisLimit; beyond kDeadZone either way is a direction.
    static constexpr LONG kAxisLimit = 1000;
    static constexpr LONG kDeadZone = 300;
    // A lost device is asked again only this many times in one read.
    static constexpr int kAcquireRetries = 3;

    CXPad();
    ~CXPad() override;
    void Destroy() override;

    int Update();
    HoldCount GetButton(int button);

    int Init();
    int Read();
    void Release();
    static BOOL EnumDevicesCallback(const DIDEVICEINSTANCEA* instance, LPVOID context);
    static BOOL EnumAxesCallback(const DIDEVICEOBJECTINSTANCEA* object, LPVOID context);
    int SetAxisRange(const DIDEVICEOBJECTINSTANCEA* object);

    HoldCount counters[kButtonCount];
    IDirectInput8* directInput;
    int latches[kButtonCount];
    int index;

    static int g_PadCount;
    static IDirectInputDevice8* g_PadDevices[kPadCount];
    static DIDEVCAPS g_PadCaps[kPadCount];
    static bool g_PadUsable[kPadCount];
    static bool g_PadInitDone;
    static int g_PadEnumIndex;
    static HINSTANCE g_PadInstance;
    static HWND g_PadWindow;

private:
    int SetUpDevice(int pad);
};

extern CXPad g_Pads[CXPad::kPadCount];
