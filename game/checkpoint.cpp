/*
 * Keeps the restart position and the two lists of opened boxes. Each list is a pair of parallel
 * arrays, and both go through the same helpers to clear, add and look up. Separately, the zone
 * check turns the player's overlap with a zone into a background request.
 */
#include "game/checkpoint.h"

#include "game/collision.h"
#include "game/object.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/stage.h"
#include "game/state.h"

std::uint32_t g_ContainerBoxX[REMEMBERED_BOX_COUNT];
std::uint32_t g_ContainerBoxY[REMEMBERED_BOX_COUNT];
std::uint32_t g_LifeBoxX[REMEMBERED_BOX_COUNT];
std::uint32_t g_LifeBoxY[REMEMBERED_BOX_COUNT];

namespace {

void ClearList(std::uint32_t* xs, std::uint32_t* ys) {
    for (int i = 0; i < REMEMBERED_BOX_COUNT; ++i) xs[i] = ys[i] = 0;
}

void Remember(std::uint32_t* xs, std::uint32_t* ys, const CObject* box) {
    for (int i = 0; i < REMEMBERED_BOX_COUNT; ++i) {
        // One non-zero coordinate is enough to mark an entry as taken. Duplicates are not looked
        // for, so a box remembered twice uses two entries.
        if (xs[i] != 0 || ys[i] != 0) continue;
        xs[i] = box->originX;
        ys[i] = box->originY;
        return;
    }
}

bool Contains(const std::uint32_t* xs, const std::uint32_t* ys, const CObject* box) {
    for (int i = 0; i < REMEMBERED_BOX_COUNT; ++i) {
        // Without this, a box whose origin is 0, 0 would match a free entry.
        if (xs[i] == 0 && ys[i] == 0) continue;
        if (xs[i] == box->originX && ys[i] == box->originY) return true;
    }
    return false;
}

}  // namespace

void SaveCheckpoint(const CObject* door) {
    g_CheckpointX = door->x;
    g_CheckpointY = door->y;
}

void ResetCheckpoint() {
    ClearList(g_LifeBoxX, g_LifeBoxY);
    ClearList(g_ContainerBoxX, g_ContainerBoxY);
    g_CheckpointX = g_CheckpointY = 0;
    g_Weapon = WEAPON_STAR;
}

void RestoreCheckpoint(CObject* player) {
    // The next position is set as well, so tests such as HitTestNext do not still see the old
    // place.
    player->x = player->nextX = g_CheckpointX;
    player->y = player->nextY = g_CheckpointY;
}

void RememberContainerBox(const CObject* box) {
    Remember(g_ContainerBoxX, g_ContainerBoxY, box);
}

bool IsContainerBoxOpened(const CObject* box) {
    return Contains(g_ContainerBoxX, g_ContainerBoxY, box);
}

void RememberLifeBox(const CObject* box) {
    Remember(g_LifeBoxX, g_LifeBoxY, box);
}

bool IsLifeBoxOpened(const CObject* box) {
    return Contains(g_LifeBoxX, g_LifeBoxY, box);
}

void CheckBackgroundZones(const CObject* player) {
    if (player == nullptr) return;
    for (const CObject& zone : g_Objects) {
        // Relies on the nine zone kinds having consecutive values.
        if (zone.kind < KIND_BACKGROUND_ZONE1 || zone.kind > KIND_BACKGROUND_ZONE9) continue;
        // The zone's timer field carries the background to request. Each overlapped zone makes a
        // request, in pool order.
        if (HitTestNext(player, &zone)) RequestBackground(zone.timer);
    }
}
