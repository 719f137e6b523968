// The zones only offer their box and speed; each record standing in one moves itself.
#include "game/objects/push_zones.h"

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/state.h"

namespace {

// Sets up areas that push whoever stands on the ground in them, and draws their moving arrows. The
// update fills in box, class and speed once, while state is 0, and afterwards does nothing; the
// player's ScanContacts finds the zone by its class and adds its vx. The draw keeps its own
// first-call setup in spriteReady.
constexpr std::int16_t kPush = 256;
constexpr std::uint16_t kNarrowHalfWidth = 16;
constexpr std::uint16_t kWideHalfWidth = 48;
constexpr std::uint16_t kHeight = 48;
constexpr int kArrowSize = 32;
constexpr int kArrowSrcX = 112;
constexpr int kArrowSrcY = 160;

// Four arrow frames, four draws each.
int ArrowSrcX(std::uint16_t animCounter) {
    // A counter of 9 gives frame 2, at x 176; after 15 the cycle begins again at 112.
    return kArrowSrcX + kArrowSize * ((animCounter & 15) / 4);
}

}  // namespace

void UpdatePushZone(CObject* zone, std::uint16_t direction, std::uint16_t wide) {
    if (zone->state != 0) return;
    zone->layer = LAYER_GROUND;
    zone->vx = direction == 0 ? kPush : static_cast<std::int16_t>(-kPush);
    zone->hitClass = HIT_PUSH;
    // Half widths of 16 and 48 give boxes 32 and 96 wide, matching the one or three arrows drawn.
    zone->hitHalfWidth = wide != 0 ? kWideHalfWidth : kNarrowHalfWidth;
    zone->hitHeight = kHeight;
    // ScanContacts skips records in state 0, so the zone begins to push only once it is filled in.
    zone->state = 1;
}

void DrawPushZone(CObject* zone, std::uint16_t direction, std::uint16_t wide) {
    if (zone->spriteReady == 0) {
        zone->spriteWidth = zone->spriteHeight = kArrowSize;
        zone->srcX = kArrowSrcX;
        zone->srcY = kArrowSrcY;
        zone->facing = direction;
        zone->spriteReady = 1;
        return;
    }
    zone->srcX = static_cast<std::uint16_t>(ArrowSrcX(zone->animCounter));
    const int left = zone->screenX - kArrowSize / 2;
    const int top = zone->screenY - kArrowSize;
    // A wide zone draws arrows 32 pixels to the left, in the middle and 32 to the right.
    const int first = wide != 0 ? -1 : 0;
    const int last = wide != 0 ? 1 : 0;
    for (int i = first; i <= last; ++i)
        g_Graphics.effect.DrawSprite(TEX_UNITS, left + kArrowSize * i, top, zone->srcX, kArrowSrcY,
                                     kArrowSize, kArrowSize, zone->facing);
    // The arrows advance during 16 of every 32 timer values and rest for the others.
    if (g_FadeInLevel == 0 && g_FadeOutLevel == 0 && g_GameState != GAME_PAUSE &&
        (zone->timer & 31) < 16)
        zone->animCounter += 1;
}

void UpdatePushZoneRight(CObject* zone) {
    UpdatePushZone(zone, 0, 0);
}
void UpdatePushZoneLeft(CObject* zone) {
    UpdatePushZone(zone, 1, 0);
}
void UpdateWidePushZoneRight(CObject* zone) {
    UpdatePushZone(zone, 0, 1);
}
void UpdateWidePushZoneLeft(CObject* zone) {
    UpdatePushZone(zone, 1, 1);
}
void DrawPushZoneRight(CObject* zone) {
    DrawPushZone(zone, 0, 0);
}
void DrawPushZoneLeft(CObject* zone) {
    DrawPushZone(zone, 1, 0);
}
void DrawWidePushZoneRight(CObject* zone) {
    DrawPushZone(zone, 0, 1);
}
void DrawWidePushZoneLeft(CObject* zone) {
    DrawPushZone(zone, 1, 1);
}
