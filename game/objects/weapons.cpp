// The thrown weapons: knife, star and caltrop for the player (they keep the player's live
// counts), the same bodies for the enemies, and the wall knives that the map places.
#include "game/objects/weapons.h"

#include <limits>

#include "framework/graphics.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"
#include "game/state.h"

namespace {

enum WeaponState : std::uint16_t {
    W_INIT = 0,
    W_FLYING = 1,
    W_STUCK = 2,  // knives; caltrops: lying
    W_BLINKING = 3,
    W_FALLING = 4,  // knives and caltrops; the star's knocked-away state is 2
    W_GONE = 5,     // wall knife waiting to come back
};

// Tiles from this number up stop a knife but do not hold it.
constexpr std::uint16_t kFirstUnholdingTile = 768;
constexpr std::uint16_t kStuckFrames = 60;
constexpr std::uint16_t kBlinkFrames = 60;
constexpr std::uint16_t kFallFrames = 30;
constexpr std::uint16_t kCaltropLieFrames = 60;
constexpr std::uint16_t kCaltropBlinkFrames = 30;
constexpr std::uint16_t kCaltropDropFrames = 20;
constexpr std::uint16_t kStarDropFrames = 20;
constexpr std::int16_t kFallGravity = 32;
constexpr std::int16_t kCaltropWaterGravity = 20;
constexpr std::uint16_t kEnemyRowOffset = 192;

// Positions keep 256 steps to a pixel; the shift drops the fraction, so 2600 becomes 10.
std::uint32_t Px(std::uint32_t fixed) {
    return fixed >> 8;
}

void MoveBy(std::uint32_t& position, std::int16_t speed) {
    // The speed is widened with its sign before it turns unsigned, so -256 is added as 0xFFFFFF00
    // and moves the position back one pixel.
    position += static_cast<std::uint32_t>(static_cast<std::int32_t>(speed));
}

// Gravity that saturates, so a long fall never wraps the speed round to a rise.
void Accelerate(std::int16_t& vy, std::int32_t gravity) {
    // Added in 32 bits so the sum can pass the 16-bit range before it is clamped: 32760 + 32 gives
    // 32767.
    const std::int32_t next = vy + gravity;
    constexpr std::int32_t kMost = std::numeric_limits<std::int16_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int16_t>::min();
    vy = static_cast<std::int16_t>(next > kMost ? kMost : next < kLeast ? kLeast : next);
}

// Five eighths of the speed: 1024 becomes 640 and -384 becomes -240.
std::int16_t UnderWaterSpeed(std::int16_t v) {
    return static_cast<std::int16_t>((v * 5) >> 3);
}

bool InWindow(const CObject* o, std::int32_t left, std::int32_t right, std::int32_t top,
              std::int32_t bottom) {
    return o->screenX >= left && o->screenX <= right && o->screenY >= top && o->screenY <= bottom;
}

bool KnifeInWindow(const CObject* o) {
    return InWindow(o, -24, 344, -32, 352);
}

// A record the weapon may still read: inside the pool and in use.
const CObject* LiveLink(const CObject* link) {
    // The range is tested before kind is read, so a pointer outside the pool is not followed.
    if (link == nullptr || link < g_Objects || link >= g_Objects + OBJECT_COUNT) return nullptr;
    return link->kind != KIND_NONE ? link : nullptr;
}

void TakeFacingOf(CObject* o, const CObject* thrower) {
    // With no live thrower the weapon keeps the facing it already has.
    if (const CObject* link = LiveLink(thrower)) o->facing = link->facing;
}

// The null for other kinds is what lets FreeWeapon serve the player's and the enemies' weapons
// alike.
std::uint16_t* LiveCount(std::uint16_t kind) {
    switch (kind) {
        case KIND_KNIFE:
            return &g_KnifeCount;
        case KIND_STAR:
            return &g_StarCount;
        case KIND_CALTROP:
            return &g_CaltropCount;
        default:
            return nullptr;
    }
}

}  // namespace

// A player weapon gives its place back to the count as it goes; the enemies' copies count nothing.
void FreeWeapon(CObject* o) {
    std::uint16_t* count = LiveCount(o->kind);
    // The zero test keeps an unsigned count from wrapping to 65535. The kind is read before
    // FreeObject, while the record is still in use.
    if (count != nullptr && *count != 0) *count -= 1;
    FreeObject(o);
}

namespace {

void SetBox(CObject* o, std::uint16_t halfWidth, std::uint16_t height) {
    o->hitHalfWidth = halfWidth;
    o->hitHeight = height;
}

// ---- Knife -----------------------------------------------------------------------------------

void KnifeFalls(CObject* o) {
    o->airState = 1;
    o->hitClass = HIT_NONE;
    o->param0 += 1;
    // Gravity comes before the move here, so a knife that starts from rest falls 32 / 256 of a
    // pixel in its first step. CaltropDrops does it the other way round.
    Accelerate(o->vy, kFallGravity);
    MoveBy(o->nextY, o->vy);
}

void KnifeFlies(CObject* o, bool enemy) {
    MoveBy(o->nextX, o->vx);
    // The probe sits 4 pixels ahead of the position and 8 above it. The unsigned -4 wraps round,
    // so 100 becomes 96.
    const std::uint32_t tipX =
        Px(o->nextX) + (o->facing == 0 ? 4u : static_cast<std::uint32_t>(-4));
    const std::uint32_t tipY = Px(o->nextY) - 8;
    const std::uint16_t tile = static_cast<std::uint16_t>(GetMapTile(tipX, tipY));
    if (tile >= TILE_SOLID || IsFloorTile(tipX, tipY)) {
        o->vx = 0;
        o->airState = 0;
        // A knife sticks only out of water and in a tile below 768; then it becomes a foothold. In
        // all other cases it drops, and an enemy's drops without a sound.
        if (tile < kFirstUnholdingTile && g_UnderWater == 0) {
            o->hitClass = HIT_FOOTHOLD;
            o->state = W_STUCK;
            PlaySe(enemy ? o : nullptr, SE_KUNAIWALL);
        } else {
            o->state = W_FALLING;
            if (!enemy) PlaySe(nullptr, SE_GUARD2);
        }
    }
    if (!KnifeInWindow(o)) FreeWeapon(o);
}

void UpdateKnifeBody(CObject* o, bool enemy) {
    switch (o->state) {
        case W_INIT:
            o->layer = LAYER_SHOT;
            o->airState = 1;
            SetBox(o, 10, 12);
            if (enemy) o->hitClass = HIT_HARMFUL;
            TakeFacingOf(o, o->link);
            // Facing 0 gives +1024 and facing 1 gives -1024, four pixels an update. The water
            // factor must come after this line, or it would be overwritten; it leaves 640.
            o->vx = static_cast<std::int16_t>(1024 - 2048 * o->facing);
            if (g_UnderWater != 0) {
                o->vx = UnderWaterSpeed(o->vx);
                o->vy = UnderWaterSpeed(o->vy);
            }
            o->state = W_FLYING;
            break;
        case W_FLYING:
            KnifeFlies(o, enemy);
            break;
        case W_STUCK: {
            o->timer += 1;
            // A thrower that is gone no longer keeps the knife waiting.
            const CObject* thrower = LiveLink(o->link);
            // The timer goes on counting while the thrower is in the air, so after a long jump the
            // knife may begin to blink on the update in which the thrower lands.
            const bool throwerGrounded = thrower == nullptr || thrower->airState == 0;
            if (throwerGrounded && o->timer > kStuckFrames) o->state = W_BLINKING;
            // A knife with a contact is kept even outside the window.
            if (!KnifeInWindow(o) && o->contact == nullptr) FreeWeapon(o);
            break;
        }
        case W_BLINKING:
            // The hit class is untouched, so a blinking knife is still a foothold; KnifeFalls
            // takes that away.
            o->param2 += 1;
            if (o->param2 > kBlinkFrames) {
                o->airState = 1;
                o->state = W_FALLING;
            }
            if (!KnifeInWindow(o) && o->contact == nullptr) FreeWeapon(o);
            break;
        case W_FALLING:
            KnifeFalls(o);
            if (o->param0 > kFallFrames || !KnifeInWindow(o)) FreeWeapon(o);
            break;
        default:
            break;
    }
}

// ---- Caltrop ---------------------------------------------------------------------------------

bool CaltropSupported(const CObject* o) {
    const std::uint32_t x = Px(o->nextX);
    const std::uint32_t y = Px(o->nextY);
    const std::uint32_t front = x + (o->facing == 0 ? 4u : static_cast<std::uint32_t>(-4));
    auto solid = [](std::uint32_t px, std::uint32_t py) {
        return IsSolidTile(static_cast<std::uint16_t>(px), static_cast<std::uint16_t>(py));
    };
    return solid(front, y - 8) || solid(front, y) || solid(x, y) || IsFloorTile(x, y);
}

void RideOnPushZone(CObject* o) {
    for (CObject& zone : g_Objects) {
        if (zone.hitClass != HIT_PUSH || !HitTest(o, &zone)) continue;
        MoveBy(o->nextX, zone.vx);
        // Only the first zone it overlaps, in pool order, moves it; the speeds of overlapping
        // zones do not add up.
        return;
    }
}

// Pushed by a zone; without support it drops away. True when it lost its support.
bool LieOnGround(CObject* o, bool stopFall) {
    // Moved first and tested afterwards, so a caltrop pushed over an edge loses its support in the
    // same update.
    RideOnPushZone(o);
    if (CaltropSupported(o)) return false;
    o->vx = 0;
    // With stopFall false the old fall speed is kept for the drop.
    if (stopFall) o->vy = 0;
    o->airState = 0;
    o->state = W_FALLING;
    return true;
}

// On stage 8 a caltrop that sinks into the bottom strip pops up once and goes.
bool SinksOnStage8(CObject* o) {
    if (g_Stage != 8) return false;
    const std::uint32_t below = Px(o->y) - g_ViewY;
    // The subtraction is unsigned, so a caltrop above the view wraps to a huge number: 100 - 120
    // is 0xFFFFFFEC, which the second test rejects. A depth of 217 is the first that counts as
    // sunk.
    if (below <= 216 || below >= 0x7FFFFFFF) return false;
    o->vx = 0;
    o->vy = -384;
    o->state = W_FALLING;
    return true;
}

bool CaltropLyingWindow(const CObject* o) {
    return InWindow(o, -8, 328, -8, 248);
}

void CaltropDrops(CObject* o) {
    o->airState = 1;
    o->param1 += 1;
    // Moving before gravity lets the pop of -384 act in full on the first step, 1.5 pixels up; the
    // next step uses -352.
    MoveBy(o->nextY, o->vy);
    Accelerate(o->vy, kFallGravity);
}

void CaltropLands(CObject* o) {
    o->vx = 0;
    o->vy = 0;
    o->airState = 0;
    o->state = W_STUCK;
}

void FlyCaltrop(CObject* o, std::int32_t gravity) {
    // Gravity, then both moves, then the landing test, so support is judged at the new place.
    Accelerate(o->vy, gravity);
    MoveBy(o->nextX, o->vx);
    MoveBy(o->nextY, o->vy);
    // The landing probes are the support probes.
    if (CaltropSupported(o)) CaltropLands(o);
}

// ---- Wall knife --------------------------------------------------------------------------------

bool OffScreen(const CObject* o) {
    return o->screenX < -32 || o->screenX > 352 || o->screenY < -32 || o->screenY > 272;
}

bool OriginNearCamera(const CObject* o) {
    // The cast to signed makes an origin left of the camera a negative distance: 50 - 100 gives
    // -50.
    const std::int32_t dx = static_cast<std::int32_t>(o->originX - g_CameraX);
    const std::int32_t dy = static_cast<std::int32_t>(o->originY - g_CameraY);
    return dx >= -64 && dx <= 384 && dy >= -64 && dy <= 304;
}

bool FadeRunning() {
    return g_FadeInLevel != 0 || g_FadeOutLevel != 0;
}

// Pictures stand still during fades and outside play, except in ending mode 1.
bool Animating() {
    return (g_GameState == GAME_PLAY || g_EndingMode == 1) && !FadeRunning();
}

void DrawWeapon(const CObject* o, std::uint16_t flip) {
    // The record's position is the middle of the picture's bottom edge, hence 8 left and 16 up for
    // a 16 by 16 sprite.
    g_Graphics.effect.DrawSprite(TEX_UNITS, o->screenX - 8, o->screenY - 16, o->srcX, o->srcY, 16,
                                 16, flip);
}

}  // namespace

void UpdateKnife(CObject* o) {
    UpdateKnifeBody(o, false);
}

void UpdateEnemyKnife(CObject* o) {
    UpdateKnifeBody(o, true);
}

void UpdateWallKnife(CObject* o) {
    // Both tests are needed. A knife that fell out of view is not put back while its place on the
    // wall is near the camera, so it does not reappear before the player.
    if (OffScreen(o) && !OriginNearCamera(o)) {
        RespawnObject(o);
        return;
    }
    switch (o->state) {
        case W_INIT:
            o->layer = LAYER_SHOT;
            o->hitClass = HIT_FOOTHOLD;
            SetBox(o, 10, 12);
            // Worked out from the origin and not from x, so running this state again gives the
            // same place: an originX of 100 gives 116 * 256 = 29696.
            o->x = o->nextX = (static_cast<std::uint32_t>(o->originX) + 16) * 256;
            // W_STUCK has no case below, so a hanging knife keeps its place without a timer,
            // unlike a thrown one.
            o->state = W_STUCK;
            break;
        case W_FALLING:
            KnifeFalls(o);
            if (o->param0 > kFallFrames || !KnifeInWindow(o)) {
                // Only a result of 1 parks the knife in W_GONE; after any other the state is left
                // as it is.
                if (RespawnObject(o) == 1) o->state = W_GONE;
            }
            break;
        default:
            break;
    }
}

void UpdateStar(CObject* o) {
    switch (o->state) {
        case W_INIT:
            o->layer = LAYER_SHOT;
            o->airState = 1;
            SetBox(o, 10, 16);
            o->state = W_FLYING;
            TakeFacingOf(o, o->link);
            if (g_UnderWater != 0) {
                // A star's speed is not set here, only slowed by water, so whoever creates it must
                // give vx and vy before this first update.
                o->vx = UnderWaterSpeed(o->vx);
                o->vy = UnderWaterSpeed(o->vy);
            }
            break;
        case W_FLYING: {
            MoveBy(o->nextX, o->vx);
            MoveBy(o->nextY, o->vy);
            // A star thrown down starts above the top edge.
            const std::int32_t top = o->vy > 0 ? -128 : -8;
            if (!InWindow(o, -8, 328, top, 248)) FreeWeapon(o);
            break;
        }
        case W_STUCK:
            // For a star this state means knocked away: it falls straight down, since vx is no
            // longer applied, and goes on the 21st update.
            o->timer += 1;
            MoveBy(o->nextY, o->vy);
            Accelerate(o->vy, kFallGravity);
            if (o->timer > kStarDropFrames) FreeWeapon(o);
            break;
        default:
            break;
    }
}

void UpdateEnemyStar(CObject* o) {
    if (o->state == W_INIT) {
        o->layer = LAYER_SHOT;
        o->airState = 1;
        SetBox(o, 8, 12);
        o->hitClass = HIT_HARMFUL;
        o->state = W_FLYING;
        TakeFacingOf(o, o->link);
        return;
    }
    if (o->state != W_FLYING) return;
    MoveBy(o->nextX, o->vx);
    MoveBy(o->nextY, o->vy);
    // Frees the record directly, as an enemy star has no live count to give back.
    if (!InWindow(o, -48, 368, -32, 352)) FreeObject(o);
}

void UpdateCaltrop(CObject* o) {
    switch (o->state) {
        case W_INIT:
            o->layer = LAYER_SHOT;
            o->airState = 1;
            TakeFacingOf(o, o->link);
            SetBox(o, 8, 16);
            // Thrown forward at 768 and up at 384, or 480 and 240 under water.
            o->vx = static_cast<std::int16_t>(768 - 1536 * o->facing);
            o->vy = -384;
            if (g_UnderWater != 0) {
                o->vx = UnderWaterSpeed(o->vx);
                o->vy = UnderWaterSpeed(o->vy);
            }
            o->state = W_FLYING;
            break;
        case W_FLYING:
            FlyCaltrop(o, g_UnderWater != 0 ? kCaltropWaterGravity : kFallGravity);
            // Tested before the window, and it overrides a landing made in the same update, so the
            // pop is seen.
            if (SinksOnStage8(o)) return;
            if (!InWindow(o, -8, 328, -64, 304)) FreeWeapon(o);
            break;
        case W_STUCK:
            LieOnGround(o, true);
            if (SinksOnStage8(o)) return;
            // Tested before the timer is raised, so the blinking starts on the 62nd update on the
            // ground.
            if (o->timer > kCaltropLieFrames) o->state = W_BLINKING;
            o->timer += 1;
            if (!CaltropLyingWindow(o) && o->contact == nullptr) FreeWeapon(o);
            break;
        case W_BLINKING:
            LieOnGround(o, false);
            if (SinksOnStage8(o)) return;
            o->airState = 0;
            if (o->param0 > kCaltropBlinkFrames) {
                FreeWeapon(o);
                // Leaves at once so that the window test below cannot free the same record a
                // second time.
                return;
            }
            o->param0 += 1;
            if (!CaltropLyingWindow(o) && o->contact == nullptr) FreeWeapon(o);
            break;
        case W_FALLING:
            CaltropDrops(o);
            if (o->param1 > kCaltropDropFrames) {
                FreeWeapon(o);
                return;
            }
            if (!CaltropLyingWindow(o) && o->contact == nullptr) FreeWeapon(o);
            break;
        default:
            break;
    }
}

namespace {

// param2 holds the harmless updates still to come. The call in W_INIT uses up one of them, so with
// 2 the caltrop turns harmful on its third update.
void HarmlessDelay(CObject* o) {
    if (o->param2 == 0) {
        o->hitClass = HIT_HARMFUL;
    } else {
        o->param2 -= 1;
    }
}

}  // namespace

void UpdateEnemyCaltrop(CObject* o) {
    switch (o->state) {
        case W_INIT:
            o->layer = LAYER_SHOT;
            if (o->link == nullptr) o->link = FindObject(KIND_PLAYER);
            o->airState = 1;
            TakeFacingOf(o, o->link);
            SetBox(o, 4, 16);
            HarmlessDelay(o);
            o->state = W_FLYING;
            break;
        case W_FLYING:
            HarmlessDelay(o);
            // Each enemy caltrop brings its own gravity in param4; the cast lets that be negative.
            FlyCaltrop(o, static_cast<std::int16_t>(o->param4));
            // Landing arms the caltrop even when its harmless delay has not run out.
            if (o->state == W_STUCK) o->hitClass = HIT_HARMFUL;
            // Only the sides are tested in flight, so a high throw may leave the top of the screen
            // and come back.
            if (o->screenX < -8 || o->screenX > 328) FreeObject(o);
            break;
        case W_STUCK:
            LieOnGround(o, true);
            if (o->timer > kCaltropLieFrames) {
                o->state = W_BLINKING;
                // It can no longer hurt once it blinks, though it stays on the ground for a while.
                o->hitClass = HIT_NONE;
            }
            o->timer += 1;
            if (!CaltropLyingWindow(o)) FreeObject(o);
            break;
        case W_BLINKING:
            LieOnGround(o, false);
            o->airState = 0;
            if (o->param0 > kCaltropBlinkFrames) {
                FreeObject(o);
                return;
            }
            o->param0 += 1;
            if (!CaltropLyingWindow(o)) FreeObject(o);
            break;
        case W_FALLING:
            CaltropDrops(o);
            if (o->param1 > kCaltropDropFrames) FreeObject(o);
            break;
        default:
            break;
    }
}

void DrawKnifeCommon(CObject* o, std::uint16_t row) {
    if (o->spriteReady == 0) {
        o->spriteWidth = o->spriteHeight = 16;
        o->srcX = 0;
        // Row 1 holds the enemies' pictures, 192 lower: 32 becomes 224.
        o->srcY = static_cast<std::uint16_t>(32 + kEnemyRowOffset * row);
        o->spriteReady = 1;
        return;
    }
    switch (o->state) {
        case W_FLYING:
        case W_STUCK:
            DrawWeapon(o, o->facing);
            break;
        case W_BLINKING:
            // Drawn for two counts and hidden for two: visible at 2 and 3, hidden at 4 and 5.
            if ((o->param2 & 2) != 0) DrawWeapon(o, o->facing);
            break;
        case W_FALLING: {
            // The knife tumbles as it falls.
            static constexpr std::uint16_t kFlips[] = {0, 1, 1, 2};
            o->srcX = 16;
            // Each flip lasts four falling updates; param0 at 9 gives index 2, which is flip 1.
            DrawWeapon(o, kFlips[(o->param0 % 16) / 4]);
            break;
        }
        default:
            break;
    }
}

void DrawStarCommon(CObject* o, std::uint16_t row) {
    o->spriteWidth = o->spriteHeight = 16;
    o->srcX = o->animCounter % 16 < 8 ? 16 : 0;
    o->srcY = static_cast<std::uint16_t>(48 + kEnemyRowOffset * row);
    DrawWeapon(o, o->facing);
    // A knocked-away star stops spinning and keeps its last picture.
    if (o->state != W_STUCK && Animating()) o->animCounter += 1;
}

void DrawCaltropCommon(CObject* o, std::uint16_t row) {
    if (o->spriteReady == 0) {
        o->spriteWidth = o->spriteHeight = 16;
        o->spriteReady = 1;
    }
    // Once it has lain on the ground, pose stays 1, and the picture chosen last in flight is kept
    // from then on.
    if (o->state == W_STUCK || o->state == W_BLINKING) o->pose = 1;
    if (o->pose == 0) {
        // Four pictures of ten counts each: a count of 25 gives step 2, so column 48 and, for the
        // player, row 32.
        const std::uint16_t step = (o->animCounter % 40) / 10;
        o->srcX = step < 2 ? 32 : 48;
        o->srcY = static_cast<std::uint16_t>((step % 2 == 0 ? 32 : 48) + kEnemyRowOffset * row);
    }
    if (Animating()) o->animCounter += 1;
    const bool blinking = o->state == W_BLINKING || o->state == W_FALLING;
    // The blink follows animCounter, so it freezes with the animation during a pause or a fade.
    if (blinking && (o->animCounter & 2) == 0) return;
    DrawWeapon(o, o->facing);
}

void DrawKnife(CObject* o) {
    DrawKnifeCommon(o, 0);
}
void DrawStar(CObject* o) {
    DrawStarCommon(o, 0);
}
void DrawCaltrop(CObject* o) {
    DrawCaltropCommon(o, 0);
}
void DrawWallKnife(CObject* o) {
    // Map-placed wall knives use the enemies' row, not the player's.
    DrawKnifeCommon(o, 1);
}
void DrawEnemyKnife(CObject* o) {
    DrawKnifeCommon(o, 1);
}
void DrawEnemyStar(CObject* o) {
    DrawStarCommon(o, 1);
}
void DrawEnemyCaltrop(CObject* o) {
    DrawCaltropCommon(o, 1);
}
