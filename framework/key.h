// The keyboard as 238 hold counters, one per DirectInput key code.
#pragma once

#include "framework/base.h"
#include "framework/hold_count.h"
#include "platform/directinput8.h"

class CXKey : public CBase {
public:
    static constexpr int kKeyCount = 238;

    CXKey();
    ~CXKey() override;
    void Destroy() override;

    int Update();
    HoldCount GetKey(int code);

    int Init();
    int SetupKey();
    int Read();
    void Release();

    IDirectInput8* directInput;
    IDirectInputDevice8* device;
    HINSTANCE hInstance;
    HWND hWnd;
    // Set even when Init fails, which keeps Read from trying again.
    bool initStarted;
    bool ready;
    // Set by Read while a key is down and cleared only by Update, so a press caught by one of
    // several Reads still counts.
    int latches[kKeyCount];
    HoldCount counters[kKeyCount];
};

extern CXKey g_Key;
