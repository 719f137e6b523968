// The thrown weapons: the player's knife, star and caltrop, the enemies' copies and the knives
// that the map places in walls.
#pragma once

#include <cstdint>

#include "game/object.h"

// Frees a weapon record; a player's knife, star or caltrop also gives its place back to its
// live count.
void FreeWeapon(CObject* weapon);

void UpdateKnife(CObject* knife);
void UpdateStar(CObject* star);
void UpdateCaltrop(CObject* caltrop);
void UpdateWallKnife(CObject* knife);
void UpdateEnemyKnife(CObject* knife);
void UpdateEnemyStar(CObject* star);
void UpdateEnemyCaltrop(CObject* caltrop);

// Row 0 draws the player's weapons, row 1 the enemies' and the wall knife.
void DrawKnifeCommon(CObject* knife, std::uint16_t row);
void DrawStarCommon(CObject* star, std::uint16_t row);
void DrawCaltropCommon(CObject* caltrop, std::uint16_t row);

void DrawKnife(CObject* knife);
void DrawStar(CObject* star);
void DrawCaltrop(CObject* caltrop);
void DrawWallKnife(CObject* knife);
void DrawEnemyKnife(CObject* knife);
void DrawEnemyStar(CObject* star);
void DrawEnemyCaltrop(CObject* caltrop);
