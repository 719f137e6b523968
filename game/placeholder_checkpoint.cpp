// Minimal forms of the checkpoint that later work replaces.
#include "game/scenes.h"
#include "game/object.h"
#include "game/state.h"

void ResetCheckpoint() {
    g_CheckpointX = g_CheckpointY = 0;
    g_Weapon = WEAPON_STAR;
}

void RestoreCheckpoint(CObject* player) {
    player->x = player->nextX = g_CheckpointX;
    player->y = player->nextY = g_CheckpointY;
}
