// The lurker stands behind everything as a harmless figure; the waking kind leaps out as a
// walker when the player comes near.
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemies.h"
#include "game/objects/enemy_rules.h"

namespace {

enum LurkerState : std::uint16_t {
    LURKER_INIT = 0,
    LURKER_ASLEEP = 1,
};

constexpr std::uint16_t kWakeDistance = 96;
constexpr std::int16_t kWakeLeap = -1088;

// param0: may wake; param1: how near the player must come, in screen pixels.
void InstallLurker(CObject* o, std::uint16_t mayWake, std::uint16_t wakeDistance) {
    o->param0 = mayWake;
    o->param1 = wakeDistance;
    o->update = UpdateLurker;
}

// Only the horizontal distance counts, and it must be below param1: with 96, a player 95 pixels
// away wakes the lurker, one at 96 does not. The 64-bit difference cannot overflow, nor can its
// negation.
bool PlayerNear(const CObject* o) {
    const CObject* player = LiveRecord(o->link);
    if (player == nullptr) return false;
    const std::int64_t dx = static_cast<std::int64_t>(o->screenX) - player->screenX;
    return (dx < 0 ? -dx : dx) < o->param1;
}

// Turns the same object into a walker instead of spawning one. State 0 and a cleared spriteReady
// make the walker's code start afresh rather than carry on from the lurker's state and picture.
// Fields not set here, such as timer, link and hitClass, pass over unchanged.
void WakeAsWalker(CObject* o) {
    o->update = UpdateWalker;
    o->draw = DrawWalker;
    o->vy = kWakeLeap;
    o->airState = 1;
    o->state = 0;
    o->spriteReady = 0;
}

}  // namespace

void UpdateLurker(CObject* o) {
    if (ApplyRespawnRule(o)) return;
    switch (o->state) {
        case LURKER_INIT:
            o->layer = LAYER_BACK;
            o->hitHalfWidth = 12;
            o->hitHeight = 24;
            o->hitClass = HIT_NONE;
            o->facing = 1;
            if (o->link == nullptr) o->link = FindObject(KIND_PLAYER);
            o->state = LURKER_ASLEEP;
            break;
        case LURKER_ASLEEP:
            o->timer += 1;
            // Testing param0 first means the sleeping kind never looks for the player.
            if (o->param0 != 0 && PlayerNear(o)) WakeAsWalker(o);
            break;
        default:
            break;
    }
}

void InitLurkerAsleep(CObject* o) {
    InstallLurker(o, 0, 0);
}

void InitLurker(CObject* o) {
    InstallLurker(o, 1, kWakeDistance);
}

void DrawLurker(CObject* o) {
    PrepareEnemySprite(o, EnemyPicture{400, 192, 32, 32}, ENEMY_NO_STATE);
    // The timer first moves in the update after LURKER_INIT, so the figure stays undrawn until
    // then.
    if (o->timer == 0) return;
    DrawEnemySprite(o, o->screenY - 32);
    if (EnemyAnimates()) o->animCounter += 1;
}

void InitDrawLurkerAsleep(CObject* o) {
    o->draw = DrawLurker;
}

void InitDrawLurker(CObject* o) {
    o->draw = DrawLurker;
}
