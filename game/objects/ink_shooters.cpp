/*
 * Runs shooters that launch a projectile left, right or upwards at a fixed interval, and the
 * projectile itself. The entry functions store facing, direction and period in the object, then
 * swap its update pointer so that UpdateInkShooter takes over. That function counts updates and
 * calls Fire, which spawns the shot, gives it its speed and links it back to the shooter. The shot
 * moves itself until it leaves a window around the screen. Drawing depends on the same fields:
 * param0 picks the shooter's picture, vx the shot's.
 */
#include "game/objects/ink_shooters.h"

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemy_rules.h"
#include "game/objects/enemy_throws.h"
#include "game/sound_ids.h"

namespace {

enum InkState : std::uint16_t {
    INK_INIT = 0,
    INK_ACTIVE = 1,
};

constexpr std::uint16_t kSlowPeriod = 120;
constexpr std::uint16_t kFastPeriod = 60;
// Speeds are in 1/256 pixel, so 384 moves a shot 1.5 pixels per update.
constexpr std::int16_t kShotSpeed = 384;

void InitShooter(CObject* o, std::uint16_t facing, bool upward, std::uint16_t period) {
    o->facing = facing;
    o->param0 = upward ? 1 : 0;
    o->param1 = period;
    o->update = UpdateInkShooter;
}

// SpawnObject takes whole pixels, hence the shifts. A sideways shot starts 16 pixels to the side
// the shooter faces: x + 16 for facing 0, x - 16 for facing 1. If nothing could be spawned, this
// turn passes without sound or shot.
void Fire(CObject* o) {
    const std::uint32_t x = o->x >> 8;
    const std::uint32_t y = o->y >> 8;
    const bool upward = o->param0 != 0;
    CObject* shot = upward ? SpawnObject(x, y - 28, KIND_INK_SHOT)
                           : SpawnObject(x + 16 - 32 * o->facing, y - 8, KIND_INK_SHOT);
    if (shot == nullptr) return;
    PlaySe(nullptr, SE_SUMI);
    shot->link = o;
    if (upward) {
        shot->vy = -kShotSpeed;
    } else {
        shot->vx = static_cast<std::int16_t>(o->facing == 0 ? kShotSpeed : -kShotSpeed);
    }
}

// The limits themselves count as inside: a shot at screenX 368 stays, one at 369 is freed.
bool ShotInWindow(const CObject* o) {
    return o->screenX >= -48 && o->screenX <= 368 && o->screenY >= -32 && o->screenY <= 352;
}

}  // namespace

void InitInkShooterLeft(CObject* o) {
    InitShooter(o, 1, false, kSlowPeriod);
}
void InitInkShooterRight(CObject* o) {
    InitShooter(o, 0, false, kSlowPeriod);
}
void InitInkShooterUp(CObject* o) {
    InitShooter(o, 1, true, kSlowPeriod);
}
void InitInkShooterLeftAlt(CObject* o) {
    InitShooter(o, 1, false, kFastPeriod);
}
void InitInkShooterRightAlt(CObject* o) {
    InitShooter(o, 0, false, kFastPeriod);
}
// Keeps the facing the object already has, where the other entries set their own.
void InitInkShooterUpAlt(CObject* o) {
    InitShooter(o, o->facing, true, kFastPeriod);
}

void UpdateInkShooter(CObject* o) {
    // The entry sets the facing again after a reset.
    if (ApplyRespawnRule(o, false)) return;
    switch (o->state) {
        case INK_INIT:
            ArmEnemy(o, 2);
            o->nextY += 512;  // sits 2 pixels lower than placed
            o->state = INK_ACTIVE;
            break;
        case INK_ACTIVE: {
            o->timer += 1;
            const std::uint16_t period = o->param1;
            // Fires in the middle of each period: with 120 at counts 60, 180, 300, with 60 at 30,
            // 90, 150. The zero test must come first, as it keeps the modulo from dividing by
            // zero.
            if (period != 0 && o->timer % period == period / 2) Fire(o);
            // Every weapon glances off: it cannot be beaten.
            ResolveWeaponHit(o, GUARD_FULL);
            break;
        }
        default:
            break;
    }
}

void UpdateInkShot(CObject* o) {
    switch (o->state) {
        case INK_INIT:
            o->layer = LAYER_SHOT;
            o->airState = 1;
            o->hitHalfWidth = 10;
            o->hitHeight = 12;
            o->hitClass = HIT_HARMFUL;
            o->state = INK_ACTIVE;
            // The shooter may be gone by now; the shot then keeps the facing it has.
            if (const CObject* shooter = LiveRecord(o->link)) o->facing = shooter->facing;
            break;
        case INK_ACTIVE:
            MoveBySpeed(o->nextX, o->vx);
            MoveBySpeed(o->nextY, o->vy);
            if (!ShotInWindow(o)) FreeObject(o);
            break;
        default:
            break;
    }
}

void InitDrawInkShooterLeft(CObject* o) {
    o->draw = DrawInkShooter;
}
void InitDrawInkShooterRight(CObject* o) {
    o->draw = DrawInkShooter;
}
void InitDrawInkShooterUp(CObject* o) {
    o->draw = DrawInkShooter;
}
void InitDrawInkShooterLeftAlt(CObject* o) {
    o->draw = DrawInkShooter;
}
void InitDrawInkShooterRightAlt(CObject* o) {
    o->draw = DrawInkShooter;
}
void InitDrawInkShooterUpAlt(CObject* o) {
    o->draw = DrawInkShooter;
}

void DrawInkShooter(CObject* o) {
    const std::uint16_t srcX = o->param0 != 0 ? 384 : 352;
    PrepareEnemySprite(o, EnemyPicture{srcX, 96, 32, 32}, ENEMY_NO_STATE);
    o->srcX = srcX;
    DrawEnemySprite(o, o->screenY - o->spriteHeight);
}

void DrawInkShot(CObject* o) {
    // Fire sets only one of the two speeds, so a vx of zero marks an upward shot.
    const bool upward = o->vx == 0;
    const bool first = PrepareEnemySprite(o, EnemyPicture{416, 96, 16, 16}, ENEMY_NO_STATE);
    if (upward) {
        o->srcX = first ? 448 : 432;
    } else {
        o->srcX = 416;
        o->facing = o->vx >= 0 ? 0 : 1;
    }
    DrawEnemySprite(o, o->screenY - o->spriteHeight);
}
