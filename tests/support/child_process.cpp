#include "support/child_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/end_signals.h"
#include "platform/win32.h"
#include "support/files.h"

namespace testsupport {

ChildResult RunProgram(const std::string& folder, const std::function<void()>& prepare,
                       const std::function<void(int result)>& finish, int timeLimitSeconds) {
    ChildResult result;
    pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        // The limit is on the program's own work (CPU time), so a busy machine that gives it
        // little of a core does not cut short a run that is merely slow; a program stuck
        // without working is still ended, after ten times as long on the clock.
        const auto limit = static_cast<rlim_t>(timeLimitSeconds);
        const rlimit cpu{limit, limit + 10};
        setrlimit(RLIMIT_CPU, &cpu);
        alarm(static_cast<unsigned>(timeLimitSeconds) * 10);
        if (chdir(folder.c_str()) != 0) _exit(200);
        platform::EndOnTerminationSignals();  // as the program's entry does
        if (prepare) prepare();
        char commandLine[] = "";
        int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
        if (finish) finish(code);
        std::exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.log = ReadFile(folder + "/DEBUG.TXT");
    return result;
}

}  // namespace testsupport
