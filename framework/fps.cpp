/*
 * Paces frames against the performance counter. SetFps turns a rate into a period in counter
 * ticks, and Wait holds its caller until more than that has passed since the last Wait ended, or
 * since construction for the first call. Until SetFps runs the period is zero, so Wait barely
 * pauses.
 */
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
    timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                   TIMER_ALL_ACCESS);
}

CXFps::~CXFps() {
    if (timer != nullptr) CloseHandle(timer);
}

void CXFps::Destroy() {
    timeEndPeriod(1);
    Log("CXFps::Destroy");
}

void CXFps::SetFps(double rate) {
    targetFps = rate;
    auto whole = static_cast<std::int64_t>(rate);
    // The rate is cut to a whole number, so 59.94 paces as 59. At 10,000,000 ticks a second, 60
    // gives 166,666; a rate below 1 gives no wait.
    period = whole <= 0 ? 0 : frequency / whole;
}

double CXFps::Wait() {
    Sleep(0);
    std::int64_t elapsed;
    const std::int64_t spin = spinMicroseconds * frequency / 1'000'000;
    for (;;) {
        now = Counter();
        elapsed = now - last;
        if (elapsed > period) break;
        // Sleep to shortly before the deadline instead of spinning on the counter; only the
        // last moment is spun, so the deadline is still kept to the tick.
        std::int64_t sleepTicks = period - elapsed - spin;
        if (sleepTicks <= 0) continue;
        LARGE_INTEGER due;
        // A negative due time is relative, in units of 100 ns. Dividing before multiplying keeps
        // long waits from overflowing.
        due.QuadPart = -(sleepTicks / frequency * 10'000'000 +
                         sleepTicks % frequency * 10'000'000 / frequency);
        if (timer != nullptr && due.QuadPart < 0 &&
            SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(timer, INFINITE);
            continue;
        }
        std::int64_t sleepMs = sleepTicks * 1000 / frequency;
        if (sleepMs >= 1) Sleep(static_cast<DWORD>(sleepMs));
    }
    measuredFps = static_cast<double>(frequency) / static_cast<double>(elapsed) + 0.5;
    last = now;
    return measuredFps;
}
