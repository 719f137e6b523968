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

void UpdateCrawler(CObject* crawler);
void DrawCrawler(CObject* crawler);

// The hopper body and the entries that set its air speed, ground frames and turning.
void UpdateHopper(CObject* hopper);
void InitHopperInPlace(CObject* hopper);
void InitHopperForward(CObject* hopper);
void InitHopperChaser(CObject* hopper);
void DrawHopper(CObject* hopper);
void InitDrawHopperForward(CObject* hopper);
void InitDrawHopperChaser(CObject* hopper);

void UpdateHazard(CObject* strip);
void InitHazardNarrow(CObject* strip);
void InitHazardWide(CObject* strip);
void DrawHazardNarrow(CObject* strip);
void DrawHazardWide(CObject* strip);

void UpdateLurker(CObject* lurker);
void InitLurkerAsleep(CObject* lurker);
void InitLurker(CObject* lurker);
void DrawLurker(CObject* lurker);
void InitDrawLurkerAsleep(CObject* lurker);
void InitDrawLurker(CObject* lurker);
