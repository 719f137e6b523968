// kernel32 waitable timers over the process clock: a due time becomes a deadline on the
// counter when it is set, and a wait sleeps to that deadline.
#include <sys/prctl.h>

#include <mutex>
#include <set>

#include "platform/win32.h"
#include "time/clock.h"
#include "time/waitable_timer.h"

namespace {

struct WaitableTimer {
    bool highResolution = false;
    bool set = false;
    std::int64_t deadline = 0;  // counter ticks
};

std::mutex g_lock;
std::set<WaitableTimer*>& Timers() {
    static auto* timers = new std::set<WaitableTimer*>;
    return *timers;
}

WaitableTimer* Find(HANDLE handle) {
    auto* timer = static_cast<WaitableTimer*>(handle);
    return Timers().count(timer) != 0 ? timer : nullptr;
}

}  // namespace

HANDLE CreateWaitableTimerExW(SECURITY_ATTRIBUTES*, const wchar_t* name, DWORD flags, DWORD) {
    // Named timers are shared between processes; nothing here needs that.
    if (name != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* timer = new WaitableTimer;
    timer->highResolution = (flags & CREATE_WAITABLE_TIMER_HIGH_RESOLUTION) != 0;
    std::lock_guard guard(g_lock);
    Timers().insert(timer);
    return timer;
}

BOOL SetWaitableTimer(HANDLE handle, const LARGE_INTEGER* dueTime, LONG period, void* completion,
                      void*, BOOL) {
    std::lock_guard guard(g_lock);
    WaitableTimer* timer = Find(handle);
    // Only what the stand-in keeps: a relative due time, once, without a callback.
    if (timer == nullptr || dueTime == nullptr || dueTime->QuadPart > 0 || period != 0 ||
        completion != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    namespace clock = platform::clock;
    std::int64_t hundreds = -dueTime->QuadPart;
    std::int64_t frequency = clock::Frequency();
    // 100 ns units to counter ticks, without overflow for any due time.
    std::int64_t ticks =
        hundreds / 10'000'000 * frequency + hundreds % 10'000'000 * frequency / 10'000'000;
    timer->deadline = clock::PeekTicks() + ticks;
    timer->set = true;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    std::int64_t deadline;
    bool highResolution;
    {
        std::lock_guard guard(g_lock);
        WaitableTimer* timer = Find(handle);
        if (timer == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (!timer->set) {
            // Never set: it never signals; only a bounded wait can end.
            if (milliseconds == INFINITE) return WAIT_FAILED;
            platform::clock::SleepMilliseconds(milliseconds);
            return WAIT_TIMEOUT;
        }
        deadline = timer->deadline;
        highResolution = timer->highResolution;
    }
    if (highResolution) {
        // Linux lets a sleep run up to 50 us late by default; a high-resolution timer asks
        // for the least slack for this thread.
        thread_local bool slackSet = false;
        if (!slackSet) slackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    }
    namespace clock = platform::clock;
    if (milliseconds != INFINITE) {
        std::int64_t limit = clock::PeekTicks() +
                             static_cast<std::int64_t>(milliseconds) * clock::Frequency() / 1000;
        if (limit < deadline) {
            clock::SleepUntil(limit);
            return WAIT_TIMEOUT;
        }
    }
    clock::SleepUntil(deadline);
    return WAIT_OBJECT_0;
}

bool platform::time::CloseWaitableTimer(HANDLE handle) {
    std::lock_guard guard(g_lock);
    WaitableTimer* timer = Find(handle);
    if (timer == nullptr) return false;
    Timers().erase(timer);
    delete timer;
    return true;
}
