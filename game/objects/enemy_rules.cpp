/*
 * Shared behaviour for enemy kinds: leaving the view, dying, meeting rock and being drawn. A
 * kind's update asks ApplyRespawnRule first and stops if it returns true, then moves and calls
 * TakeWeaponHit, which switches it to its dying state. UpdateDyingFall then carries it off the
 * screen, where it is freed or sent home. The stunTimer field doubles as the minion mark that
 * chooses between those two ends.
 */
#include "game/objects/enemy_rules.h"

#include "framework/graphics.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"

namespace {

constexpr std::int16_t kDeathLeap = -1024;
constexpr std::int32_t kDyingGravity = 64;
constexpr int kMostLiftSteps = TILE_SIZE;

}  // namespace

bool EnemyOffScreen(const CObject* o) {
    return o->screenX < -32 || o->screenX > 352 || o->screenY < -32 || o->screenY > 272;
}

bool EnemyOriginInWindow(const CObject* o) {
    // Read as signed, an origin behind the camera gives a small negative: origin 100 with camera
    // 150 is -50, still inside the window.
    const std::int32_t dx = static_cast<std::int32_t>(o->originX - g_CameraX);
    const std::int32_t dy = static_cast<std::int32_t>(o->originY - g_CameraY);
    return dx >= -64 && dx <= 384 && dy >= -64 && dy <= 304;
}

void MarkMinion(CObject* o) {
    o->stunTimer = 1;
}

bool IsMinion(const CObject* o) {
    return o->stunTimer != 0;
}

// Acts only when both the enemy and its origin are out of view, so nothing reappears in sight.
// After true the record has been freed or reset, and the caller must not go on with it.
bool ApplyRespawnRule(CObject* o, bool faceLeft) {
    if (!EnemyOffScreen(o) || EnemyOriginInWindow(o)) return false;
    if (IsMinion(o)) {
        FreeObject(o);
        return true;
    }
    RespawnObject(o);
    if (faceLeft) o->facing = 1;
    return true;
}

// Must not run again in the dying state: hp stays 0, so each call would restart the leap.
bool ApplyDeathRule(CObject* o, std::uint16_t dyingState) {
    if (o->hp > 0) return false;
    o->hp = 0;
    o->vx = 0;
    o->vy = kDeathLeap;
    o->hitClass = HIT_NONE;
    o->state = dyingState;
    return true;
}

bool TakeWeaponHit(CObject* o, std::uint16_t guard, std::uint16_t dyingState) {
    // Hits are resolved first, so hp lost here brings death in the same call.
    ResolveWeaponHit(o, guard);
    return ApplyDeathRule(o, dyingState);
}

void UpdateDyingFall(CObject* o, std::uint16_t dormantState) {
    // Moving before gravity gives the leap its full first step. From -1024 the rise lasts 16
    // frames and covers 34 pixels.
    MoveBySpeed(o->nextY, o->vy);
    AddFallSpeed(o->vy, kDyingGravity);
    if (!EnemyOffScreen(o)) return;
    if (IsMinion(o)) {
        FreeObject(o);  // a minion has no home to wait at
        return;
    }
    if (RespawnObject(o) == 1) o->state = dormantState;
    o->facing = 1;
}

void AddFallSpeed(std::int16_t& vy, std::int32_t gravity) {
    // Summed in 32 bits so the cap is applied before narrowing; upward speed is not limited.
    const std::int32_t next = vy + gravity;
    vy = static_cast<std::int16_t>(next > ENEMY_MAX_FALL_SPEED ? ENEMY_MAX_FALL_SPEED : next);
}

void MoveBySpeed(std::uint32_t& position, std::int16_t speed) {
    // Sign extension lets unsigned addition subtract: a speed of -256 moves back exactly one
    // pixel.
    position += static_cast<std::uint32_t>(static_cast<std::int32_t>(speed));
}

std::uint16_t TilePx(std::uint32_t fixed) {
    return static_cast<std::uint16_t>(fixed >> 8);
}

bool FeetInRock(const CObject* o) {
    // nextY marks the row below the feet, so standing on a floor whose top is 160 tests row 159
    // and finds no rock.
    return IsSolidTile(TilePx(o->nextX), static_cast<std::uint16_t>(TilePx(o->nextY) - 1));
}

// True means landed; vy is then left for the caller to clear. With a floor top at 160 and feet at
// 163, three one-pixel lifts bring them to 160. The lift stops after one tile's height.
bool SettleFeet(CObject* o, std::int16_t stepVy) {
    if (!FeetInRock(o)) return false;
    if (stepVy < 0) {
        // Rising feet that meet rock have hit a ceiling: lifting them would carry the record
        // up through it, so it drops back below and stops rising.
        for (int i = 0; i < kMostLiftSteps && FeetInRock(o); ++i) o->nextY += 256;
        o->vy = 0;
        return false;
    }
    for (int i = 0; i < kMostLiftSteps && FeetInRock(o); ++i) o->nextY -= 256;
    return true;
}

// An up of 1 tests the row FeetInRock uses; 0 tests the row beneath the feet.
bool RockAhead(const CObject* o, std::int32_t up) {
    const std::int32_t f = o->facing == 0 ? 12 : -12;
    return IsSolidTile(static_cast<std::uint16_t>(TilePx(o->nextX) + f),
                       static_cast<std::uint16_t>(TilePx(o->nextY) - up));
}

const CObject* LiveRecord(const CObject* link) {
    // The range test comes before the record is read. A slot reused by another object passes too,
    // so callers that need a certain kind must check it.
    if (link == nullptr || link < g_Objects || link >= g_Objects + OBJECT_COUNT) return nullptr;
    return link->kind != KIND_NONE ? link : nullptr;
}

bool PrepareEnemySprite(CObject* o, const EnemyPicture& first, std::uint16_t dyingState) {
    if (o->spriteReady == 0) {
        o->spriteWidth = first.width;
        o->spriteHeight = first.height;
        o->srcX = first.srcX;
        o->srcY = first.srcY;
        o->spriteReady = 1;
        return true;
    }
    if (o->state == dyingState) o->pose = 1;
    return false;
}

bool EnemyAnimates() {
    const bool playing = g_GameState == GAME_PLAY || g_EndingMode == 1;
    return playing && g_FadeInLevel == 0 && g_FadeOutLevel == 0;
}

void DrawEnemySprite(const CObject* o, int top) {
    DrawEnemySpriteAt(o, o->screenX - o->spriteWidth / 2, top);
}

void DrawEnemySpriteAt(const CObject* o, int left, int top) {
    // Facing supplies bit 0 and the dying pose adds 2, so both together give 3.
    const int flip = (o->facing & 1) | (o->pose == 1 ? 2 : 0);
    g_Graphics.effect.DrawSprite(TEX_UNITS, left, top, o->srcX, o->srcY, o->spriteWidth,
                                 o->spriteHeight, flip);
}

void DrawEnemy(CObject* o, const EnemyLook& look) {
    PrepareEnemySprite(o, look.first, look.dyingState);
    if (o->state == look.dormantState) return;
    if (o->pose == 0) {
        // Period 0 is ruled out before the modulo. With period 16, counts 0 to 7 show the first
        // picture and 8 to 15 the second.
        const bool second = o->state != look.stillState && look.period != 0 &&
                            o->animCounter % look.period >= look.period / 2;
        o->srcX = second ? look.secondSrcX : look.first.srcX;
    }
    // The 16 is half of a 32-pixel picture: with hitHeight 24 the top is screenY - 28, which puts
    // both middles at screenY - 12.
    const int top =
        look.centredOnBox ? o->screenY - 16 - o->hitHeight / 2 : o->screenY - o->spriteHeight;
    DrawEnemySprite(o, top);
    if (o->pose == 0 && EnemyAnimates()) o->animCounter += 1;
}
