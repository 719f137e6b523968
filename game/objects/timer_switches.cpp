// Timer switches on floors, walls and ceilings: while touched they hold the stage's one switch
// countdown at their period.
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/switches.h"
#include "game/overlays.h"
#include "game/state.h"

void UpdateTimerSwitch(CObject* sw) {
    if (sw->state == 0) {
        // Every stage with timer switches starts with the countdown stopped.
        ClearCountdown();
        sw->link = FindObject(KIND_PLAYER);
        sw->state = 1;
        return;
    }
    // Only a player standing on the ground presses it; a jump against it does nothing.
    if (TouchSwitch(sw, true)) SetCountdown(sw->timer);
}

void DrawTimerSwitch(CObject* sw) {
    DrawSwitchLook(sw, g_SwitchCountdown);
}
