/*
 * Measures a process's work from the Linux /proc files and uses it to bound a wait. The wait takes
 * a starting reading, then polls its two conditions and compares the ticks added since with the
 * budget; a clock deadline stands behind it for a process that sleeps.
 */
#include "support/worked_time.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

// User and system time of one process and of its children it has waited for.
long long OwnTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The name may itself hold spaces or parentheses, so the fields are counted from the last
    // closing one.
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos) return 0;
    // After the name in parentheses come fields 3 (the state) to 17; 14 to 17 are the times.
    std::istringstream fields(stat.substr(name + 1));
    long long ticks = 0;
    std::string field;
    for (int number = 3; number <= 17 && fields >> field; ++number)
        if (number >= 14) ticks += std::atoll(field.c_str());
    return ticks;
}

}  // namespace

long long WorkedTicks(pid_t pid) {
    std::vector<pid_t> processes{pid};
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    for (pid_t child; children >> child;) processes.push_back(child);
    long long ticks = 0;
    for (pid_t process : processes) ticks += OwnTicks(process);
    return ticks;
}

bool WaitWhileWorking(pid_t pid, std::chrono::seconds limit, const std::function<bool()>& done,
                      const std::function<bool()>& ended) {
    const long long start = WorkedTicks(pid);
    // At 100 ticks a second a limit of 30 s gives 3000 ticks, and 300 s on the clock.
    const long long budget = limit.count() * sysconf(_SC_CLK_TCK);
    const auto end = std::chrono::steady_clock::now() + 10 * limit;
    for (;;) {
        // Asked before ended, so a result that the program left just before ending still counts.
        if (done()) return true;
        if (ended()) return false;
        if (WorkedTicks(pid) - start >= budget || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace testsupport
