#include "game/objects/zones.h"

#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/stage.h"
#include "game/state.h"

namespace {

constexpr std::uint16_t kDarknessHalfWidth = 64;
constexpr std::uint16_t kDarknessHeight = 64;
constexpr std::uint16_t kWaterHalfWidth = 48;
constexpr std::uint16_t kWaterHeight = 4;
constexpr std::int32_t kBackgroundDrop = 16;

enum class Positions { Committed, Next };

// Looks up the player and sets the box; false, with the zone freed when `freeAlone`, when the
// stage has no player.
bool SetUpZone(CObject* zone, std::uint16_t halfWidth, std::uint16_t height, bool freeAlone) {
    zone->link = FindObject(KIND_PLAYER);
    zone->hitHalfWidth = halfWidth;
    zone->hitHeight = height;
    zone->state = 1;
    if (zone->link != nullptr) return true;
    if (freeAlone) FreeObject(zone);
    return false;
}

bool PlayerInside(const CObject* zone, Positions positions) {
    if (zone->link == nullptr) return false;
    return positions == Positions::Next ? HitTestNext(zone, zone->link) : HitTest(zone, zone->link);
}

}  // namespace

void UpdateDarknessOnZone(CObject* zone) {
    if (zone->state == 0) {
        // A restart inside the zone starts in the dark, fade or not.
        if (SetUpZone(zone, kDarknessHalfWidth, kDarknessHeight, true) &&
            PlayerInside(zone, Positions::Next))
            SetDarkness(1);
        return;
    }
    if (PlayerInside(zone, Positions::Next) && g_FadeOutLevel == 0 && g_Darkness == 0)
        SetDarkness(1);
}

void UpdateDarknessOffZone(CObject* zone) {
    if (zone->state == 0) {
        if (SetUpZone(zone, kDarknessHalfWidth, kDarknessHeight, true) &&
            PlayerInside(zone, Positions::Committed))
            SetDarkness(0);
        return;
    }
    if (PlayerInside(zone, Positions::Committed) && g_Darkness != 0) SetDarkness(0);
}

void UpdateWaterEntry(CObject* zone) {
    if (zone->state == 0) {
        if (SetUpZone(zone, kWaterHalfWidth, kWaterHeight, false) &&
            PlayerInside(zone, Positions::Next)) {
            EnterWater();
            zone->link->airState = 2;  // a player spawned in the strip starts to sink
        }
        return;
    }
    if (PlayerInside(zone, Positions::Next) && g_FadeOutLevel == 0) EnterWater();
}

void UpdateWaterExit(CObject* zone) {
    if (zone->state == 0) {
        if (SetUpZone(zone, kWaterHalfWidth, kWaterHeight, false) &&
            PlayerInside(zone, Positions::Committed))
            LeaveWater();
        return;
    }
    if (PlayerInside(zone, Positions::Committed)) LeaveWater();
}

void UpdateBackgroundZone(CObject* zone) {
    if (zone->state == 0) {
        MoveObjectOrigin(zone, 0, kBackgroundDrop);
        if (!SetUpZone(zone, kDarknessHalfWidth, kDarknessHeight, true)) return;
    }
    // The request only marks the background pending; the next warp or restart shows it.
    if (PlayerInside(zone, Positions::Next)) RequestBackground(zone->timer);
}
