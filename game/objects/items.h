// Item boxes that open at the player's touch, and the pickups they release.
#pragma once

#include <cstdint>

#include "game/object.h"

enum BoxContents : std::uint16_t {
    CONTENTS_HEART = 0,
    CONTENTS_FULL_HEAL = 1,
    CONTENTS_HEART_CONTAINER = 2,
    CONTENTS_EXTRA_LIFE = 3,
    CONTENTS_TRAP = 4,
};

void UpdateItemBox(CObject* box, std::uint16_t contents);
void DrawItemBox(CObject* box);

void UpdateBoxHeart(CObject* box);
void UpdateBoxFullHeal(CObject* box);
void UpdateBoxHeartContainer(CObject* box);
void UpdateBoxExtraLife(CObject* box);
void UpdateBoxTrap(CObject* box);
void DrawBoxHeart(CObject* box);
void DrawBoxFullHeal(CObject* box);
void DrawBoxHeartContainer(CObject* box);
void DrawBoxExtraLife(CObject* box);
void DrawBoxTrap(CObject* box);

// `argument` picks the picture: 0 heart, 1 full heal, 2 heart container, 3 extra life.
void UpdatePickup(CObject* pickup);
void DrawPickup(CObject* pickup, std::uint16_t argument);

void UpdateHeart(CObject* pickup);
void UpdateFullHeal(CObject* pickup);
void UpdateHeartContainer(CObject* pickup);
void UpdateExtraLife(CObject* pickup);
void DrawHeart(CObject* pickup);
void DrawFullHeal(CObject* pickup);
void DrawHeartContainer(CObject* pickup);
void DrawExtraLife(CObject* pickup);
