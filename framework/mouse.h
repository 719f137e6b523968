// The mouse: buttons as hold counters, wheel and axes.
#pragma once

#include "framework/base.h"
#include "framework/hold_count.h"

class CXMouse : public CBase {
public:
    CXMouse();
    ~CXMouse() override;
    void Destroy() override;
    int Update();
};

extern CXMouse g_Mouse;
