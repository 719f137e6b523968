// kernel32 and winmm time services over the process clock.
#include <atomic>

#include "platform/testing_audio.h"
#include "platform/win32.h"
#include "platform/winmm.h"
#include "time/clock.h"
#include "winmm/winmm_state.h"

namespace {
// Begin calls minus end calls: two begins and one end leave 1.
std::atomic<int> g_periodRequests{0};
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) return FALSE;
    // Uses ReadTicks, so under the virtual clock each query sees a later count and a loop polling
    // for a deadline gets there.
    count->QuadPart = platform::clock::ReadTicks();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) return FALSE;
    frequency->QuadPart = platform::clock::Frequency();
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    platform::clock::SleepMilliseconds(milliseconds);
}

DWORD timeGetTime() {
    // Reads the time without moving the virtual clock, unlike QueryPerformanceCounter.
    return platform::clock::Milliseconds();
}

// A valid request is only counted; it does not change how the clock or the sleeps behave.
MMRESULT timeBeginPeriod(UINT period) {
    if (period < 1 || period > 1'000'000) return TIMERR_NOCANDO;
    ++g_periodRequests;
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
    if (period < 1 || period > 1'000'000) return TIMERR_NOCANDO;
    --g_periodRequests;
    return TIMERR_NOERROR;
}

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    // The size is checked first because both fields of the structure are passed on to be filled.
    if (caps == nullptr || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    if (!platform::winmm::TimerCaps(&caps->wPeriodMin, &caps->wPeriodMax)) return TIMERR_NOCANDO;
    return TIMERR_NOERROR;
}

int platform::testing::TimerPeriodRequests() {
    return g_periodRequests;
}
