// Test resets of the winmm stand-ins.
#pragma once

#include "platform/win32.h"

namespace platform::winmm {

void ResetMidiOut();
// Timer capabilities back to the system's range.
void ResetTimerCaps();
// What timeGetDevCaps reports; false when the capabilities are not available.
bool TimerCaps(UINT* periodMin, UINT* periodMax);

}  // namespace platform::winmm
