// Air bubbles that rise with a wobble and the sparks that mark a weapon's strike.
#include "game/objects/effects.h"

#include <cstdlib>

#include "framework/graphics.h"
#include "game/angle_tables.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"

namespace {

constexpr std::uint32_t kBreathCycle = 360;
constexpr std::uint32_t kRisingBubblePeriod = 160;
// Half of the 256-step turn in which UpdateBubble reads the sine table; added to a bubble's timer
// it makes the sway start the other way.
constexpr std::uint16_t kHalfTurn = 128;
constexpr std::uint16_t kSmallSparkLife = 6;
constexpr std::uint16_t kBigSparkLife = 9;

CObject* SpawnBubble(std::uint32_t x, std::uint32_t y) {
    return SpawnObject(x, y, KIND_BUBBLE);
}

// Centred across only: the sprite's bottom edge rests on screenY.
void DrawCentred(const CObject* o) {
    g_Graphics.effect.DrawSprite(TEX_UNITS, o->screenX - o->spriteWidth / 2,
                                 o->screenY - o->spriteHeight, o->srcX, o->srcY, o->spriteWidth,
                                 o->spriteHeight, o->facing);
}

void SetFrame(CObject* o, std::uint16_t size, std::uint16_t x, std::uint16_t y) {
    o->spriteWidth = o->spriteHeight = size;
    o->srcX = x;
    o->srcY = y;
}

// The first call only sets the spark up and leaves the timer alone. With a life of 6 the record is
// freed on the seventh call, when the timer reaches 6.
void UpdateSpark(CObject* o, std::uint16_t life) {
    if (o->state == 0) {
        MoveObjectOrigin(o, 0, 8);
        o->layer = LAYER_SHOT;
        o->state = 1;
        return;
    }
    o->timer += 1;
    if (o->timer >= life) FreeObject(o);
}

}  // namespace

// Breath leaves 10 pixels in front of the player: px + 10 for facing 0, px - 10 for facing 1. It
// comes at t 0, 40 and 130 of each cycle. A spawn may yield null, so the phase is set only on a
// bubble that exists.
void EmitBubbles(const CObject* player) {
    const std::uint32_t px = player->x >> 8;
    const std::uint32_t py = player->y >> 8;
    const std::uint32_t bx = px + 10 - 20 * player->facing;
    const std::uint32_t t = (g_FrameCount + 10) % kBreathCycle;
    if (t == 0 || t == 130) {
        CObject* bubble = SpawnBubble(bx, py - 10);
        if (bubble != nullptr && player->facing == 1) bubble->timer += kHalfTurn;
    } else if (t == 40) {
        CObject* bubble = SpawnBubble(bx, py - 10);
        if (bubble != nullptr) {
            if (player->facing == 1) bubble->timer += kHalfTurn;
            // This bubble sways against the other two. For facing 1 the two half turns add up to
            // 256, which leaves the phase as it was.
            bubble->timer += kHalfTurn;
        }
    }
    if (g_FrameCount % kRisingBubblePeriod == 0) {
        const int a = std::rand();
        // Row 247 of the view lies within the limit of 272 past which UpdateBubble frees a bubble,
        // so it has room to rise into sight.
        CObject* bubble =
            SpawnBubble(static_cast<std::uint32_t>(a % SCREEN_WIDTH) + g_ViewX, g_ViewY + 247);
        if (bubble != nullptr) bubble->timer += static_cast<std::uint16_t>(std::rand() % 256);
    }
}

void UpdateBubble(CObject* o) {
    if (o->state == 0) {
        o->layer = LAYER_FRONT;
        // Speeds are in 1/256 pixel, so this adds half a pixel of rise per frame.
        o->vy = static_cast<std::int16_t>(o->vy - 128);
        o->state = 1;
        return;
    }
    o->timer += 2;
    const std::int32_t wobble = g_SinTable[o->timer % 256] * 4;
    // The sway is measured from the origin each time rather than added to nextX, so it cannot
    // drift. At 2 timer steps a frame, one full sway takes 128 frames.
    o->nextX = static_cast<std::uint32_t>(o->originX) * 256 + static_cast<std::uint32_t>(wobble);
    o->nextY += static_cast<std::uint32_t>(static_cast<std::int32_t>(o->vy));
    if (o->screenX < -32 || o->screenX > 352 || o->screenY < -32 || o->screenY > 272) FreeObject(o);
}

void DrawBubble(CObject* o) {
    if (o->spriteReady == 0) {
        SetFrame(o, 16, 224, 192);
        o->spriteReady = 1;
    }
    DrawCentred(o);
}

void UpdateHitSpark(CObject* o) {
    UpdateSpark(o, kSmallSparkLife);
}

void UpdateBigHitSpark(CObject* o) {
    UpdateSpark(o, kBigSparkLife);
}

void DrawHitSpark(CObject* o) {
    if (o->spriteReady == 0) {
        SetFrame(o, 32, 92, 64);
        o->spriteReady = 1;
    } else if (o->timer >= 3) {
        // The next 32-pixel picture, 92 + 32, for the second half of the six-frame life.
        o->srcX = 124;
    }
    DrawCentred(o);
}

void DrawBigHitSpark(CObject* o) {
    if (o->spriteReady == 0) {
        SetFrame(o, 32, 0, 64);
        // The three pictures, at 0, 32 and 64, share the nine-frame life in steps of three.
        o->spriteReady = 1;
    } else if (o->timer >= 6) {
        o->srcX = 64;
    } else if (o->timer >= 3) {
        o->srcX = 32;
    }
    DrawCentred(o);
}
