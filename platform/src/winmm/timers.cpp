// Multimedia periodic and one-shot timers. Each timer has its own thread; under the headless
// host there are no threads and RunDueTimers fires what the virtual clock has made due.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "host/faults.h"
#include "host/host.h"
#include "platform/mmtimer.h"
#include "platform/testing_audio.h"
#include "winmm/winmm_state.h"

namespace platform::winmm {
namespace {

// One timer, shared by the active map and by whoever is running or killing it, so it outlives its
// removal from the map. The killed flag and due are read and changed under Timers::lock. The
// thread member is joinable only when the timer has a thread of its own.
struct Timer {
    UINT id = 0;
    UINT delay = 0;
    LPTIMECALLBACK callback = nullptr;
    DWORD_PTR user = 0;
    bool periodic = false;
    DWORD due = 0;  // headless: timeGetTime of the next call
    bool killed = false;
    std::thread thread;
    std::condition_variable wake;
};

constexpr UINT kSystemPeriodMin = 1;
constexpr UINT kSystemPeriodMax = 1'000'000;

struct Timers {
    std::mutex lock;
    std::map<UINT, std::shared_ptr<Timer>> active;
    UINT nextId = 1;
    UINT periodMin = kSystemPeriodMin;
    UINT periodMax = kSystemPeriodMax;
    bool capsAvailable = true;
};

// Never destroyed, so a timer thread still running at process exit can still take the lock.
Timers& State() {
    static Timers* timers = new Timers;
    return *timers;
}

// Holds the lock except while it waits or runs the callback, so a callback may itself set or kill
// timers. The pointer taken by value keeps the timer alive after timeKillEvent has erased it.
void RunTimerThread(std::shared_ptr<Timer> timer) {
    using Clock = std::chrono::steady_clock;
    auto& s = State();
    auto next = Clock::now() + std::chrono::milliseconds(timer->delay);
    std::unique_lock guard(s.lock);
    while (!timer->killed) {
        // A wake-up before the deadline, from timeKillEvent or spurious, goes back to the loop's
        // test of killed.
        if (timer->wake.wait_until(guard, next) != std::cv_status::timeout) continue;
        if (timer->killed) break;
        guard.unlock();
        timer->callback(timer->id, 0, timer->user, 0, 0);
        guard.lock();
        if (timer->killed) break;  // timeKillEvent is joining this thread
        if (!timer->periodic) {
            s.active.erase(timer->id);
            timer->thread.detach();  // nobody joins a one-shot timer that has fired
            break;
        }
        // The deadline steps from the previous one, not from the end of the callback, so the
        // period does not drift. With a delay of 10, a callback running from 10 to 35 leaves next
        // at 20; it becomes 35, one call follows at once and the one after is due at 45.
        next += std::chrono::milliseconds(timer->delay);
        auto now = Clock::now();
        if (next < now) next = now;  // a slow callback does not cause a burst of catch-up calls
    }
}

}  // namespace

void ResetTimerCaps() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.periodMin = kSystemPeriodMin;
    s.periodMax = kSystemPeriodMax;
    s.capsAvailable = true;
}

bool TimerCaps(UINT* periodMin, UINT* periodMax) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    *periodMin = s.periodMin;
    *periodMax = s.periodMax;
    return s.capsAvailable;
}

}  // namespace platform::winmm

MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                      UINT flags) {
    if (callback == nullptr || delay < 1 || delay > 1'000'000) return 0;
    if (platform::Faulted(platform::testing::Fault::TimerCreate)) return 0;
    auto& s = platform::winmm::State();
    auto timer = std::make_shared<platform::winmm::Timer>();
    timer->delay = delay;
    timer->callback = callback;
    timer->user = user;
    timer->periodic = (flags & TIME_PERIODIC) != 0;
    // Held until the timer is in the map: a new thread blocks on this lock first, so it cannot
    // fire, erase or detach itself before its thread member and map entry are set.
    std::lock_guard guard(s.lock);
    timer->id = s.nextId++;
    // 0 is the failure result, so the counter skips it when it wraps.
    if (s.nextId == 0) s.nextId = 1;
    if (platform::host::IsHeadless())
        timer->due = timeGetTime() + delay;
    else
        timer->thread = std::thread(platform::winmm::RunTimerThread, timer);
    s.active[timer->id] = timer;
    return timer->id;
}

MMRESULT timeKillEvent(UINT timerId) {
    auto& s = platform::winmm::State();
    std::shared_ptr<platform::winmm::Timer> timer;
    {
        std::lock_guard guard(s.lock);
        auto found = s.active.find(timerId);
        if (found == s.active.end()) return TIMERR_NOCANDO;
        timer = found->second;
        s.active.erase(found);
        timer->killed = true;
        timer->wake.notify_all();
    }
    // Done outside the lock, because the thread takes it again after its callback and a join that
    // held it would never end.
    if (timer->thread.joinable()) {
        // Joining waits for a callback in progress; a callback that kills its own timer
        // cannot wait for itself.
        if (timer->thread.get_id() == std::this_thread::get_id())
            timer->thread.detach();
        else
            timer->thread.join();
    }
    return TIMERR_NOERROR;
}

namespace platform::testing {

int RunDueTimers() {
    auto& s = winmm::State();
    int fired = 0;
    // Bounded so that a callback that keeps the clock behind cannot loop for ever.
    for (int round = 0; round < 100000; ++round) {
        std::shared_ptr<winmm::Timer> next;
        DWORD now = timeGetTime();
        {
            std::lock_guard guard(s.lock);
            for (auto& [id, timer] : s.active) {
                if (timer->thread.joinable()) continue;
                // The signed difference survives the wrap of the millisecond clock: now 5 and due
                // 0xFFFFFFFB give 10, so the timer is due.
                if (static_cast<std::int32_t>(now - timer->due) < 0) continue;
                if (!next || static_cast<std::int32_t>(timer->due - next->due) < 0) next = timer;
            }
            if (!next) break;
            if (next->periodic)
                next->due += next->delay;
            else
                s.active.erase(next->id);
        }
        next->callback(next->id, 0, next->user, 0, 0);
        ++fired;
    }
    return fired;
}

int ActiveTimerCount() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    return static_cast<int>(s.active.size());
}

std::vector<UINT> ActiveTimerPeriods() {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    std::vector<UINT> periods;
    for (auto& [id, timer] : s.active)
        if (timer->periodic) periods.push_back(timer->delay);
    return periods;
}

void SetTimerCaps(UINT periodMin, UINT periodMax, bool available) {
    auto& s = winmm::State();
    std::lock_guard guard(s.lock);
    s.periodMin = periodMin;
    s.periodMax = periodMax;
    s.capsAvailable = available;
}

}  // namespace platform::testing
