// The frame pacer: holds the frame rate and waits out each frame's period.
#pragma once

#include <cstdint>

#include "framework/base.h"
#include "platform/win32.h"

class CXFps : public CBase {
public:
    CXFps();
    ~CXFps() override;
    CXFps(const CXFps&) = delete;  // owns its timer
    CXFps& operator=(const CXFps&) = delete;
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
    // The last part of each wait, spun on the counter after the timer's sleep; a sleep may
    // wake this much late. Measured with bench/pacer_bench.
    std::int64_t spinMicroseconds = 200;

private:
    HANDLE timer = nullptr;  // null: sleeps in whole milliseconds
};

extern CXFps g_Fps;
