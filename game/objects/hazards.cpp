// Hazard strips lie on the ground and hurt on touch; no weapon ever tests against them.
#include <initializer_list>

#include "game/object_kinds.h"
#include "game/objects/enemies.h"
#include "game/objects/enemy_rules.h"

namespace {

constexpr EnemyPicture kStripPicture{64, 224, 32, 16};

void InstallStrip(CObject* o, std::uint16_t halfWidth) {
    // Set here because the two widths share UpdateHazard, which fills in only the height.
    o->hitHalfWidth = halfWidth;
    o->update = UpdateHazard;
}

}  // namespace

void UpdateHazard(CObject* o) {
    if (ApplyRespawnRule(o, false)) return;
    // The set-up runs once, and again after the respawn rule has put the strip back in state 0.
    if (o->state != 0) return;
    o->layer = LAYER_GROUND;
    o->hitHeight = 8;
    o->hitClass = HIT_HARMFUL;
    o->state = 1;
}

void InitHazardNarrow(CObject* o) {
    InstallStrip(o, 13);
}

void InitHazardWide(CObject* o) {
    // Three pictures make 96 pixels and the box covers 90, so 3 pixels at each end do not hurt;
    // the narrow strip keeps the same margin.
    InstallStrip(o, 45);
}

void DrawHazardNarrow(CObject* o) {
    // A strip has no dying state, so it is never turned upside down.
    PrepareEnemySprite(o, kStripPicture, ENEMY_NO_STATE);
    DrawEnemySpriteAt(o, o->screenX - 16, o->screenY - 16);
}

void DrawHazardWide(CObject* o) {
    PrepareEnemySprite(o, kStripPicture, ENEMY_NO_STATE);
    for (int left : {-48, -16, 16}) DrawEnemySpriteAt(o, o->screenX + left, o->screenY - 16);
}
