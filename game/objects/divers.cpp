#include "game/objects/divers.h"

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemy_rules.h"
#include "game/objects/enemy_throws.h"
#include "game/state.h"

namespace {

enum DiverState : std::uint16_t {
    DIVER_INIT = 0,
    DIVER_FLYING = 1,
    DIVER_DYING = 2,
    DIVER_DORMANT = 3,
};

constexpr std::uint16_t kHoverAt = 120;
constexpr std::uint16_t kThrowAt = 180;
constexpr std::uint16_t kFlyOnAt = 270;
constexpr std::int32_t kStarSpeed = 384;

// Only the presence of the summoner's link counts: the summoner may be gone by now, so the
// record it points at is never read.
bool Summoned(const CObject* o) {
    return o->link2 != nullptr;
}

void FlyAlong(CObject* o, std::uint8_t angle) {
    o->vx = AimedVx(angle, 256);
    o->vy = AimedVy(angle, 256);
}

void Init(CObject* o) {
    ArmEnemy(o, 2);
    o->param1 = kHoverAt;
    o->param2 = kThrowAt;
    o->param3 = kFlyOnAt;
    if (o->link == nullptr) o->link = FindObject(KIND_PLAYER);
    if (o->link != nullptr) {
        const std::uint8_t angle = AimAngle(o, o->link);
        o->param4 = angle;
        FlyAlong(o, angle);
        o->facing = FacingToward(o, o->link);
    }
    o->param5 = o->facing;
    o->airState = 1;
    o->state = DIVER_FLYING;
}

void Throw(CObject* o) {
    if (o->link == nullptr) return;
    o->facing = FacingToward(o, o->link);
    CObject* star = ThrowShot(o, KIND_ENEMY_STAR, 3 * THROW_POSE_FRAMES);
    if (star == nullptr) return;
    const std::uint8_t angle = AimAngle(o, o->link);
    star->vx = AimedVx(angle, kStarSpeed);
    star->vy = AimedVy(angle, kStarSpeed);
}

void Fly(CObject* o) {
    o->timer += 1;
    if (o->param0 > 0) o->param0 -= 1;
    MoveBySpeed(o->nextY, o->vy);
    MoveBySpeed(o->nextX, o->vx);
    if (o->timer == o->param1) o->vx = o->vy = 0;
    if (o->timer == o->param2) Throw(o);
    if (o->timer == o->param3) {
        o->facing = o->param5;
        FlyAlong(o, static_cast<std::uint8_t>(o->param4));
    }
    TakeWeaponHit(o, GUARD_NONE, DIVER_DYING);
}

}  // namespace

void UpdateDiver(CObject* o) {
    // A summoned diver has no place of its own to wait at or come back to, and once it has
    // flown off it never returns: it leaves the pool, even while the camera is held.
    if (Summoned(o) && EnemyOffScreen(o)) {
        FreeObject(o);
        return;
    }
    if (ApplyRespawnRule(o, false)) return;
    switch (o->state) {
        case DIVER_INIT:
            Init(o);
            break;
        case DIVER_FLYING:
            Fly(o);
            break;
        case DIVER_DYING:
            UpdateDyingFall(o, DIVER_DORMANT);
            break;
        default:
            break;
    }
}

void DrawDiver(CObject* o) {
    PrepareEnemySprite(o, EnemyPicture{336, 192, 32, 32}, DIVER_DYING);
    if (o->state == DIVER_DORMANT) return;
    if (o->pose == 0) {
        if (o->param0 > 0) {
            o->srcX = 368;
        } else {
            o->srcX = o->animCounter % 16 >= 8 ? 304 : 336;
        }
    }
    DrawEnemySprite(o, o->screenY - o->spriteHeight);
    if (o->pose == 0 && EnemyAnimates()) o->animCounter += 1;
}
