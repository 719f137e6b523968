// The one clock of the process: the monotonic clock, or a virtual clock under the headless host.
#pragma once

#include <cstdint>

namespace platform::clock {

void UseVirtual();
bool IsVirtual();
std::int64_t Frequency();
// A counter read: on the virtual clock every read moves it one tick forward.
std::int64_t ReadTicks();
// The current count without moving it.
std::int64_t PeekTicks();
void SleepMilliseconds(std::uint32_t milliseconds);
// Sleeps until the counter reaches `ticks` (at once if it has); on the virtual clock the clock
// moves there.
void SleepUntil(std::int64_t ticks);
std::int64_t SleptMilliseconds();
// Milliseconds since an arbitrary, large starting point.
std::uint32_t Milliseconds();

void SetVirtualFrequency(std::int64_t ticksPerSecond);
void AdvanceVirtual(std::int64_t ticks);

}  // namespace platform::clock
