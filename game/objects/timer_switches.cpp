// Timer switches on floors, walls and ceilings: while touched they hold the stage's one switch
// countdown at their period.
#include "game/objects/switches.h"
#include "game/overlays.h"
#include "game/state.h"

void UpdateTimerSwitch(CObject* sw) {
    // Each stage with timer switches starts with the countdown stopped; only a player standing
    // on the ground presses one, a jump against it does nothing.
    RunSwitch(sw, true, ClearCountdown, SetCountdown);
}

void DrawTimerSwitch(CObject* sw) {
    DrawSwitchLook(sw, g_SwitchCountdown);
}
