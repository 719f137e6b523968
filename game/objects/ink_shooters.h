// The ink shooters of kinds 104 to 109, fixed in place and proof against every weapon, and
// their ink shot (kind 110).
#pragma once

#include "game/object.h"

// Update entries: facing, direction and period, then UpdateInkShooter.
void InitInkShooterLeft(CObject* shooter);
void InitInkShooterRight(CObject* shooter);
void InitInkShooterUp(CObject* shooter);
void InitInkShooterLeftAlt(CObject* shooter);
void InitInkShooterRightAlt(CObject* shooter);
void InitInkShooterUpAlt(CObject* shooter);
void UpdateInkShooter(CObject* shooter);
void UpdateInkShot(CObject* shot);

// Draw entries: install DrawInkShooter.
void InitDrawInkShooterLeft(CObject* shooter);
void InitDrawInkShooterRight(CObject* shooter);
void InitDrawInkShooterUp(CObject* shooter);
void InitDrawInkShooterLeftAlt(CObject* shooter);
void InitDrawInkShooterRightAlt(CObject* shooter);
void InitDrawInkShooterUpAlt(CObject* shooter);
void DrawInkShooter(CObject* shooter);
void DrawInkShot(CObject* shot);
