/*
 * Runs enemies that throw on a timetable, one kind hopping on the spot and two walking. An init
 * entry writes three frame marks into param1 to param3 and installs the update. The update waits
 * until the enemy is on screen, arms it, and then lets Hop or Walk compare timer with those marks.
 * A deadly hit passes the record to UpdateDyingFall. While param0 is above zero the draws show the
 * throwing pictures, and CountFrame runs it down.
 */
#include "game/objects/throwers.h"

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemy_rules.h"
#include "game/objects/enemy_throws.h"
#include "game/state.h"

namespace {

enum ThrowerState : std::uint16_t {
    THROWER_INIT = 0,
    THROWER_ACTIVE = 1,
    THROWER_DYING = 2,
    THROWER_DORMANT = 3,
};

constexpr std::int16_t kStarSpeed = 640;
constexpr std::int16_t kHopSpeed = -832;
constexpr std::int32_t kGravity = 36;
constexpr std::int16_t kWalkSpeed = -256;
constexpr std::uint16_t kStandingPicture = 15;

void CountFrame(CObject* o) {
    // Counted before the marks are tested, so the first active frame is 1, not 0.
    o->timer += 1;
    if (o->param0 > 0) o->param0 -= 1;
    MoveBySpeed(o->nextY, o->vy);
}

void ThrowStar(CObject* o) {
    CObject* star = ThrowShot(o, KIND_ENEMY_STAR, THROW_POSE_FRAMES);
    if (star != nullptr)
        star->vx = static_cast<std::int16_t>(o->facing == 0 ? kStarSpeed : -kStarSpeed);
}

// The knife takes its speed and direction from its thrower's facing by itself.
void ThrowKnife(CObject* o) {
    ThrowShot(o, KIND_ENEMY_KNIFE, THROW_POSE_FRAMES);
}

void TakeHitAndMaybeDie(CObject* o) {
    // The timer restarts so that the dying state does not inherit a count from the timetable.
    if (TakeWeaponHit(o, GUARD_NONE, THROWER_DYING)) o->timer = 0;
}

// ---- Hop thrower ------------------------------------------------------------------------------

void SnapToGround(CObject* o) {
    if (IsSolidTile(TilePx(o->nextX), TilePx(o->nextY))) {
        SettleFeet(o, 0);
        o->vy = 0;
        o->airState = 0;
    } else {
        // With no ground under its feet it starts in the air; Hop's gravity brings it down and the
        // landing restarts the timetable.
        o->airState = 1;
    }
}

void Hop(CObject* o) {
    // SettleFeet gets the speed this frame's move really used, so it is saved before the jump and
    // gravity change vy.
    const std::int16_t stepVy = o->vy;
    CountFrame(o);
    MoveBySpeed(o->nextX, o->vx);
    if (o->link != nullptr) o->facing = FacingToward(o, o->link);
    // With marks 90, 120 and 150 it throws, jumps 30 frames later and throws again 30 frames after
    // that. The rise lasts about 832 / 36 = 23 frames, so the second star leaves on the way down.
    if (o->timer == o->param1 || o->timer == o->param3) ThrowStar(o);
    if (o->timer == o->param2) {
        o->vy = kHopSpeed;
        o->airState = 1;
    }
    if (o->airState != 0) AddFallSpeed(o->vy, kGravity);
    if (SettleFeet(o, stepVy)) {
        o->vy = 0;
        // Only a landing restarts the timetable. Doing so on each grounded frame would hold the
        // timer near 0, and no mark would be reached.
        if (o->airState != 0) {
            o->airState = 0;
            o->timer = 0;
        }
    }
    TakeHitAndMaybeDie(o);
}

// ---- Walking throwers -------------------------------------------------------------------------

void TurnAround(CObject* o) {
    // Drops this frame's step, then flips facing and speed together so that they keep agreeing.
    o->nextX = o->x;
    o->facing ^= 1;
    o->vx = static_cast<std::int16_t>(-o->vx);
}

// With marks 120, 150 and 180 it walks on counts 1 to 119, stands from 120, throws at 150 and
// starts again after count 181.
void Walk(CObject* o, void (*throwShot)(CObject*)) {
    CountFrame(o);
    if (o->timer >= o->param1) {
        // vx keeps its value during the stop, so ChoosePicture still takes the walking branch; 15
        // % 24 is not below 12, which holds walkSecond.
        o->animCounter = kStandingPicture;
        if (o->timer == o->param2) throwShot(o);
        if (o->timer > o->param3) o->timer = 0;
    } else {
        MoveBySpeed(o->nextX, o->vx);
    }
    if (RockAhead(o, 8)) TurnAround(o);
    if (!RockAhead(o, -1)) TurnAround(o);
    if (FeetInRock(o)) {
        SettleFeet(o, 0);
        o->vy = 0;
    }
    TakeHitAndMaybeDie(o);
}

void UpdateWalkingThrower(CObject* o, std::int16_t hp, void (*throwShot)(CObject*)) {
    if (ApplyRespawnRule(o)) return;
    switch (o->state) {
        case THROWER_INIT:
            o->layer = LAYER_ENEMY;
            // The state stays THROWER_INIT, so the test repeats on each update until the enemy
            // comes into view.
            if (EnemyOffScreen(o)) break;
            ArmEnemy(o, hp);
            o->facing = 1;
            o->vx = kWalkSpeed;
            o->state = THROWER_ACTIVE;
            break;
        case THROWER_ACTIVE:
            Walk(o, throwShot);
            break;
        case THROWER_DYING:
            UpdateDyingFall(o, THROWER_DORMANT);
            break;
        default:
            break;
    }
}

// ---- Draws ------------------------------------------------------------------------------------

struct ThrowerPictures {
    std::uint16_t srcY;
    std::uint16_t airThrow, air, groundThrow, walkFirst, walkSecond, standing;
};

// Initialised by position, so the order must match the fields. walkSecond and standing share one
// picture.
constexpr ThrowerPictures kThrower{224, 368, 336, 304, 272, 240, 240};
constexpr ThrowerPictures kHeavyThrower{256, 384, 352, 320, 288, 256, 256};

std::uint16_t ChoosePicture(const CObject* o, const ThrowerPictures& p) {
    const bool throwing = o->param0 > 0;
    // Being in the air outranks throwing, and throwing outranks walking. The two walking pictures
    // last 12 counts each.
    if (o->airState != 0) return throwing ? p.airThrow : p.air;
    if (throwing) return p.groundThrow;
    if (o->vx == 0) return p.standing;
    return o->animCounter % 24 < 12 ? p.walkFirst : p.walkSecond;
}

void DrawThrowerWith(CObject* o, const ThrowerPictures& p) {
    PrepareEnemySprite(o, EnemyPicture{p.standing, p.srcY, 32, 32}, THROWER_DYING);
    if (o->state > THROWER_DYING) return;
    if (o->pose == 0) o->srcX = ChoosePicture(o, p);
    DrawEnemySprite(o, o->screenY - o->spriteHeight);
    if (o->pose == 0 && EnemyAnimates()) o->animCounter += 1;
}

}  // namespace

void InitHopThrower(CObject* o) {
    o->param1 = 90;
    o->param2 = 120;
    o->param3 = 150;
    o->update = UpdateHopThrower;
}

void InitWalkThrower(CObject* o) {
    o->param1 = 120;
    o->param2 = 150;
    o->param3 = 180;
    o->update = UpdateWalkThrower;
}

void InitHeavyThrower(CObject* o) {
    InitWalkThrower(o);
    // Must follow InitWalkThrower, which installs the star thrower's update.
    o->update = UpdateHeavyThrower;
}

void UpdateHopThrower(CObject* o) {
    if (ApplyRespawnRule(o)) return;
    switch (o->state) {
        case THROWER_INIT:
            if (o->link == nullptr) o->link = FindObject(KIND_PLAYER);
            o->facing = 1;
            o->layer = LAYER_ENEMY;
            // Unseen, it waits harmless and counts nothing.
            if (EnemyOffScreen(o)) break;
            ArmEnemy(o, 3);
            SnapToGround(o);
            o->state = THROWER_ACTIVE;
            break;
        case THROWER_ACTIVE:
            Hop(o);
            break;
        case THROWER_DYING:
            UpdateDyingFall(o, THROWER_DORMANT);
            break;
        default:
            break;
    }
}

void UpdateWalkThrower(CObject* o) {
    UpdateWalkingThrower(o, 3, ThrowStar);
}

void UpdateHeavyThrower(CObject* o) {
    UpdateWalkingThrower(o, 5, ThrowKnife);
}

void InitDrawHopThrower(CObject* o) {
    o->draw = DrawThrower;
}
void InitDrawWalkThrower(CObject* o) {
    o->draw = DrawThrower;
}
void InitDrawHeavyThrower(CObject* o) {
    o->draw = DrawHeavyThrower;
}

void DrawThrower(CObject* o) {
    DrawThrowerWith(o, kThrower);
}

void DrawHeavyThrower(CObject* o) {
    DrawThrowerWith(o, kHeavyThrower);
}
