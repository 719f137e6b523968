// Hoppers jump small, small, big, waiting on the ground between jumps; some stay on the spot,
// some jump ahead, some turn to the player before each jump.
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemies.h"
#include "game/objects/enemy_rules.h"

namespace {

enum HopperState : std::uint16_t {
    HOPPER_INIT = 0,
    HOPPER_ALIVE = 1,
    HOPPER_DYING = 2,
    HOPPER_DORMANT = 3,
};

constexpr std::int32_t kHopperGravity = 36;
// Gravity already acts in the frame of the jump, so the first step up is 796, not 832. The small
// jump rises about 36 pixels, the big one about 62.
constexpr std::int16_t kSmallJump = -832;
constexpr std::int16_t kBigJump = -1088;
constexpr std::uint16_t kJumpsBeforeBig = 2;
constexpr std::uint16_t kGroundFrames = 12;
constexpr std::uint16_t kAirSpeed = 256;

// param1 air speed, param2 frames on the ground, param3 jump count, param4 turns to the player.
void SetHop(CObject* o, std::uint16_t airSpeed, std::uint16_t turnsToPlayer) {
    o->param1 = airSpeed;
    o->param2 = kGroundFrames;
    o->param4 = turnsToPlayer;
    o->update = UpdateHopper;
}

void SnapToGround(CObject* o) {
    // Tests the pixel under the feet, while SettleFeet looks at the row above it. With no ground
    // there the hopper starts in the air and Hop lets it fall.
    if (IsSolidTile(TilePx(o->nextX), TilePx(o->nextY))) {
        SettleFeet(o, 0);
        o->vy = 0;
        o->airState = 0;
    } else {
        o->airState = 1;
    }
}

void Jump(CObject* o) {
    // The count goes 0, 1, 2: two small jumps, then the big one, which starts it over.
    if (o->param3 >= kJumpsBeforeBig) {
        o->vy = kBigJump;
        o->param3 = 0;
    } else {
        o->vy = kSmallJump;
        o->param3 += 1;
    }
    o->airState = 1;
}

void Hop(CObject* o) {
    o->timer += 1;
    // Kept because Jump and gravity change vy below, while SettleFeet must judge the step that was
    // really made.
    const std::int16_t step = o->vy;
    MoveBySpeed(o->nextY, o->vy);
    MoveBySpeed(o->nextX, o->vx);
    const CObject* player = LiveRecord(o->link);
    // Turns only on the ground, so the direction of a jump is settled before it starts, save for a
    // wall met in flight.
    if (o->param4 != 0 && o->airState == 0 && player != nullptr)
        o->facing = player->x >= o->x ? 0 : 1;
    if (RockAhead(o, 8)) {
        // Takes back the sideways step. facing has to flip along with vx, since the air speed
        // below is worked out from facing again.
        o->nextX = o->x;
        o->facing ^= 1;
        o->vx = static_cast<std::int16_t>(-o->vx);
    }
    // The ground count runs from the landing: a hopper still falling never jumps.
    if (o->timer == o->param2 && o->airState == 0) Jump(o);
    if (o->airState != 0) {
        AddFallSpeed(o->vy, kHopperGravity);
        // An air speed of 0 keeps the hopper on its spot.
        o->vx = static_cast<std::int16_t>(o->facing == 0 ? o->param1 : -o->param1);
    }
    if (SettleFeet(o, step)) {
        o->vy = 0;
        // Only the frame of landing restarts the ground count; without vx = 0 the hopper would
        // slide on until its next jump.
        if (o->airState != 0) {
            o->vx = 0;
            o->airState = 0;
            o->timer = 0;
        }
    }
    TakeWeaponHit(o, GUARD_NONE, HOPPER_DYING);
}

}  // namespace

void UpdateHopper(CObject* o) {
    if (ApplyRespawnRule(o)) return;
    switch (o->state) {
        case HOPPER_INIT:
            o->layer = LAYER_ENEMY;
            o->hp = 2;
            o->hitHalfWidth = 12;
            o->hitHeight = 24;
            o->hitClass = HIT_HARMFUL;
            o->facing = 1;
            // Looked up once and kept; Hop passes it through LiveRecord because the record may
            // have been freed since.
            if (o->link == nullptr) o->link = FindObject(KIND_PLAYER);
            SnapToGround(o);
            o->state = HOPPER_ALIVE;
            break;
        case HOPPER_ALIVE:
            Hop(o);
            break;
        case HOPPER_DYING:
            UpdateDyingFall(o, HOPPER_DORMANT);
            break;
        default:
            break;
    }
}

void InitHopperInPlace(CObject* o) {
    // No air speed, but it still turns to face the player.
    SetHop(o, 0, 1);
}

void InitHopperForward(CObject* o) {
    SetHop(o, kAirSpeed, 0);
}

void InitHopperChaser(CObject* o) {
    SetHop(o, kAirSpeed, 1);
}

void DrawHopper(CObject* o) {
    PrepareEnemySprite(o, EnemyPicture{240, 192, 32, 32}, HOPPER_DYING);
    if (o->state == HOPPER_DORMANT) return;
    // The standing picture is for an upright hopper on the ground; in the air or upside down it
    // shows the other one.
    o->srcX = o->pose == 0 && o->airState == 0 ? 240 : 272;
    DrawEnemySprite(o, o->screenY - 32);
    if (o->pose == 0 && EnemyAnimates()) o->animCounter += 1;
}

void InitDrawHopperForward(CObject* o) {
    o->draw = DrawHopper;
}

void InitDrawHopperChaser(CObject* o) {
    o->draw = DrawHopper;
}
