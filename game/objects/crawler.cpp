// The crawler creeps in bursts along its floor and turns at once at walls and ledges.
#include "game/collision.h"
#include "game/object_kinds.h"
#include "game/objects/enemies.h"
#include "game/objects/enemy_rules.h"
#include "game/state.h"

namespace {

// A cleared record is in state 0, so a crawler put back at its origin sets its fields up anew.
enum CrawlerState : std::uint16_t {
    CRAWLER_INIT = 0,
    CRAWLER_ALIVE = 1,
    CRAWLER_DYING = 2,
    CRAWLER_DORMANT = 3,
};

// 576 is 2.25 px per frame, so a burst of 16 frames covers 36 px before 16 frames of rest.
constexpr std::int16_t kCrawlSpeed = 576;
constexpr std::uint16_t kBurstCycle = 32;
constexpr std::uint16_t kBurstFrames = 16;

bool Creeping(const CObject* o) {
    // The timer may wrap: 65536 is a multiple of 32, so the rhythm does not slip.
    return o->timer % kBurstCycle < kBurstFrames;
}

void TurnBack(CObject* o) {
    // Drops this frame's step. facing and vx flip together, since facing 1 goes with a negative
    // vx.
    o->nextX = o->x;
    o->facing ^= 1;
    o->vx = static_cast<std::int16_t>(-o->vx);
}

}  // namespace

void UpdateCrawler(CObject* o) {
    if (ApplyRespawnRule(o)) return;
    switch (o->state) {
        case CRAWLER_INIT:
            o->layer = LAYER_ENEMY;
            o->hp = 1;
            o->hitHalfWidth = 12;
            o->hitHeight = 12;
            o->hitClass = HIT_HARMFUL;
            o->facing = 1;
            o->vx = -kCrawlSpeed;
            o->state = CRAWLER_ALIVE;
            break;
        case CRAWLER_ALIVE:
            if (Creeping(o)) MoveBySpeed(o->nextX, o->vx);
            o->timer += 1;
            // The wall and ledge tests also run while it rests; only the move depends on the
            // burst.
            if (RockAhead(o, 8)) TurnBack(o);
            if (!RockAhead(o, -1)) TurnBack(o);
            TakeWeaponHit(o, GUARD_NONE, CRAWLER_DYING);
            break;
        case CRAWLER_DYING:
            UpdateDyingFall(o, CRAWLER_DORMANT);
            break;
        default:
            break;
    }
}

void DrawCrawler(CObject* o) {
    if (PrepareEnemySprite(o, EnemyPicture{320, 96, 32, 16}, CRAWLER_DYING)) return;
    if (o->state == CRAWLER_DORMANT) return;
    if (o->pose == 0) {
        // The two pictures swap every 12 counted frames, and the count carries over from one burst
        // to the next.
        o->srcY = o->animCounter % 24 >= 12 ? 112 : 96;
        const bool still = g_FadeInLevel != 0 || g_FadeOutLevel != 0 || g_GameState == GAME_PAUSE;
        // It moves its legs only while it creeps.
        if (!still && Creeping(o)) o->animCounter += 1;
    }
    DrawEnemySpriteAt(o, o->screenX - 16, o->screenY - 16);
}
