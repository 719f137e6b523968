// The player's update: the order of its steps, running, jumping, swimming, gravity and the
// collision against the tile map, riding platforms, the death line and the screen clamp.
#include "game/collision.h"
#include "game/input.h"
#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/effects.h"
#include "game/objects/player.h"
#include "game/sound_ids.h"
#include "game/state.h"

namespace {

// Moves the player by one step per update and keeps it out of solid tiles and inside the view.
// nextX and nextY are the working position that each step adjusts, while x and y still hold the
// starting point and tell which way it moved. GroundTest settles footing and gravity, Controls
// sets the speeds, Platforms carries a rider, Move adds the speeds, and TileCollision and
// DeathLineAndClamp correct the result, so their order matters. airState is 0 on the ground, 1 in
// a jump whose button is held and 2 otherwise in the air. InitPlayer must run first, as it sets
// the shared speeds.
constexpr std::uint16_t kRunSpeed = 544;
constexpr std::uint16_t kJumpSpeed = 1088;
constexpr std::uint16_t kKnockbackVx = 384;
constexpr std::uint16_t kKnockbackVy = 816;
constexpr std::int16_t kGravity = 56;
constexpr std::int16_t kWaterGravity = 24;
constexpr std::int16_t kSpeedCap = 1536;
// Limits the distance moved in one update, 4 pixels, but not vy itself.
constexpr std::int16_t kRiseCap = 1024;
constexpr std::int16_t kSinkCap = 512;
constexpr std::int16_t kSwimStroke = -448;
constexpr std::int16_t kSwimTopSpeed = 408;
constexpr int kJumpHoldFrames = 8;
constexpr int kStepDownPixels = 22;
constexpr std::uint32_t kDeathLine = 272;
constexpr std::uint32_t kDeathLineStage8 = 220;
constexpr std::uint32_t kPixel = 256;

std::uint32_t Px(std::uint32_t fixed) {
    return fixed >> 8;
}

// A negative speed becomes a large unsigned number and the sum wraps to the right place: 512 plus
// -256 gives 256.
std::uint32_t AddSpeed(std::uint32_t position, std::int32_t speed) {
    return position + static_cast<std::uint32_t>(speed);
}

bool Solid(std::uint32_t x, std::uint32_t y) {
    return IsSolidTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

// Seven points across the feet at the working x.
bool FloorRow(const CObject* p, std::uint32_t row) {
    static constexpr std::int32_t kOffsets[] = {-9, -6, -3, 0, 2, 5, 8};
    const std::uint32_t x = Px(p->nextX);
    // Neighbouring points are at most 3 pixels apart, so a floor edge is noticed soon after the
    // feet reach it.
    for (std::int32_t offset : kOffsets) {
        if (IsFloorTile(x + static_cast<std::uint32_t>(offset), row)) return true;
    }
    return false;
}

// The points are 8, 16 and 24 pixels above the feet. The feet row itself is left out, or the
// ground would count as a wall.
bool SolidLeftSide(std::uint32_t x, std::uint32_t y) {
    return Solid(x - 16, y - 24) || Solid(x - 16, y - 16) || Solid(x - 16, y - 8);
}
bool SolidRightSide(std::uint32_t x, std::uint32_t y) {
    return Solid(x + 15, y - 24) || Solid(x + 15, y - 16) || Solid(x + 15, y - 8);
}

// The three points of the solid-floor test across the feet at the working x.
bool SolidFeetRow(const CObject* p, std::uint32_t row) {
    // These points lie 5 pixels inside those of the side tests, so a wall the player brushes
    // against is not taken for ground.
    const std::uint32_t x = Px(p->nextX);
    return Solid(x, row) || Solid(x - 11, row) || Solid(x + 10, row);
}

void Stand(CObject* p) {
    p->vy = 0;
    p->param0 = 0;
    p->airState = 0;
}

void GroundTest(CObject* p, bool wasOnGround) {
    const std::uint32_t px = Px(p->x);
    const std::uint32_t py = Px(p->y);
    if (Solid(px, py - 1) && Solid(px - 16, py - 1) && Solid(px + 15, py - 1)) {
        Stand(p);
        return;
    }
    if (FloorRow(p, Px(p->nextY))) {
        Stand(p);
        // Marks footing on floor tiles, which also makes TileCollision skip its test for solid
        // tiles under the feet.
        p->onGround = 1;
        return;
    }
    // A rider gets neither gravity nor a step down; Platforms sets its height.
    if (p->contact != nullptr) return;
    // Follows a floor that drops away by a few pixels. The floor found 8 pixels down bounds the
    // loop to 8 steps, and solid ground may end it sooner.
    if (p->airState == 0 && FloorRow(p, Px(p->nextY) + 8)) {
        while (!FloorRow(p, Px(p->nextY)) && !SolidFeetRow(p, Px(p->nextY))) {
            p->nextY += kPixel;
            p->vy = 0;
            p->airState = 0;
            p->onGround = 1;
        }
    }
    // For a player who was on the floor in the last update and has not jumped. The three points 2
    // pixels down must be free of solid tiles, then the feet go down by up to 22 pixels until
    // floor or solid lies under them.
    if (p->onGround == 0 && wasOnGround && p->airState == 0) {
        if (!Solid(px, py + 2) && !Solid(px - 16, py + 2) && !Solid(px + 15, py + 2)) {
            for (int i = 0; i < kStepDownPixels; ++i) {
                // Solid ground ends the step too, or the feet would sink into it.
                if (FloorRow(p, Px(p->nextY)) || SolidFeetRow(p, Px(p->nextY))) break;
                p->nextY += kPixel;
                p->vy = 0;
                p->airState = 0;
                p->onGround = 1;
            }
        }
        return;
    }
    // A player standing on solid tiles gets here too. From a whole pixel the fall adds 56, 112 and
    // 168, together 336, and past 256 the feet are a pixel deep, so TileCollision lifts them and
    // clears vy.
    p->vy = static_cast<std::int16_t>(p->vy + (g_UnderWater != 0 ? kWaterGravity : kGravity));
}

void JumpOnLand(CObject* p) {
    if (g_Input.buttonA <= 0) {
        if (p->airState == 1) p->airState = 2;
    } else if (p->airState == 0) {
        if (g_Input.buttonA == 1) {
            // Platforms runs later in the same update and would cancel the jump if the contact
            // were kept.
            p->contact = nullptr;
            p->vy = -static_cast<std::int16_t>(kJumpSpeed);
            p->airState = 1;
            p->param0 = 0;
            PlaySe(nullptr, SE_JUMP);
        }
    } else if (p->airState == 1) {
        // Holding the button renews the full speed and so overrides gravity. param0 goes from 1 to
        // 9 before it exceeds 8, so the rise is held for nine updates after the press.
        p->vy = static_cast<std::int16_t>(-g_JumpSpeed);
        p->param0 += 1;
        if (p->param0 > kJumpHoldFrames) p->airState = 2;
    }
}

void SwimStroke(CObject* p) {
    if (g_Input.buttonA <= 0) {
        // Letting go ends the hold for good: state 2 never leads back to 1 without landing, so
        // tapping cannot extend a jump.
        if (p->airState == 1) p->airState = 2;
    } else if (g_Input.buttonA == 1) {
        PlaySe(nullptr, SE_SWIM);
        p->contact = nullptr;
        // A stroke works from any air state, so repeated presses keep the player up; there is no
        // hold as on land.
        p->vy = kSwimStroke;
        p->airState = 2;
        p->param0 = 0;
    }
}

void SteerOnLand(CObject* p) {
    if (g_Input.left > 0) {
        p->vx = static_cast<std::int16_t>(-g_RunSpeed);
        p->facing = 1;
    } else if (g_Input.right > 0) {
        p->vx = static_cast<std::int16_t>(g_RunSpeed);
        p->facing = 0;
    } else {
        p->vx = 0;
        // Tested only with neither left nor right held, so a change cannot begin while running.
        TestWeaponChange(p);
    }
}

void SteerInWater(CObject* p) {
    const std::int16_t walk = static_cast<std::int16_t>(g_RunSpeed / 2);
    if (g_Input.left > 0) {
        if (p->airState == 0) {
            p->vx = static_cast<std::int16_t>(-walk);
        } else if (p->vx > -kSwimTopSpeed) {
            // Speed builds by 8 per update, or 17 while still drifting the other way. From rest it
            // takes 51 updates to reach 408.
            p->vx = static_cast<std::int16_t>(p->vx - (p->vx > 0 ? 17 : 8));
        }
        p->facing = 1;
    } else if (g_Input.right > 0) {
        if (p->airState == 0) {
            p->vx = walk;
        } else if (p->vx < kSwimTopSpeed) {
            p->vx = static_cast<std::int16_t>(p->vx + (p->vx < 0 ? 17 : 8));
        }
        p->facing = 0;
    } else {
        // Drift below 8 is cut to 0, because steps of 8 would otherwise swing around it: 5, -3, 5.
        if (p->airState == 0 || (p->vx > -8 && p->vx < 8)) {
            p->vx = 0;
        } else {
            p->vx = static_cast<std::int16_t>(p->vx + (p->vx > 0 ? -8 : 8));
        }
        TestWeaponChange(p);
    }
}

void Controls(CObject* p) {
    const bool free =
        (p->param4 == 0 || p->airState != 0) && p->weaponSwitchTimer == 0 && p->stunTimer == 0;
    if (free) {
        if (g_UnderWater == 0) {
            JumpOnLand(p);
        } else {
            SwimStroke(p);
        }
        // Comes after the jump, so a star thrown in the same update already counts as thrown in
        // the air and can go down.
        ThrowWeapon(p);
        if (g_UnderWater == 0) {
            SteerOnLand(p);
        } else {
            SteerInWater(p);
        }
        UpdateDoorRequest(p);
        return;
    }
    if (p->stunTimer > 0) {
        // The stun renews the backward speed on every update until it runs out or the player
        // lands.
        p->vx = static_cast<std::int16_t>(g_KnockbackVx * (2 * p->facing - 1));
        if (p->airState == 0) p->stunTimer = 0;
    }
    // A throw lock or a weapon change stops a player on the ground; in the air the speed is kept.
    if (p->airState == 0) p->vx = 0;
}

// A pointer into the pool whose record is still in use.
bool IsLiveRecord(const CObject* object) {
    // The range is tested before the record is read, so a pointer from outside the pool is never
    // followed.
    if (object < g_Objects || object >= g_Objects + OBJECT_COUNT) return false;
    return object->kind != KIND_NONE;
}

// A platform's y is its bottom edge. One pixel less than the height is taken off: with nextY at
// pixel 200 and a height of 16 the feet are set at 185.
std::uint32_t PlatformTop(const CObject* platform) {
    return platform->nextY - (static_cast<std::uint32_t>(platform->hitHeight) - 1) * kPixel;
}

void Platforms(CObject* p) {
    if (p->contact != nullptr) {
        CObject* platform = p->contact;
        // A record freed under the player no longer describes a platform: step off it.
        if (!IsLiveRecord(platform)) {
            p->contact = nullptr;
            return;
        }
        p->vy = 0;
        p->airState = 0;
        p->nextX = AddSpeed(p->nextX, platform->vx);
        p->nextY = PlatformTop(platform);
        // The rider is still carried in this update; the contact is dropped for the next one when
        // it has moved off the side or the record has stopped being a platform.
        if (!HitTestX(p, platform) || platform->hitClass != HIT_PLATFORM) p->contact = nullptr;
        return;
    }
    for (CObject& record : g_Objects) {
        if (record.hitClass != HIT_PLATFORM || &record == p) continue;
        // Landing needs the feet above the platform's bottom edge and no upward speed, so a player
        // can jump up through it.
        if (!HitTest(p, &record) || p->nextY >= record.nextY || p->vy < 0) continue;
        p->vy = 0;
        p->airState = 0;
        p->nextX = AddSpeed(p->nextX, record.vx);
        p->nextY = AddSpeed(PlatformTop(&record), record.vy);
        // From the next update on, the branch above follows this record without searching the
        // pool.
        p->contact = &record;
        return;
    }
}

std::int16_t Clamp(std::int16_t v, std::int16_t limit) {
    return v < -limit ? static_cast<std::int16_t>(-limit) : v > limit ? limit : v;
}

void Move(CObject* p) {
    p->vx = Clamp(p->vx, kSpeedCap);
    p->vy = Clamp(p->vy, kSpeedCap);
    p->nextX = AddSpeed(p->nextX, p->vx);
    // After a bounce at -1536 the player rises by only 4 pixels per update, and keeps that pace
    // until gravity has taken off the extra 512.
    if (p->vy < -kRiseCap) {
        p->nextY -= kRiseCap;
    } else if (p->vy > kSinkCap && g_UnderWater == 1) {
        p->nextY += kSinkCap;
    } else {
        p->nextY = AddSpeed(p->nextY, p->vy);
    }
}

void TileCollision(CObject* p) {
    // Floor in the row above the feet means they have sunk in. They are raised a pixel at a time
    // until that row is clear.
    if (FloorRow(p, Px(p->nextY) - 1)) {
        while (FloorRow(p, Px(p->nextY) - 1)) p->nextY -= kPixel;
        p->vy = 0;
        p->airState = 0;
        p->onGround = 1;
    }
    // Only the side moved toward is tested, so the push always goes back against the movement.
    if (p->nextX < p->x) {
        while (SolidLeftSide(Px(p->nextX), Px(p->nextY))) {
            p->nextX += kPixel;
            p->vx = 0;
        }
    }
    if (p->nextX > p->x) {
        while (SolidRightSide(Px(p->nextX), Px(p->nextY))) {
            p->nextX -= kPixel;
            p->vx = 0;
        }
    }
    if (p->y < p->nextY && p->onGround == 0) {
        if (!SolidFeetRow(p, Px(p->nextY))) {
            // Walking off an edge starts a fall here, unless a platform holds the player.
            if (p->airState == 0 && p->contact == nullptr) p->airState = 2;
        } else {
            // Stops with solid ground in the feet row and none in the row above it, which is the
            // resting height on solid tiles.
            while (SolidFeetRow(p, Px(p->nextY) - 1)) {
                p->nextY -= kPixel;
                p->vy = 0;
                p->airState = 0;
                // Solid ground takes over from a platform that carries the player down into it.
                p->contact = nullptr;
            }
        }
    }
    if (p->vy < 0) PushOutOfCeiling(p);
}

bool FadeRunning() {
    return g_FadeOutLevel != 0 || g_FadeInLevel != 0;
}

// True when the player died here.
bool DeathLineAndClamp(CObject* p) {
    // Before the camera's first update there is no view to fall out of or to be held in.
    if (FadeRunning() || g_CameraX == CAMERA_UNSET) return false;
    // Above the top of the view the unsigned difference wraps: 90 minus 100 is 4294967286. The
    // upper bound in the test keeps that from counting as a fall.
    const std::uint32_t below = Px(p->y) - g_ViewY;
    const std::uint32_t line = g_Stage == 8 ? kDeathLineStage8 : kDeathLine;
    if (below > line && below < 0x7FFFFFFF) {
        p->nextY = p->y;
        p->vx = 0;
        p->hp = 0;
        StartPlayerDeath(p);
        return true;
    }
    const std::uint32_t w = p->spriteWidth / 2u;
    // Taken as signed, so a sprite edge left of the view comes out negative.
    const std::int32_t left = static_cast<std::int32_t>(Px(p->nextX) - w - g_CameraX);
    bool crushed = false;
    if (left >= 0) {
        const std::uint32_t edge = (g_CameraX + SCREEN_WIDTH - w) * kPixel;
        if (p->nextX > edge) {
            p->nextX = edge;
            if (p->vx > 0) p->vx = 0;
            // Held at the right edge with a solid tile on its left, the player has no room left
            // and is crushed, except while scrollDir is 1. The left edge mirrors this with -1.
            crushed = SolidLeftSide(Px(p->nextX), Px(p->nextY)) && p->scrollDir != 1;
        }
    } else {
        p->nextX = (w + g_CameraX) * kPixel;
        if (p->vx < 0) p->vx = 0;
        crushed = SolidRightSide(Px(p->nextX), Px(p->nextY)) && p->scrollDir != -1;
    }
    if (!crushed) return false;
    p->nextX = p->x;
    p->hp = 0;
    StartPlayerDeath(p);
    return true;
}

}  // namespace

void PushOutOfCeiling(CObject* p) {
    // Looks 26 pixels above the feet at the place the speeds would lead to. After the first push
    // vy is 0, so later passes test the height actually reached.
    auto headSolid = [p] {
        const std::uint32_t x = Px(AddSpeed(p->nextX, p->vx));
        const std::uint32_t y = Px(AddSpeed(p->nextY, p->vy)) - 26;
        return Solid(x, y) || Solid(x - 11, y) || Solid(x + 10, y);
    };
    while (headSolid()) {
        p->nextY += kPixel;
        p->vy = 0;
        // Ends a held jump, or the next update would drive the head into the ceiling again.
        p->airState = 2;
    }
}

void InitPlayer(CObject* p) {
    p->layer = LAYER_PLAYER;
    g_RunSpeed = kRunSpeed;
    g_JumpSpeed = kJumpSpeed;
    g_KnockbackVy = kKnockbackVy;
    g_KnockbackVx = kKnockbackVx;
    // Health starts at the maximum and the weapon at the star whenever the record is set up,
    // whatever was stored before.
    g_PlayerHp = g_PlayerMaxHp;
    p->hp = g_PlayerHp;
    p->hitHalfWidth = 14;
    p->hitHeight = 28;
    g_BossHp = -1;
    p->reloadBackground = 1;
    g_Weapon = WEAPON_STAR;
    p->param3 = WEAPON_STAR;
    if (g_EndingMode == 1) {
        // Inert and invisible, but still found as the player.
        p->update = UpdateNone;
        p->draw = DrawNone;
        return;
    }
    p->state = 1;
}

void StartPlayerDeath(CObject* p) {
    p->vy = -1024;
    // Has to equal kDeathFallFrames, because the fall times its sound from that number.
    p->deathTimer = 300;
}

void UpdatePlayer(CObject* p) {
    if (p->state == 0) {
        InitPlayer(p);
        return;
    }
    // An unknown state goes back to 0, so the next update sets the player up afresh.
    if (p->state != 1) {
        p->state = 0;
        return;
    }
    if (p->deathTimer > 0) {
        UpdatePlayerDeathFall(p);
        return;
    }
    // Saved before the flag is cleared, because the step down in GroundTest needs both the old and
    // the new footing.
    const bool wasOnGround = p->onGround != 0;
    p->onGround = 0;
    if (g_UnderWater != 0) EmitBubbles(p);
    GroundTest(p, wasOnGround);
    TickPlayerTimers(p);
    Controls(p);
    BounceOffFootholds(p);
    Platforms(p);
    // Before Move, so a knockback or a push takes effect in the same update.
    if (ScanContacts(p)) return;
    Move(p);
    TileCollision(p);
    if (DeathLineAndClamp(p)) return;
    g_PlayerHp = p->hp;
    g_Weapon = p->param3;
}
