// Waits on a program run in a process of its own, bounded by the work it does: a busy machine
// gives it little of a core, so a bound on the clock would cut short a run that is merely slow.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace testsupport {

// Processor time used so far by the process `pid` and by the processes it started (their own,
// and that of their children they have waited for), in clock ticks; 0 once it is gone.
long long WorkedTicks(pid_t pid);

// Asks `done` again and again until it holds; false when `ended` holds first or when the
// process has worked `limit` of processor time meanwhile. A process that waits without working
// is still given up on after ten times as long on the clock.
bool WaitWhileWorking(pid_t pid, std::chrono::seconds limit, const std::function<bool()>& done,
                      const std::function<bool()>& ended);

}  // namespace testsupport
