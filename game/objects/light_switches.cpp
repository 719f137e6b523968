// Light switches on floors, walls and ceilings: while touched they hold the light timer, so a
// dark area stays lit for their period after the touch.
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/switches.h"
#include "game/overlays.h"
#include "game/state.h"

void UpdateLightSwitch(CObject* sw) {
    if (sw->state == 0) {
        ClearLightTimer();
        sw->link = FindObject(KIND_PLAYER);
        sw->state = 1;
        return;
    }
    // Any touch counts, in mid-air too.
    if (TouchSwitch(sw, false)) SetLightTimer(sw->timer);
}

void DrawLightSwitch(CObject* sw) {
    DrawSwitchLook(sw, g_LightTimer);
}
