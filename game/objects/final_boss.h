// The final boss (kind 87): a ground phase that shoots and dashes, an airborne phase that aims,
// sweeps caltrops and calls minions, and the defeat that ends the game proper and hands the
// player to the ending walk. Also the piece of armour it drops (kind 163).
#pragma once

#include "game/object.h"

void InitFinalBoss(CObject* boss);
void InitDrawFinalBoss(CObject* boss);

void UpdateFinalBoss(CObject* boss);
void DrawFinalBoss(CObject* boss);
void UpdateFinalBossPhase2(CObject* boss);
void DrawFinalBossPhase2(CObject* boss);
void UpdateFinalBossDefeated(CObject* boss);
void DrawFinalBossDefeated(CObject* boss);

void UpdateDroppedPiece(CObject* piece);
void DrawDroppedPiece(CObject* piece);
