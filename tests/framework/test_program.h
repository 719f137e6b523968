// A stand-in game for framework tests: the four hooks run whatever the test sets, and write
// a marker line to the log so the order of calls shows there.
#pragma once

#include <functional>

namespace testprogram {

struct Hooks {
    std::function<int()> preStartUp;
    std::function<int()> postStartUp;
    std::function<int()> mainLoop;
    std::function<int()> cleanUp;
};

// Defaults: PreStartUp chooses a window, PostStartUp succeeds, MainLoop goes on, CleanUp 0.
Hooks& CurrentHooks();
int MainLoopCalls();

}  // namespace testprogram
