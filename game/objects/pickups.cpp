// Pickups: they pop out of a box, fall, land and wait for the player's touch, which gives what
// they hold (the player's contact scan).
#include "framework/graphics.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/object_pool.h"
#include "game/objects/items.h"

namespace {

enum PickupState : std::uint16_t {
    PICKUP_INIT = 0,
    PICKUP_FLYING = 1,
    PICKUP_LYING = 2,
};

// Falling faster would let the foot point step over a floor; left unbounded the speed would
// wrap round to a rise.
constexpr std::int16_t kFallCap = 1536;
constexpr std::int32_t kLeftEdge = -8, kRightEdge = 328;
constexpr std::int32_t kTopEdge = -8, kBottomEdge = 248;
constexpr std::uint16_t kFirstSrcX = 96;
constexpr std::uint16_t kSrcY = 256;

std::uint16_t Px(std::uint32_t fixed) {
    return static_cast<std::uint16_t>(fixed >> 8);
}

void MoveBy(std::uint32_t& position, std::int16_t speed) {
    position += static_cast<std::uint32_t>(static_cast<std::int32_t>(speed));
}

// Counts down the wait after a release; collectable once it is over.
void Ripen(CObject* pickup) {
    if (pickup->param2 == 0) {
        pickup->hitClass = HIT_PICKUP;
    } else {
        pickup->param2 -= 1;
    }
}

void Fall(CObject* pickup) {
    if (pickup->airState == 0) return;
    const std::int32_t vy = pickup->vy + static_cast<std::int16_t>(pickup->param4);
    pickup->vy = static_cast<std::int16_t>(vy > kFallCap ? kFallCap : vy);
}

// With its foot in a solid tile it climbs to the top of that solid run and lies there.
bool Land(CObject* pickup) {
    if (!IsSolidTile(Px(pickup->nextX), Px(pickup->nextY))) return false;
    while (IsSolidTile(Px(pickup->nextX), static_cast<std::uint16_t>(Px(pickup->nextY) - 1)))
        pickup->nextY -= 256;
    pickup->vx = pickup->vy = 0;
    pickup->airState = 0;
    pickup->hitClass = HIT_PICKUP;
    pickup->state = PICKUP_LYING;
    return true;
}

void FollowPushZone(CObject* pickup) {
    for (const CObject& record : g_Objects) {
        if (record.hitClass != HIT_PUSH || !HitTest(pickup, &record)) continue;
        MoveBy(pickup->nextX, record.vx);
        return;
    }
}

bool OffScreenSide(const CObject* pickup) {
    return pickup->screenX < kLeftEdge || pickup->screenX > kRightEdge;
}

bool OffScreenVertically(const CObject* pickup) {
    return pickup->screenY < kTopEdge || pickup->screenY > kBottomEdge;
}

}  // namespace

void UpdatePickup(CObject* pickup) {
    switch (pickup->state) {
        case PICKUP_INIT:
            pickup->layer = LAYER_PICKUP;
            pickup->airState = 1;
            pickup->hitHalfWidth = 8;
            pickup->hitHeight = 16;
            Ripen(pickup);
            pickup->state = PICKUP_FLYING;
            break;
        case PICKUP_FLYING:
            Ripen(pickup);
            Fall(pickup);
            MoveBy(pickup->nextX, pickup->vx);
            MoveBy(pickup->nextY, pickup->vy);
            Land(pickup);
            // Below the screen it would only fall on: over a pit it is gone as a lying one is.
            if (OffScreenSide(pickup) || pickup->screenY > kBottomEdge) FreeObject(pickup);
            break;
        case PICKUP_LYING:
            FollowPushZone(pickup);
            if (OffScreenSide(pickup) || OffScreenVertically(pickup)) FreeObject(pickup);
            break;
        default:
            break;
    }
}

void DrawPickup(CObject* pickup, std::uint16_t argument) {
    if (pickup->spriteReady == 0) {
        pickup->spriteWidth = pickup->spriteHeight = 32;
        pickup->srcX = static_cast<std::uint16_t>(kFirstSrcX + 32 * argument);
        pickup->srcY = kSrcY;
        pickup->spriteReady = 1;
    }
    g_Graphics.effect.DrawSprite(TEX_UNITS, pickup->screenX - 16, pickup->screenY - 32,
                                 pickup->srcX, pickup->srcY, pickup->spriteWidth,
                                 pickup->spriteHeight, 0);
}

void UpdateHeart(CObject* pickup) {
    UpdatePickup(pickup);
}
void UpdateFullHeal(CObject* pickup) {
    UpdatePickup(pickup);
}
void UpdateHeartContainer(CObject* pickup) {
    UpdatePickup(pickup);
}
void UpdateExtraLife(CObject* pickup) {
    UpdatePickup(pickup);
}
void DrawHeart(CObject* pickup) {
    DrawPickup(pickup, 0);
}
void DrawFullHeal(CObject* pickup) {
    DrawPickup(pickup, 1);
}
void DrawHeartContainer(CObject* pickup) {
    DrawPickup(pickup, 2);
}
void DrawExtraLife(CObject* pickup) {
    DrawPickup(pickup, 3);
}
