// Whole-program runs: the program's entry in a child process, in a folder of its own.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

struct ChildResult {
    bool exited = false;  // ended by returning or exit(), not by a signal or the time limit
    int exitCode = -1;    // 0..255, as the shell sees it
    std::string log;      // DEBUG.TXT as written, bytes unchanged
};

// Forks; the child enters `folder`, runs `prepare` and then WinMain, and exits with its result
// (running the static destructors, as the program does).
// `finish` runs in the child after WinMain has returned, before the exit; it can leave what
// the child recorded in files for the test to read.
ChildResult RunProgram(const std::string& folder, const std::function<void()>& prepare,
                       const std::function<void(int result)>& finish = nullptr,
                       int timeLimitSeconds = 60);

}  // namespace testsupport
