// The frame pacer on the real clock: how late each Wait returns past its deadline, and how
// much processor time the waiting takes, for a pure spin and for spin margins after a timer's
// sleep. A busy frame of 2 ms stands between the waits.
//
// Run: build/bench/pacer_bench [frames per setting, default 240]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "framework/fps.h"

namespace {

double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BusyFor(std::chrono::microseconds length) {
    auto end = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < end) {
    }
}

void Measure(const char* name, std::int64_t spinMicroseconds, int frames) {
    CXFps fps;
    fps.SetFps(60.0);
    fps.spinMicroseconds = spinMicroseconds;
    fps.Wait();
    std::vector<double> late;
    double cpuBefore = ThreadCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        BusyFor(std::chrono::microseconds(2000));
        std::int64_t previous = fps.last;
        fps.Wait();
        late.push_back(static_cast<double>(fps.last - previous - fps.period) * 1e6 /
                       static_cast<double>(fps.frequency));
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = ThreadCpuSeconds() - cpuBefore - frames * 0.002;  // less the busy frames
    std::sort(late.begin(), late.end());
    double sum = 0;
    for (double l : late) sum += l;
    auto over = [&](double micros) {
        return std::count_if(late.begin(), late.end(), [&](double l) { return l > micros; });
    };
    std::printf(
        "%-13s late: mean %6.1f us, p99 %7.1f us, max %7.1f us; frames late by over "
        "0.5 ms %3ld, over 2 ms %3ld; waiting CPU %5.1f%%\n",
        name, sum / frames, late[late.size() * 99 / 100], late.back(), over(500), over(2000),
        100.0 * cpu / wall);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 240;
    Measure("pure spin", 1'000'000, frames);
    for (std::int64_t margin : {0, 100, 150, 200, 300, 500}) {
        char name[32];
        std::snprintf(name, sizeof name, "spin %lld us", static_cast<long long>(margin));
        Measure(name, margin, frames);
    }
    return 0;
}
