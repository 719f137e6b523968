// The status display over the play field: lives, hearts, boss bar, weapon, banners, timer and
// the pause text. It only reads the game's state.
#pragma once

void DrawHud();
