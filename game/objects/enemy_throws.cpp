/*
 * Turns the positions of two records into a facing, an angle and a speed, and sets up shots and
 * woken enemies. A caller takes the angle from AimAngle and passes it to AimedVx and AimedVy,
 * which scale the shared sine table by the wanted speed. Aim and facing read the committed x and
 * y, while LiftOutOfFloor works on nextX and nextY, before they are committed.
 */
#include "game/objects/enemy_throws.h"

#include "game/angle_tables.h"
#include "game/collision.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"

namespace {

std::int32_t Pixel(std::uint32_t fixed) {
    return static_cast<std::int32_t>(fixed >> 8);
}

}  // namespace

std::uint8_t AimAngle(const CObject* from, const CObject* to) {
    return static_cast<std::uint8_t>(
        GetDirection(Pixel(to->y) - Pixel(from->y), Pixel(to->x) - Pixel(from->x)));
}

std::int16_t AimedVx(std::uint8_t angle, std::int32_t speed) {
    // The cosine is the sine a quarter turn on. The sum is an int and reaches 319 for angle 255,
    // so the table must run past one full turn.
    return static_cast<std::int16_t>((g_SinTable[angle + 64] * speed) >> 8);
}

std::int16_t AimedVy(std::uint8_t angle, std::int32_t speed) {
    return static_cast<std::int16_t>((g_SinTable[angle] * speed) >> 8);
}

CObject* ThrowShot(CObject* thrower, std::uint16_t kind, std::uint16_t poseFrames) {
    CObject* shot = SpawnObject(thrower->x >> 8, (thrower->y >> 8) - 4, kind);
    if (shot == nullptr) return nullptr;
    PlaySe(thrower, SE_WEAPON);
    shot->link = thrower;
    thrower->param0 = poseFrames;
    return shot;
}

void ArmEnemy(CObject* o, std::int16_t hp) {
    o->layer = LAYER_ENEMY;
    o->hp = hp;
    o->hitHalfWidth = 12;
    o->hitHeight = 24;
    o->hitClass = HIT_HARMFUL;
}

std::uint16_t FacingToward(const CObject* from, const CObject* to) {
    return to->x < from->x ? 1 : 0;
}

void LiftOutOfFloor(CObject* o) {
    while ((o->nextY >> 8) > 0 && IsSolidTile(static_cast<std::uint16_t>(o->nextX >> 8),
                                              static_cast<std::uint16_t>((o->nextY >> 8) - 1)))
        o->nextY -= 256;
}
