// The frame pacer: holds the frame rate and waits out each frame's period.
#pragma once

#include <cstdint>

#include "framework/base.h"

class CXFps : public CBase {
public:
    CXFps();
    ~CXFps() override;
    void Destroy() override;

    void SetFps(double rate);
    // Returns once a period has passed since the previous call returned.
    double Wait();

    double targetFps;
    double measuredFps;
    std::int64_t frequency;
    std::int64_t now;
    std::int64_t last;
    std::int64_t period;
};

extern CXFps g_Fps;
