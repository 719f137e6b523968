// The player: its update (movement, actions, damage and death), its draw and the ending walk.
#pragma once

#include <cstdint>

#include "game/object.h"

void UpdatePlayer(CObject* player);
void DrawPlayer(CObject* player);
void UpdatePlayerEnding(CObject* player);
void DrawPlayerEnding(CObject* player);

// Sets the numbers the movement and the actions share; the update's first call runs it.
void InitPlayer(CObject* player);

// The steps of the update that act on other objects and on the game.
void TickPlayerTimers(CObject* player);
void ThrowWeapon(CObject* player);
void TestWeaponChange(CObject* player);
void UpdateDoorRequest(CObject* player);
void BounceOffFootholds(CObject* player);
// True when a hit killed the player, which ends the update.
bool ScanContacts(CObject* player);
void StartPlayerDeath(CObject* player);
void UpdatePlayerDeathFall(CObject* player);

// The head test along the current speed: pushes the player down out of a solid ceiling.
void PushOutOfCeiling(CObject* player);
