// The per-input hold counter shared by the keyboard, the pads and the mouse.
#pragma once

using HoldCount = int;

// One frame of the rule: 1 on the press, counting up to 255 while held, -1 in the frame after
// the release (a press in that frame reads 1 again), 0 while up.
inline void AdvanceHoldCount(HoldCount& counter, bool down) {
    if (down) {
        if (counter == -1) counter = 0;
        if (counter < 255) ++counter;
    } else {
        counter = counter > 0 ? -1 : 0;
    }
}
