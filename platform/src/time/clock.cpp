/*
 * Provides one tick counter with two sources: the system's monotonic clock in 100 ns ticks, or an
 * atomic count that moves only when it is read, slept on or advanced. Reads and sleeps choose the
 * source by a flag that UseVirtual sets and nothing clears. Tick values from the two sources do
 * not compare, so the switch belongs before the first read.
 */
#include "time/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>

namespace platform::clock {
namespace {

constexpr std::int64_t kRealFrequency = 10'000'000;  // 100 ns ticks
// timeGetTime starts as a machine that has been up for a while would.
constexpr std::uint32_t kMillisecondsOffset = 48'213'577;

std::atomic<bool> g_virtual{false};
std::atomic<std::int64_t> g_virtualFrequency{1'000'000};
std::atomic<std::int64_t> g_virtualTicks{1'000'000'000};
std::atomic<std::int64_t> g_sleptMilliseconds{0};

std::int64_t MonotonicTicks() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kRealFrequency + ts.tv_nsec / 100;
}

}  // namespace

void UseVirtual() {
    g_virtual = true;
}
bool IsVirtual() {
    return g_virtual;
}

std::int64_t Frequency() {
    return g_virtual ? g_virtualFrequency.load() : kRealFrequency;
}

std::int64_t ReadTicks() {
    // fetch_add returns the old count, so 1 is added to give the new one. The first read from the
    // starting value returns 1'000'000'001, and a PeekTicks after it gives the same.
    if (g_virtual) return g_virtualTicks.fetch_add(1) + 1;
    return MonotonicTicks();
}

std::int64_t PeekTicks() {
    return g_virtual ? g_virtualTicks.load() : MonotonicTicks();
}

void SleepMilliseconds(std::uint32_t milliseconds) {
    g_sleptMilliseconds += milliseconds;
    if (g_virtual) {
        // At the default 1'000'000 ticks per second, 16 ms moves the clock 16'000 ticks without
        // any real waiting.
        g_virtualTicks += static_cast<std::int64_t>(milliseconds) * g_virtualFrequency / 1000;
        return;
    }
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec ts{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1'000'000L};
    // A signal ends nanosleep early and leaves the remaining time in ts, so the loop sleeps only
    // for the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void SleepUntil(std::int64_t ticks) {
    if (g_virtual) {
        std::int64_t now = g_virtualTicks.load();
        if (ticks <= now) return;
        // Whole milliseconds are counted, but the clock moves the full distance: 2'500 ticks at
        // the default frequency add 2 ms.
        g_sleptMilliseconds += (ticks - now) * 1000 / g_virtualFrequency;
        g_virtualTicks += ticks - now;
        return;
    }
    std::int64_t now = MonotonicTicks();
    if (ticks <= now) return;
    g_sleptMilliseconds += (ticks - now) / (kRealFrequency / 1000);
    // An absolute deadline: a wake-up that comes late does not push the next one back, and a
    // signal does not make the sleep longer.
    timespec deadline{static_cast<time_t>(ticks / kRealFrequency),
                      static_cast<long>(ticks % kRealFrequency) * 100L};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0) {
    }
}

std::int64_t SleptMilliseconds() {
    return g_sleptMilliseconds;
}

std::uint32_t Milliseconds() {
    std::int64_t ticks = PeekTicks();
    // A frequency below 1000 would make the divisor 0, so 1 is used instead.
    std::int64_t ms = ticks / (Frequency() / 1000 > 0 ? Frequency() / 1000 : 1);
    return static_cast<std::uint32_t>(ms) + kMillisecondsOffset;
}

void SetVirtualFrequency(std::int64_t ticksPerSecond) {
    // The frequency is a divisor in SleepUntil, so zero and negative values are ignored.
    if (ticksPerSecond > 0) g_virtualFrequency = ticksPerSecond;
}

void AdvanceVirtual(std::int64_t ticks) {
    // Ignoring negative steps keeps the virtual clock from running backwards.
    if (ticks > 0) g_virtualTicks += ticks;
}

}  // namespace platform::clock
