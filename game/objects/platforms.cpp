// Platforms move only themselves; their riders read the speed and the top surface and follow.
#include "game/objects/platforms.h"

#include <algorithm>

#include "framework/graphics.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"

namespace {

enum PlatformState : std::uint16_t {
    P_INIT = 0,
    P_READY = 1,    // rail platforms: waiting for the first rider
    P_RUNNING = 2,  // rail platforms only
};

constexpr std::int16_t kStep = 256;
constexpr std::int32_t kPixel = 256;
// The bottom edge sits 9 px above the spawn point, the top surface 21 px.
constexpr std::uint32_t kRaise = 9 * kPixel;
constexpr std::uint16_t kHeight = 12;
constexpr std::int32_t kProbeRise = 8;
constexpr std::int32_t kEndStopRise = 9;
constexpr std::uint16_t kSpriteHeight = 16;

struct PlatformSize {
    std::uint16_t halfWidth;
    std::uint16_t spriteWidth;
    std::uint16_t srcX;
    std::uint16_t srcY;
};

constexpr PlatformSize kSizes[] = {
    {20, 48, 64, 160},
    {28, 64, 0, 160},
    {52, 112, 0, 176},
};

const PlatformSize& SizeOf(std::uint16_t width) {
    return kSizes[std::min<std::uint16_t>(width, 2)];
}

std::int32_t Px(std::uint32_t fixed) {
    return static_cast<std::int32_t>(fixed >> 8);
}

std::uint32_t Add(std::uint32_t fixed, std::int32_t delta) {
    return fixed + static_cast<std::uint32_t>(delta);
}

// The map cell under a point; nothing outside the map, so a rail that runs off the edge ends.
std::uint16_t RailTile(std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= g_MapWidth * TILE_SIZE || y >= g_MapHeight * TILE_SIZE) return 0;
    return static_cast<std::uint16_t>(
        GetMapTile(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
}

std::uint16_t ProbeTile(std::uint32_t x, std::uint32_t y) {
    return RailTile(Px(x), Px(y) - kProbeRise);
}

bool IsEndStop(std::uint16_t tile) {
    return tile >= RAIL_END_FIRST && tile <= RAIL_END_HORIZONTAL;
}

bool IsRailPiece(std::uint16_t tile) {
    return (tile >= RAIL_VERTICAL && tile <= RAIL_CORNER_LEFT_UP) || IsEndStop(tile);
}

void InitPlatform(CObject* o, std::uint16_t width) {
    o->layer = LAYER_PLATFORM;
    o->y = o->nextY = static_cast<std::uint32_t>(o->originY) * kPixel - kRaise;
    o->hitHalfWidth = SizeOf(width).halfWidth;
    o->hitHeight = kHeight;
    o->hitClass = HIT_PLATFORM;
    o->state = P_READY;
}

// Drawn mirrored, and carried by the screen wave.
void InitFixedRider(CObject* o) {
    o->facing = 1;
    o->airState = 1;
}

bool Ridden(const CObject* o) {
    return o->link != nullptr && o->link->contact == o;
}

// Reads this frame's tile and says whether a reverse mark was just entered.
bool EntersReverseMark(CObject* o, std::uint16_t tile) {
    o->timer = o->param0;
    o->param0 = tile;
    return o->param0 == RAIL_REVERSE && o->timer != RAIL_REVERSE;
}

void Step(CObject* o) {
    o->nextX = Add(o->nextX, o->vx);
    o->nextY = Add(o->nextY, o->vy);
}

// Leaving a corner onto a straight rail drops the step across that rail, which puts the
// platform back on the rail's line.
void SnapToRail(CObject* o, std::uint16_t here, std::uint16_t ahead) {
    if (ahead > RAIL_HORIZONTAL || here < RAIL_CORNER_RIGHT_DOWN) return;
    if (ahead == RAIL_VERTICAL) o->nextX = Add(o->nextX, -o->vx);
    if (ahead == RAIL_HORIZONTAL) o->nextY = Add(o->nextY, -o->vy);
}

// The end pieces are straight rail too; a step from a corner onto one is snapped the same way.
std::uint16_t AsStraightRail(std::uint16_t tile) {
    if (tile == RAIL_END_VERTICAL) return RAIL_VERTICAL;
    if (tile == RAIL_END_HORIZONTAL) return RAIL_HORIZONTAL;
    return tile;
}

void UpdateMover(CObject* o, std::uint16_t width, bool lift) {
    if (o->state == P_INIT) {
        InitPlatform(o, width);
        InitFixedRider(o);
        if (lift) {
            o->vy = kStep;
        } else {
            o->vx = kStep;
        }
        return;
    }
    if (EntersReverseMark(o, ProbeTile(o->nextX, o->nextY))) {
        if (lift) {
            o->vy = static_cast<std::int16_t>(-o->vy);
            o->nextY = o->y;
        } else {
            o->vx = static_cast<std::int16_t>(-o->vx);
            o->nextX = o->x;
        }
    }
    Step(o);
    o->param1 = ProbeTile(o->nextX, o->nextY);
    SnapToRail(o, o->param0, o->param1);
}

// The platform's start on the rail under it. One that starts on an end piece heads for the
// rail piece beside it and ignores that piece's stop until it has left it: its probe point
// may start in the piece's outer half, where the stop would turn it off the rail.
void StartOnRail(CObject* o) {
    o->timer = o->param0;
    o->param0 = ProbeTile(o->x, o->y);
    o->vx = o->vy = 0;
    const std::int32_t x = Px(o->x);
    const std::int32_t y = Px(o->y) - kProbeRise;
    switch (o->param0) {
        case RAIL_VERTICAL:
            o->vy = kStep;
            break;
        case RAIL_HORIZONTAL:
        case RAIL_CORNER_RIGHT_DOWN:
        case RAIL_CORNER_RIGHT_UP:
            o->vx = kStep;
            break;
        case RAIL_CORNER_LEFT_DOWN:
        case RAIL_CORNER_LEFT_UP:
            o->vx = -kStep;
            break;
        case RAIL_END_VERTICAL:
            o->vy = kStep;
            if (IsRailPiece(RailTile(x, y + TILE_SIZE))) {
                o->param2 = 1;
            } else if (IsRailPiece(RailTile(x, y - TILE_SIZE))) {
                o->vy = -kStep;
                o->param2 = 1;
            }
            break;
        case RAIL_END_HORIZONTAL:
            o->vx = kStep;
            if (IsRailPiece(RailTile(x + TILE_SIZE, y))) {
                o->param2 = 1;
            } else if (IsRailPiece(RailTile(x - TILE_SIZE, y))) {
                o->vx = -kStep;
                o->param2 = 1;
            }
            break;
        default:
            break;
    }
    o->state = P_RUNNING;
}

void TurnAtCorner(CObject* o) {
    switch (o->param0) {
        case RAIL_CORNER_RIGHT_DOWN:
            if (o->vx < 0) o->vy = kStep;
            if (o->vy < 0) o->vx = kStep;
            break;
        case RAIL_CORNER_LEFT_DOWN:
            if (o->vx > 0) o->vy = kStep;
            if (o->vy < 0) o->vx = -kStep;
            break;
        case RAIL_CORNER_RIGHT_UP:
            if (o->vx < 0) o->vy = -kStep;
            if (o->vy > 0) o->vx = kStep;
            break;
        case RAIL_CORNER_LEFT_UP:
            if (o->vx > 0) o->vy = -kStep;
            if (o->vy > 0) o->vx = -kStep;
            break;
        default:
            break;
    }
}

// Bounces where the step crosses the middle line of an end piece.
void BounceAtEndStop(CObject* o) {
    if (!IsEndStop(o->param0) || o->param2 != 0) return;
    const std::int32_t x0 = Px(o->x), y0 = Px(o->y) - kEndStopRise;
    const std::int32_t x1 = Px(o->nextX), y1 = Px(o->nextY) - kEndStopRise;
    const auto cell = [](std::int32_t v) { return v >> 5; };
    const auto half = [](std::int32_t v) { return v >> 4; };
    if (cell(x0) != cell(x1) || cell(y0) != cell(y1)) return;
    if (half(x0) == half(x1) && half(y0) == half(y1)) return;
    o->vx = static_cast<std::int16_t>(-o->vx);
    o->vy = static_cast<std::int16_t>(-o->vy);
    o->nextX = Add(o->x, o->vx);
    o->nextY = Add(o->y, o->vy);
}

bool IsCorner(std::uint16_t tile) {
    return tile >= RAIL_CORNER_RIGHT_DOWN && tile <= RAIL_CORNER_LEFT_UP;
}

// Straight from one corner into the next the platform still carries the step it kept from
// the first, and the second corner's tests, taken in their order, would read that step as
// the way in and turn it back off the rail. It leaves the first corner as it would onto a
// straight rail through the side it crosses: that side's step is taken back and the kept step
// dropped, so the next corner sees only the way it was entered.
bool CrossCornerToCorner(CObject* o) {
    if (!IsCorner(o->param0) || !IsCorner(o->param1)) return false;
    const bool acrossColumns = Px(o->x) >> 5 != Px(o->nextX) >> 5;
    const bool acrossRows = (Px(o->y) - kProbeRise) >> 5 != (Px(o->nextY) - kProbeRise) >> 5;
    if (acrossColumns == acrossRows) return false;
    if (acrossRows) {
        o->nextX = Add(o->nextX, -o->vx);
        o->vx = 0;
    } else {
        o->nextY = Add(o->nextY, -o->vy);
        o->vy = 0;
    }
    return true;
}

void RunOnRail(CObject* o) {
    const bool reverse = EntersReverseMark(o, ProbeTile(o->x, o->y));
    if (o->param0 == RAIL_VERTICAL || o->param0 == RAIL_END_VERTICAL) o->vx = 0;
    if (o->param0 == RAIL_HORIZONTAL || o->param0 == RAIL_END_HORIZONTAL) o->vy = 0;
    TurnAtCorner(o);
    if (reverse) {
        o->vx = static_cast<std::int16_t>(-o->vx);
        o->vy = static_cast<std::int16_t>(-o->vy);
        o->nextX = o->x;
        o->nextY = o->y;
    }
    Step(o);
    BounceAtEndStop(o);
    o->param1 = ProbeTile(o->nextX, o->nextY);
    if (!CrossCornerToCorner(o))
        SnapToRail(o, AsStraightRail(o->param0), AsStraightRail(o->param1));
    // Off the end piece it started on: from now on its stop counts.
    if (o->param2 != 0 && (Px(o->x) >> 5 != Px(o->nextX) >> 5 ||
                           (Px(o->y) - kProbeRise) >> 5 != (Px(o->nextY) - kProbeRise) >> 5))
        o->param2 = 0;
}

bool FarOutOfView(const CObject* o) {
    const bool drawnInside =
        o->screenX >= -32 && o->screenX <= 352 && o->screenY >= -32 && o->screenY <= 272;
    const std::int32_t ox = static_cast<std::int32_t>(o->originX - g_CameraX);
    const std::int32_t oy = static_cast<std::int32_t>(o->originY - g_CameraY);
    const bool originInside = ox >= -64 && ox <= 384 && oy >= -64 && oy <= 304;
    return !drawnInside && !originInside;
}

}  // namespace

void UpdateStaticPlatform(CObject* o, std::uint16_t width) {
    if (o->state != P_INIT) return;
    InitPlatform(o, width);
    InitFixedRider(o);
}

void UpdateSlidingPlatform(CObject* o, std::uint16_t width) {
    UpdateMover(o, width, false);
}

void UpdateLiftPlatform(CObject* o, std::uint16_t width) {
    UpdateMover(o, width, true);
}

void UpdateSinkingPlatform(CObject* o, std::uint16_t width) {
    if (FarOutOfView(o)) {
        RespawnObject(o);
        return;
    }
    if (o->state == P_INIT) {
        InitPlatform(o, width);
        InitFixedRider(o);
        o->link = FindObject(KIND_PLAYER);
        return;
    }
    o->airState = 1;
    if (Ridden(o)) o->nextY = Add(o->nextY, kPixel);
}

void UpdateRailPlatform(CObject* o, std::uint16_t width) {
    switch (o->state) {
        case P_INIT:
            InitPlatform(o, width);
            o->link = FindObject(KIND_PLAYER);
            break;
        case P_READY:
            if (Ridden(o)) StartOnRail(o);
            break;
        default:
            RunOnRail(o);
            break;
    }
}

void DrawPlatform(CObject* o, std::uint16_t width) {
    const PlatformSize& size = SizeOf(width);
    if (o->spriteReady == 0) {
        o->spriteWidth = size.spriteWidth;
        o->spriteHeight = kSpriteHeight;
        o->srcX = size.srcX;
        o->srcY = size.srcY;
        o->spriteReady = 1;
        return;
    }
    g_Graphics.effect.DrawSprite(TEX_UNITS, o->screenX - o->spriteWidth / 2,
                                 o->screenY - kSpriteHeight, o->srcX, o->srcY, o->spriteWidth,
                                 o->spriteHeight, o->facing);
}

void UpdateMarker(CObject* marker) {
    if (marker->state == P_INIT) marker->layer = LAYER_FRONT;
}

void UpdateRailPlatformS(CObject* o) {
    UpdateRailPlatform(o, 0);
}
void UpdateRailPlatformM(CObject* o) {
    UpdateRailPlatform(o, 1);
}
void UpdateRailPlatformL(CObject* o) {
    UpdateRailPlatform(o, 2);
}
void UpdateSinkingPlatformS(CObject* o) {
    UpdateSinkingPlatform(o, 0);
}
void UpdateSinkingPlatformM(CObject* o) {
    UpdateSinkingPlatform(o, 1);
}
void UpdateSinkingPlatformL(CObject* o) {
    UpdateSinkingPlatform(o, 2);
}
void UpdateStaticPlatformS(CObject* o) {
    UpdateStaticPlatform(o, 0);
}
void UpdateStaticPlatformM(CObject* o) {
    UpdateStaticPlatform(o, 1);
}
void UpdateStaticPlatformL(CObject* o) {
    UpdateStaticPlatform(o, 2);
}
void UpdateSlidingPlatformS(CObject* o) {
    UpdateSlidingPlatform(o, 0);
}
void UpdateSlidingPlatformM(CObject* o) {
    UpdateSlidingPlatform(o, 1);
}
void UpdateSlidingPlatformL(CObject* o) {
    UpdateSlidingPlatform(o, 2);
}
void UpdateLiftPlatformS(CObject* o) {
    UpdateLiftPlatform(o, 0);
}
void UpdateLiftPlatformM(CObject* o) {
    UpdateLiftPlatform(o, 1);
}
void UpdateLiftPlatformL(CObject* o) {
    UpdateLiftPlatform(o, 2);
}
void DrawRailPlatformS(CObject* o) {
    DrawPlatform(o, 0);
}
void DrawRailPlatformM(CObject* o) {
    DrawPlatform(o, 1);
}
void DrawRailPlatformL(CObject* o) {
    DrawPlatform(o, 2);
}
void DrawSinkingPlatformS(CObject* o) {
    DrawPlatform(o, 0);
}
void DrawSinkingPlatformM(CObject* o) {
    DrawPlatform(o, 1);
}
void DrawSinkingPlatformL(CObject* o) {
    DrawPlatform(o, 2);
}
void DrawStaticPlatformS(CObject* o) {
    DrawPlatform(o, 0);
}
void DrawStaticPlatformM(CObject* o) {
    DrawPlatform(o, 1);
}
void DrawStaticPlatformL(CObject* o) {
    DrawPlatform(o, 2);
}
void DrawSlidingPlatformS(CObject* o) {
    DrawPlatform(o, 0);
}
void DrawSlidingPlatformM(CObject* o) {
    DrawPlatform(o, 1);
}
void DrawSlidingPlatformL(CObject* o) {
    DrawPlatform(o, 2);
}
void DrawLiftPlatformS(CObject* o) {
    DrawPlatform(o, 0);
}
void DrawLiftPlatformM(CObject* o) {
    DrawPlatform(o, 1);
}
void DrawLiftPlatformL(CObject* o) {
    DrawPlatform(o, 2);
}
