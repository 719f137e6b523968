// Until the pads are read, every pad is a pad that is never touched.
#include "framework/pad.h"

int CXPad::g_PadCount = 0;

CXPad::CXPad() : counters{}, index(g_PadCount < kPadCount ? g_PadCount++ : kPadCount - 1) {}

CXPad::~CXPad() {}

void CXPad::Destroy() {
    Log("CXPad::Destroy");
}

int CXPad::Update() {
    return 0;
}

HoldCount CXPad::GetButton(int button) {
    if (button < 0 || button >= kButtonCount) return 0;
    return counters[button];
}
