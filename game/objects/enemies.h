// The small enemies: walkers, patrollers, flyers, the crawler, the hoppers, the hazard strips
// and the lurker. Other kinds reuse the walker and hopper bodies (the ending's parade, the final
// boss's minions).
#pragma once

#include "game/object.h"

void UpdateWalker(CObject* walker);
void UpdatePatroller(CObject* patroller);
void UpdateShieldPatroller(CObject* patroller);
void UpdateArmorPatroller(CObject* patroller);
void DrawWalker(CObject* walker);
void DrawPatroller(CObject* patroller);
void DrawShieldPatroller(CObject* patroller);
void DrawArmorPatroller(CObject* patroller);

void UpdateFlyer(CObject* flyer);
void InitFlyer2(CObject* flyer);
void DrawFlyer(CObject* flyer);
void DrawFlyer2(CObject* flyer);
