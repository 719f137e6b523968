// Game pads: eight readers of hold counters (directions and twelve buttons).
#pragma once

#include "framework/base.h"
#include "framework/hold_count.h"

enum PadButton {
    PAD_UP = 0,
    PAD_DOWN = 1,
    PAD_LEFT = 2,
    PAD_RIGHT = 3,
    PAD_BUTTON1 = 4,
    PAD_BUTTON12 = 15,
};

class CXPad : public CBase {
public:
    static constexpr int kPadCount = 8;
    static constexpr int kButtonCount = 16;

    CXPad();
    ~CXPad() override;
    void Destroy() override;

    int Update();
    HoldCount GetButton(int button);

    HoldCount counters[kButtonCount];
    int index;

    static int g_PadCount;
};

extern CXPad g_Pads[CXPad::kPadCount];
