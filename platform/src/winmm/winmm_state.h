// Test resets of the winmm stand-ins.
#pragma once

namespace platform::winmm {

void ResetMidiOut();

}  // namespace platform::winmm
