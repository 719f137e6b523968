// Doors are invisible zones at the foot of doorways drawn in the map. Up pressed on the ground
// in front of one sends the player to its partner behind a fade; the goal ends the stage.
#include "game/objects/doors.h"

#include <cstdint>

#include "framework/graphics.h"
#include "game/checkpoint.h"
#include "game/collision.h"
#include "game/game_scene.h"
#include "game/hooks.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/sound_ids.h"
#include "game/state.h"

namespace {

enum class DoorRole { Usable, Target, BossLocked };

constexpr std::uint16_t kHalfWidth = 4;
constexpr std::uint16_t kHeight = 16;
constexpr std::uint16_t kWarpFadeFrames = 30;
constexpr std::uint16_t kGateWidth = 32;
constexpr std::uint16_t kGateHeight = 64;
constexpr std::uint16_t kGateSrcX = 128;
constexpr std::uint16_t kGateSrcY = 192;

// A boss's hit points are -1 from the stage start until one appears and again once it is beaten.
bool BossAlive() {
    return g_BossHp >= 0;
}

// A foot point the player could stand on: a partner placed past the map's edge is no way out.
bool InsideMap(const CObject* o) {
    const std::uint32_t px = o->x >> 8;
    const std::uint32_t py = o->y >> 8;
    return px < static_cast<std::uint32_t>(g_MapWidth) * TILE_SIZE && py > 0 &&
           py <= static_cast<std::uint32_t>(g_MapHeight) * TILE_SIZE;
}

// False when the door removed itself.
bool InitDoor(CObject* door, std::uint16_t partnerKind) {
    door->hitHalfWidth = kHalfWidth;
    door->hitHeight = kHeight;
    door->link = FindObject(KIND_PLAYER);
    door->link2 = FindObject(partnerKind);
    if (door->link2 == nullptr || !InsideMap(door->link2)) {
        FreeObject(door);
        return false;
    }
    door->state = 1;
    return true;
}

// A dying player keeps the press of the frame it died in; doors and the goal ignore it.
bool PlayerCanEnter(const CObject* player) {
    return player != nullptr && player->kind == KIND_PLAYER && player->deathTimer == 0;
}

void Warp(CObject* player, const CObject* partner) {
    player->nextX = partner->x;
    player->nextY = partner->y;
    // Whatever it rode stays behind, and its fall starts afresh at the partner.
    player->contact = nullptr;
    player->vy = 0;
    SaveCheckpoint(partner);
    CheckBackgroundZones(player);
    player->doorRequest = 0;
    player->reloadBackground = 1;
    StartFade(kWarpFadeFrames);
}

void UpdateDoor(CObject* door, std::uint16_t partnerKind, DoorRole role) {
    if (door->state == 0) {
        InitDoor(door, partnerKind);
        return;
    }
    if (role == DoorRole::Target) return;
    CObject* player = door->link;
    const CObject* partner = door->link2;
    if (!PlayerCanEnter(player) || partner == nullptr || partner->kind != partnerKind) return;
    if (player->doorRequest == 0 || g_Input.up < 1) return;
    if (role == DoorRole::BossLocked && BossAlive()) return;
    if (!HitTest(player, door)) return;
    Warp(player, partner);
}

void DrawGate(CObject* o) {
    if (o->spriteReady == 0) {
        o->spriteWidth = kGateWidth;
        o->spriteHeight = kGateHeight;
        o->srcX = kGateSrcX;
        o->srcY = kGateSrcY;
        o->spriteReady = 1;
        return;
    }
    if (!BossAlive()) return;
    g_Graphics.effect.DrawSprite(TEX_UNITS, o->screenX - kGateWidth / 2, o->screenY - kGateHeight,
                                 kGateSrcX, kGateSrcY, kGateWidth, kGateHeight, o->facing);
}

}  // namespace

void UpdateDoor11(CObject* o) {
    UpdateDoor(o, KIND_DOOR12, DoorRole::Usable);
}
void UpdateDoor12(CObject* o) {
    UpdateDoor(o, KIND_DOOR11, DoorRole::Usable);
}
void UpdateDoor13(CObject* o) {
    UpdateDoor(o, KIND_DOOR14, DoorRole::Usable);
}
void UpdateDoor14(CObject* o) {
    UpdateDoor(o, KIND_DOOR13, DoorRole::Target);
}
void UpdateDoor15(CObject* o) {
    UpdateDoor(o, KIND_DOOR16, DoorRole::Usable);
}
void UpdateDoor16(CObject* o) {
    UpdateDoor(o, KIND_DOOR15, DoorRole::Usable);
}
void UpdateDoor17(CObject* o) {
    UpdateDoor(o, KIND_DOOR18, DoorRole::Usable);
}
void UpdateDoor18(CObject* o) {
    UpdateDoor(o, KIND_DOOR17, DoorRole::Target);
}
void UpdateDoor19(CObject* o) {
    UpdateDoor(o, KIND_DOOR20, DoorRole::Usable);
}
void UpdateDoor20(CObject* o) {
    UpdateDoor(o, KIND_DOOR19, DoorRole::Usable);
}
void UpdateDoor21(CObject* o) {
    UpdateDoor(o, KIND_DOOR22, DoorRole::Usable);
}
void UpdateDoor22(CObject* o) {
    UpdateDoor(o, KIND_DOOR21, DoorRole::Target);
}
void UpdateDoor23(CObject* o) {
    UpdateDoor(o, KIND_DOOR24, DoorRole::Usable);
}
void UpdateDoor24(CObject* o) {
    UpdateDoor(o, KIND_DOOR23, DoorRole::Usable);
}
void UpdateDoor25(CObject* o) {
    UpdateDoor(o, KIND_DOOR26, DoorRole::Usable);
}
void UpdateDoor26(CObject* o) {
    UpdateDoor(o, KIND_DOOR25, DoorRole::Target);
}
void UpdateDoor27(CObject* o) {
    UpdateDoor(o, KIND_DOOR28, DoorRole::Usable);
}
void UpdateDoor28(CObject* o) {
    UpdateDoor(o, KIND_DOOR27, DoorRole::Usable);
}
void UpdateDoor29(CObject* o) {
    UpdateDoor(o, KIND_DOOR30, DoorRole::Usable);
}
void UpdateDoor30(CObject* o) {
    UpdateDoor(o, KIND_DOOR29, DoorRole::Usable);
}
void UpdateDoor31(CObject* o) {
    UpdateDoor(o, KIND_DOOR32, DoorRole::Usable);
}
void UpdateDoor32(CObject* o) {
    UpdateDoor(o, KIND_DOOR31, DoorRole::Usable);
}
void UpdateDoor33(CObject* o) {
    UpdateDoor(o, KIND_DOOR34, DoorRole::Usable);
}
void UpdateDoor34(CObject* o) {
    UpdateDoor(o, KIND_DOOR33, DoorRole::Usable);
}
void UpdateDoor38(CObject* o) {
    UpdateDoor(o, KIND_DOOR39, DoorRole::BossLocked);
}
void UpdateDoor39(CObject* o) {
    UpdateDoor(o, KIND_DOOR38, DoorRole::Target);
}
void UpdateDoor45(CObject* o) {
    UpdateDoor(o, KIND_DOOR46, DoorRole::BossLocked);
}
void UpdateDoor46(CObject* o) {
    UpdateDoor(o, KIND_DOOR45, DoorRole::Target);
}

void UpdateGoal(CObject* goal) {
    if (goal->state == 0) {
        goal->hitHalfWidth = kHalfWidth;
        goal->hitHeight = kHeight;
        goal->link = FindObject(KIND_PLAYER);
        goal->state = 1;
        return;
    }
    // Up held is enough, in the air as well; the door request plays no part here.
    const CObject* player = goal->link;
    if (!PlayerCanEnter(player) || g_Input.up < 1 || BossAlive() || !HitTest(player, goal)) return;
    StopAllSounds();
    PlaySe(nullptr, SE_GOAL);
    SetStageClear();
}

void DrawDoor38(CObject* door) {
    DrawGate(door);
}

void DrawGoal(CObject* goal) {
    DrawGate(goal);
}
