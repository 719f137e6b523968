// Short-lived effects that touch nothing: the player's air bubbles and the weapons' hit sparks.
#pragma once

#include "game/object.h"

// Breathes out bubbles on the frame clock while the player is under water.
void EmitBubbles(const CObject* player);

void UpdateBubble(CObject* bubble);
void DrawBubble(CObject* bubble);
void UpdateHitSpark(CObject* spark);
void DrawHitSpark(CObject* spark);
void UpdateBigHitSpark(CObject* spark);
void DrawBigHitSpark(CObject* spark);
