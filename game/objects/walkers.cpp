// Walkers turn at walls and ledges at once and fall when thrown into the air; patrollers never
// fall and wait a second before they turn, guarded by a shield or armour.
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemies.h"
#include "game/objects/enemy_rules.h"

namespace {

enum WalkerState : std::uint16_t {
    WALKER_INIT = 0,
    WALKER_ALIVE = 1,
    WALKER_TURNING = 2,
    WALKER_DYING = 3,
    WALKER_DORMANT = 4,
};

constexpr std::int32_t kWalkerGravity = 36;
constexpr std::int16_t kWalkerSpeed = 256;
constexpr std::int16_t kPatrollerSpeed = 288;
constexpr std::uint16_t kPatrollerWait = 60;
// A walker leaping up faster than this cannot be hit.
constexpr std::int16_t kHittableRise = -256;
constexpr std::int32_t kWallProbe = 8;
constexpr std::int32_t kLedgeProbe = -1;

void BecomeHarmful(CObject* o, std::int16_t hp) {
    o->layer = LAYER_ENEMY;
    o->hp = hp;
    o->hitHalfWidth = 12;
    o->hitHeight = 24;
    o->hitClass = HIT_HARMFUL;
    o->facing = 1;
}

std::int16_t WalkSpeed(std::int16_t speed, std::uint16_t facing) {
    // Facing 0 gives +256 and facing 1 gives 256 - 512 = -256. Any other facing would give a wrong
    // speed.
    return static_cast<std::int16_t>(speed - 2 * speed * facing);
}

// Clears the timer so that the next wait counts from 0 again.
void Turn(CObject* o) {
    o->facing ^= 1;
    o->vx = static_cast<std::int16_t>(-o->vx);
    o->timer = 0;
    o->state = WALKER_ALIVE;
}

// Walls always stop the step; ledges only stop a record on the ground.
void StopAtWallOrLedge(CObject* o, bool onGround) {
    if (RockAhead(o, kWallProbe) || (onGround && !RockAhead(o, kLedgeProbe))) {
        // Cancels the step, so the record waits where it last stood and not inside the wall or
        // past the ledge.
        o->nextX = o->x;
        o->state = WALKER_TURNING;
    }
}

// A player at the same x counts as being to the right. With no live player the facing stays, but
// the speed is still set anew from it.
void FacePlayerOnLanding(CObject* o) {
    const CObject* player = LiveRecord(o->link);
    if (player != nullptr) o->facing = player->nextX >= o->nextX ? 0 : 1;
    o->vx = WalkSpeed(kWalkerSpeed, o->facing);
}

void WalkerAlive(CObject* o) {
    // In the air only the height changes; walking goes on after the landing.
    if (o->airState != 0) {
        // Saved before gravity is added, because SettleFeet needs the speed of the move just made.
        const std::int16_t step = o->vy;
        MoveBySpeed(o->nextY, o->vy);
        AddFallSpeed(o->vy, kWalkerGravity);
        if (SettleFeet(o, step)) {
            o->vy = 0;
            o->airState = 0;
            FacePlayerOnLanding(o);
        }
    } else {
        MoveBySpeed(o->nextX, o->vx);
    }
    // The air state is read after the landing above, so a walker that has just landed gets the
    // ledge test in the same update.
    StopAtWallOrLedge(o, o->airState == 0);
    // A rise of -256 can be hit, a faster one of -300 cannot. On the ground vy is 0 and the test
    // passes.
    if (o->vy >= kHittableRise) TakeWeaponHit(o, GUARD_NONE, WALKER_DYING);
}

void UpdatePatrollerBody(CObject* o, std::uint16_t guard) {
    if (ApplyRespawnRule(o)) return;
    switch (o->state) {
        case WALKER_INIT:
            // Must come before WalkSpeed: it sets facing to 1, which makes the starting speed
            // -288, to the left.
            BecomeHarmful(o, 2);
            o->vx = WalkSpeed(kPatrollerSpeed, o->facing);
            o->state = WALKER_ALIVE;
            break;
        case WALKER_ALIVE:
            MoveBySpeed(o->nextX, o->vx);
            // Passing true applies the ledge test on each step, whatever the air state says.
            StopAtWallOrLedge(o, true);
            TakeWeaponHit(o, guard, WALKER_DYING);
            break;
        case WALKER_TURNING:
            o->timer += 1;
            // With a limit of 60 the turn comes on the 61st waiting update.
            if (o->timer > kPatrollerWait) Turn(o);
            // Tested after Turn, so that a deadly hit in the same update is not overwritten by
            // WALKER_ALIVE.
            TakeWeaponHit(o, guard, WALKER_DYING);
            break;
        case WALKER_DYING:
            UpdateDyingFall(o, WALKER_DORMANT);
            break;
        default:
            break;
    }
}

// The second picture lies 32 to the right of the first: 64 gives 64 and 96. The draws below must
// therefore pass columns that leave room for both.
constexpr EnemyLook WalkerLook(std::uint16_t srcX) {
    return EnemyLook{{srcX, 96, 32, 32},
                     static_cast<std::uint16_t>(srcX + 32),
                     24,
                     WALKER_DYING,
                     WALKER_DORMANT,
                     WALKER_TURNING,
                     false};
}

}  // namespace

void UpdateWalker(CObject* o) {
    if (ApplyRespawnRule(o)) return;
    switch (o->state) {
        case WALKER_INIT:
            // The air state and fall speed stay: a waking lurker arrives here mid-leap.
            BecomeHarmful(o, 1);
            if (o->link == nullptr) o->link = FindObject(KIND_PLAYER);
            // Relies on the facing that BecomeHarmful has just set, so a new walker starts to the
            // left at -256.
            o->vx = WalkSpeed(kWalkerSpeed, o->facing);
            o->state = WALKER_ALIVE;
            break;
        case WALKER_ALIVE:
            WalkerAlive(o);
            break;
        case WALKER_TURNING:
            o->timer += 1;
            // The timer was just raised from 0 to 1, so the walker turns on its first update in
            // this state. It shares the patroller's states but has no wait.
            if (o->timer > 0) Turn(o);
            TakeWeaponHit(o, GUARD_NONE, WALKER_DYING);
            break;
        case WALKER_DYING:
            UpdateDyingFall(o, WALKER_DORMANT);
            break;
        default:
            break;
    }
}

void UpdatePatroller(CObject* o) {
    UpdatePatrollerBody(o, GUARD_NONE);
}

void UpdateShieldPatroller(CObject* o) {
    UpdatePatrollerBody(o, GUARD_FRONT);
}

// Like its two siblings it differs only in the guard handed to TakeWeaponHit; speed, hit points
// and waiting are shared.
void UpdateArmorPatroller(CObject* o) {
    UpdatePatrollerBody(o, GUARD_ARMOR);
}

void DrawWalker(CObject* o) {
    DrawEnemy(o, WalkerLook(0));
}

void DrawPatroller(CObject* o) {
    DrawEnemy(o, WalkerLook(64));
}

void DrawShieldPatroller(CObject* o) {
    DrawEnemy(o, WalkerLook(192));
}

// Columns 256 and 288 hold its two pictures, next to the shield patroller's 192 and 224.
void DrawArmorPatroller(CObject* o) {
    DrawEnemy(o, WalkerLook(256));
}
