// The production program uses the SDL host; tests switch to the headless host before the
// program's code runs.
#include <atomic>

#include "host/host.h"
#include "platform/testing.h"
#include "time/clock.h"

namespace platform::host {

Host* NewSdlHost();
Host* NewHeadlessHost();

namespace {
std::atomic<bool> g_headless{false};
}

bool IsHeadless() { return g_headless; }

Host& Current() {
    // Never destroyed: the program calls window functions after its entry has returned.
    static Host* host = g_headless ? NewHeadlessHost() : NewSdlHost();
    return *host;
}

}  // namespace platform::host

namespace platform::testing {

void UseHeadless() {
    host::g_headless = true;
    clock::UseVirtual();
}

bool IsHeadless() { return host::IsHeadless(); }

}  // namespace platform::testing
