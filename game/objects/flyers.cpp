// Flyers cross the stage on a slow vertical swing around their home height, through walls.
#include "game/angle_tables.h"
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemies.h"
#include "game/objects/enemy_rules.h"

namespace {

enum FlyerState : std::uint16_t {
    // Must be 0, the state in which ApplyRespawnRule puts a record back at its home.
    FLYER_INIT = 0,
    FLYER_ALIVE = 1,
    FLYER_DYING = 2,
    FLYER_DORMANT = 3,
};

constexpr std::int16_t kFlyerSpeed = 176;
constexpr std::int32_t kSwing = 32;
constexpr std::uint16_t kQuarterTurn = 64;

// The height on the swing: 32 pixels above the home at the start, 32 below half a period on.
std::uint32_t SwingY(const CObject* o) {
    // A quarter turn on, the sine table gives the cosine. The remainder keeps the index at 319 or
    // less however long the flyer lives.
    const std::int32_t cosine = g_SinTable[o->timer % 256 + kQuarterTurn];
    // A negative cosine wraps round as unsigned, and the subtraction wraps back, so the sum is
    // right on both halves of the swing.
    return static_cast<std::uint32_t>(o->originY) * 256 -
           static_cast<std::uint32_t>(kSwing * cosine);
}

constexpr EnemyLook FlyerLook(std::uint16_t srcX, std::uint16_t srcY) {
    return EnemyLook{{srcX, srcY, 32, 32},
                     static_cast<std::uint16_t>(srcX + 32),
                     56,
                     FLYER_DYING,
                     FLYER_DORMANT,
                     ENEMY_NO_STATE,
                     true};
}

}  // namespace

void UpdateFlyer(CObject* o) {
    if (ApplyRespawnRule(o)) return;
    switch (o->state) {
        case FLYER_INIT: {
            o->layer = LAYER_ENEMY;
            o->hp = 1;
            o->airState = 0;
            o->hitHalfWidth = 8;
            o->hitHeight = 16;
            o->hitClass = HIT_HARMFUL;
            // It flies against the way the player looks.
            const CObject* player = FindObject(KIND_PLAYER);
            // Without a player it flies left.
            o->facing = player != nullptr ? 1 - (player->facing & 1) : 1;
            // Gives 176 for facing 0 and 176 - 352 = -176 for facing 1, about 0.7 pixels a frame.
            o->vx = static_cast<std::int16_t>(kFlyerSpeed - 2 * kFlyerSpeed * o->facing);
            // Already placed on the swing, so the first living frame does not jump there from the
            // home height.
            o->nextY = SwingY(o);
            o->state = FLYER_ALIVE;
            break;
        }
        case FLYER_ALIVE:
            o->airState = 1;
            MoveBySpeed(o->nextX, o->vx);
            o->nextY = SwingY(o);
            o->timer += 1;
            TakeWeaponHit(o, GUARD_NONE, FLYER_DYING);
            break;
        case FLYER_DYING:
            UpdateDyingFall(o, FLYER_DORMANT);
            break;
        // A dormant flyer does nothing here; the respawn rule at the top is what brings it back to
        // FLYER_INIT.
        default:
            break;
    }
}

void InitFlyer2(CObject* o) {
    o->airState = 1;
    o->update = UpdateFlyer;
}

void DrawFlyer(CObject* o) {
    DrawEnemy(o, FlyerLook(128, 96));
}

void DrawFlyer2(CObject* o) {
    DrawEnemy(o, FlyerLook(352, 128));
}
