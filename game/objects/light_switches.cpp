// Light switches on floors, walls and ceilings: while touched they hold the light timer, so a
// dark area stays lit for their period after the touch.
#include "game/objects/switches.h"
#include "game/overlays.h"
#include "game/state.h"

void UpdateLightSwitch(CObject* sw) {
    // Any touch counts, in mid-air too.
    RunSwitch(sw, false, ClearLightTimer, SetLightTimer);
}

void DrawLightSwitch(CObject* sw) {
    DrawSwitchLook(sw, g_LightTimer);
}
