// Runs before every other static initialiser of the test binary, so the program's globals
// are built on the headless host and its virtual clock.
#include "platform/testing.h"

namespace {
struct SelectHeadless {
    SelectHeadless() { platform::testing::UseHeadless(); }
};
__attribute__((init_priority(101))) SelectHeadless selectHeadless;
}  // namespace
