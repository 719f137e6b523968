#include "framework/fps.h"

#include "platform/win32.h"
#include "platform/winmm.h"

namespace {

std::int64_t Counter() {
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

}  // namespace

CXFps::CXFps() : targetFps(60.0), measuredFps(0.0), now(0), period(0) {
    timeBeginPeriod(1);
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    frequency = value.QuadPart;
    last = Counter();
}

CXFps::~CXFps() {}

void CXFps::Destroy() {
    timeEndPeriod(1);
    Log("CXFps::Destroy");
}

void CXFps::SetFps(double rate) {
    targetFps = rate;
    auto whole = static_cast<std::int64_t>(rate);
    period = whole <= 0 ? 0 : frequency / whole;
}

double CXFps::Wait() {
    Sleep(0);
    std::int64_t elapsed;
    for (;;) {
        now = Counter();
        elapsed = now - last;
        if (elapsed > period) break;
        // Sleep through most of what is left instead of spinning on the counter; only the
        // last millisecond or two is spun, so the deadline is still kept to the tick.
        std::int64_t leftMs = (period - elapsed) * 1000 / frequency;
        if (leftMs >= 2) Sleep(static_cast<DWORD>(leftMs - 1));
    }
    measuredFps = static_cast<double>(frequency) / static_cast<double>(elapsed) + 0.5;
    last = now;
    return measuredFps;
}
