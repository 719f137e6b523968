#include "host/end_request.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>

#include "platform/end_signals.h"

namespace platform::host {
namespace {

std::atomic<bool> g_endRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnTerminationSignal(int number) {
    // A second one ends a program that cannot get to its shut-down at once, as without us.
    if (g_endRequested.exchange(true)) {
        signal(number, SIG_DFL);
        raise(number);
    }
}

// A process forked from this one (a message box's helper) ends on these signals as usual.
void DefaultSignalsInChild() {
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

}  // namespace

bool EndRequested() {
    return g_endRequested;
}

int EscapeAnswer(UINT style) {
    switch (style & 0xF) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
    }
}

}  // namespace platform::host

namespace platform {

void EndOnTerminationSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = host::OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    pthread_atfork(nullptr, nullptr, host::DefaultSignalsInChild);
}

}  // namespace platform
