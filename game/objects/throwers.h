// The throwers: the hop thrower (kind 112), which throws a star before and during a jump, and
// the walking throwers (113 with stars, 158 with knives), which stop to throw on a timetable.
#pragma once

#include "game/object.h"

void InitHopThrower(CObject* thrower);
void InitWalkThrower(CObject* thrower);
void InitHeavyThrower(CObject* thrower);
void UpdateHopThrower(CObject* thrower);
void UpdateWalkThrower(CObject* thrower);
void UpdateHeavyThrower(CObject* thrower);

void InitDrawHopThrower(CObject* thrower);
void InitDrawWalkThrower(CObject* thrower);
void InitDrawHeavyThrower(CObject* thrower);
void DrawThrower(CObject* thrower);
void DrawHeavyThrower(CObject* thrower);
