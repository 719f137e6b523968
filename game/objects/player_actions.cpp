// The player's steps that act on other objects and on the game: timers, throwing, the weapon
// change, the door request, footholds, the contact scan, hits and the death fall.
#include "game/collision.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/player.h"
#include "game/overlays.h"
#include "game/scenes.h"
#include "game/sound_ids.h"
#include "game/stage.h"
#include "game/state.h"

namespace {

// Carries out what the player does to other records and to the game, and what they do to it.
// UpdatePlayer ticks the timers first; while the controls are free it then throws, tests the
// weapon change and handles the door request, and afterwards come the foothold bounce and the
// contact scan. The steps share the player's param3 (the weapon), param4 (the lock on the ground)
// and param5 (the delay before the next throw). Once deathTimer is set, UpdatePlayerDeathFall
// takes the place of all the other steps until the life is spent.
constexpr std::uint16_t kKnifeLock = 20;
constexpr std::uint16_t kKnifeDelay = 20;
constexpr std::uint16_t kShotDelay = 10;
constexpr std::int16_t kStarSpeed = 1152;
constexpr std::int16_t kCaltropThrowSpeed = 1024;
constexpr std::uint16_t kWeaponChangeFrames = 15;
constexpr std::uint16_t kStunFrames = 30;
// Longer than the stun, so at least 90 updates remain in which the player can move away before it
// can be hurt again.
constexpr std::uint16_t kInvincibleFrames = 120;
constexpr std::uint16_t kDeathFallFrames = 300;
constexpr std::int32_t kDeathFallLowest = 336;
constexpr std::uint16_t kFadeFrames = 30;

// Positions hold 256 steps to the pixel, and the shift drops the fraction: 2688 is pixel 10.
std::uint32_t Px(std::uint32_t fixed) {
    return fixed >> 8;
}

// Returns null when no record could be had, so callers touch the weapon and raise its count only
// after testing for that.
CObject* SpawnThrow(CObject* p, std::uint16_t kind) {
    CObject* weapon = SpawnObject(Px(p->x), Px(p->y) - 4, kind);
    if (weapon != nullptr) weapon->link = p;
    return weapon;
}

void ThrowKnife(CObject* p) {
    // The count is tested first, so at the limit no record is spawned at all.
    if (g_KnifeCount >= MAX_KNIVES || SpawnThrow(p, KIND_KNIFE) == nullptr) return;
    g_KnifeCount += 1;
    // On the ground Controls takes no input while param4 runs, which roots the player for the
    // knife. In the air the lock has no effect.
    p->param4 = kKnifeLock;
    p->param5 = kKnifeDelay;
    p->throwDir = 0;
    PlaySe(nullptr, SE_WEAPON);
}

void ThrowStar(CObject* p) {
    if (g_StarCount >= MAX_STARS) return;
    CObject* star = SpawnThrow(p, KIND_STAR);
    if (star == nullptr) return;
    g_StarCount += 1;
    // No lock, so the player can keep running while throwing stars.
    p->param4 = 0;
    p->param5 = kShotDelay;
    // Up wins over down, and down counts only in the air; on the ground it falls through to the
    // sideways throw.
    if (g_Input.up > 0) {
        star->vy = -kStarSpeed;
        p->throwDir = 1;
    } else if (g_Input.down > 0 && p->airState != 0) {
        // The downward star starts 16 pixels lower. Its origin is moved first and y and nextY are
        // rebuilt from it, so the three agree: origin 100 becomes 116, and both positions 29696.
        star->originY = static_cast<std::uint16_t>(star->originY + 16);
        star->nextY = star->y = static_cast<std::uint32_t>(star->originY) * 256;
        star->vy = kStarSpeed;
        p->throwDir = 2;
    } else {
        // Facing 0 gives 1152, to the right; facing 1 gives -1152.
        star->vx = static_cast<std::int16_t>(kStarSpeed * (1 - 2 * p->facing));
        p->throwDir = 0;
    }
    PlaySe(nullptr, SE_WEAPON);
}

void ThrowCaltrop(CObject* p) {
    if (g_CaltropCount >= MAX_CALTROPS) return;
    CObject* caltrop = SpawnThrow(p, KIND_CALTROP);
    if (caltrop == nullptr) return;
    g_CaltropCount += 1;
    p->param4 = 0;
    p->param5 = kShotDelay;
    caltrop->vx =
        static_cast<std::int16_t>(kCaltropThrowSpeed - 2 * kCaltropThrowSpeed * p->facing);
    p->throwDir = 0;
    PlaySe(nullptr, SE_WEAPON);
}

void TakePickup(CObject* p, CObject* pickup) {
    switch (pickup->kind) {
        case KIND_HEART:
            PlaySe(nullptr, SE_LIFE1);
            if (p->hp < g_PlayerMaxHp) p->hp += 1;
            break;
        case KIND_FULL_HEAL:
            PlaySe(nullptr, SE_LIFE2);
            p->hp = g_PlayerMaxHp;
            break;
        case KIND_HEART_CONTAINER:
            PlaySe(nullptr, SE_LIFE3);
            if (g_PlayerMaxHp < 5) g_PlayerMaxHp += 1;
            p->hp += 1;
            break;
        case KIND_EXTRA_LIFE:
            PlaySe(nullptr, SE_ONEUP);
            g_Lives += 1;
            break;
        default:
            break;
    }
    // The pickup is used up even when it had nothing to add, such as a heart at full health.
    FreeObject(pickup);
}

// True when the hit killed the player.
bool TakeHit(CObject* p) {
    // Without this, Platforms would set vy back to 0 on the next update and hold the player to the
    // platform.
    p->contact = nullptr;
    p->vy = static_cast<std::int16_t>(-g_KnockbackVy);
    // Thrown backwards: facing 0 gives -384 and facing 1 gives 384.
    p->vx = static_cast<std::int16_t>(g_KnockbackVx * (2 * p->facing - 1));
    // State 2 is in the air without a held jump, so a button still down cannot renew the rise.
    p->airState = 2;
    p->param0 = 0;
    p->hp -= 1;
    if (p->hp < 1) {
        p->vx = 0;
        StartPlayerDeath(p);
        return true;
    }
    PlaySe(nullptr, SE_DAMAGE);
    p->stunTimer = kStunFrames;
    p->invincibleTimer = kInvincibleFrames;
    return false;
}

}  // namespace

void TickPlayerTimers(CObject* p) {
    if (p->param4 > 0) p->param4 -= 1;
    if (p->param5 > 0) p->param5 -= 1;
    if (p->weaponSwitchTimer > 0) {
        p->weaponSwitchTimer -= 1;
        // The weapon changes when the timer runs out, not at the key press; Controls accepts no
        // input until then.
        if (p->weaponSwitchTimer == 0) {
            PlaySe(nullptr, SE_WNDCHANGE);
            // Caltrop must stay the highest weapon number, since the wrap back to the knife tests
            // for it.
            p->param3 = p->param3 >= WEAPON_CALTROP ? WEAPON_KNIFE : p->param3 + 1;
        }
    }
    if (p->stunTimer > 0) p->stunTimer -= 1;
    if (p->invincibleTimer > 0) p->invincibleTimer -= 1;
}

void ThrowWeapon(CObject* p) {
    // Only the value 1 throws, so holding the button does not repeat. With a delay of 10, the
    // tenth tick after a throw clears param5 before this test, and that update may throw again.
    if (g_Input.buttonB != 1 || p->param5 != 0) return;
    switch (p->param3) {
        case WEAPON_KNIFE:
            ThrowKnife(p);
            break;
        case WEAPON_STAR:
            ThrowStar(p);
            break;
        case WEAPON_CALTROP:
            ThrowCaltrop(p);
            break;
        default:
            break;
    }
}

void TestWeaponChange(CObject* p) {
    if (g_Input.buttonA != 0 || g_Input.buttonB != 0 || g_Input.down != 1 || p->airState != 0)
        return;
    p->weaponSwitchTimer = kWeaponChangeFrames;
    PlaySe(nullptr, SE_WPNCHANGE);
}

void UpdateDoorRequest(CObject* p) {
    // Any other value of up clears the request, a held key included, so it does not stay raised
    // while the key is down.
    if (g_Input.up == 1) {
        if (p->airState == 0) p->doorRequest = 1;
    } else {
        p->doorRequest = 0;
    }
}

void BounceOffFootholds(CObject* p) {
    if (p->vy <= 0) return;
    for (CObject& foothold : g_Objects) {
        if (foothold.hitClass != HIT_FOOTHOLD) continue;
        if (!HitTestRect(Px(p->x), Px(p->y), Px(foothold.x), Px(foothold.y) - 6, 24, 8)) continue;
        // With a jump speed of 1088 this is -1632, half as much again as a jump; Move then caps it
        // at -1536.
        p->vy = static_cast<std::int16_t>(-(g_JumpSpeed + g_JumpSpeed / 2));
        p->airState = 2;
        p->param0 = 0;
        foothold.state = 4;
        PlaySe(nullptr, SE_KUNAIJUMP);
        // The new rise is tested at once, and a ceiling in its way cancels it.
        PushOutOfCeiling(p);
        return;
    }
}

bool ScanContacts(CObject* p) {
    for (CObject& record : g_Objects) {
        if (record.state == 0 || &record == p) continue;
        if (record.kind >= KIND_BACKGROUND_ZONE1 && record.kind <= KIND_BACKGROUND_ZONE9) {
            if (HitTestNext(p, &record)) RequestBackground(record.timer);
        } else if (record.hitClass == HIT_PICKUP && HitTest(p, &record)) {
            TakePickup(p, &record);
        }
        if (record.hitClass == HIT_HARMFUL) {
            // The first hit ends the scan whether or not it kills, so two harmful records cannot
            // both take health in one update.
            if (p->invincibleTimer == 0 && HitTest(p, &record)) return TakeHit(p);
        } else if (record.hitClass == HIT_PUSH) {
            if (p->airState == 0 && HitTest(p, &record)) {
                // A push of 256 moves the player one pixel per update. Returning at the first zone
                // keeps overlapping zones from adding up.
                p->nextX += static_cast<std::uint32_t>(static_cast<std::int32_t>(record.vx));
                return false;
            }
        }
    }
    return false;
}

void UpdatePlayerDeathFall(CObject* p) {
    // StartPlayerDeath sets 300 and the first call lowers it to 299, so the sound plays once, on
    // the second call.
    if (p->deathTimer == kDeathFallFrames - 1) PlaySe(nullptr, SE_MISS);
    p->airState = 1;
    p->vy = static_cast<std::int16_t>(p->vy + 16);
    // Below this screen height the player stops moving, while the timer runs on.
    if (p->screenY < kDeathFallLowest) {
        p->nextX += static_cast<std::uint32_t>(static_cast<std::int32_t>(p->vx));
        p->nextY += static_cast<std::uint32_t>(static_cast<std::int32_t>(p->vy));
    }
    // Once the final boss has fallen the run is won: the fall holds on its last frame rather
    // than costing a life, and the all-clear follows as usual.
    const bool runWon = g_EndingMode == 1;
    if (!runWon || p->deathTimer > 1) p->deathTimer -= 1;
    if (p->deathTimer == 0) {
        g_Lives = static_cast<std::int16_t>(g_Lives - 1);
        StartFadeIn(kFadeFrames);
        // Lives count the spares: going from 1 to 0 restarts the stage, and going from 0 to -1
        // ends the game.
        if (g_Lives >= 0) {
            g_GameState = GAME_STAGE_START;
        } else {
            CountFinishedGame();
            g_Scene = SCENE_RESET;
        }
    }
    // UpdatePlayer returns before its own copy of these two while the player is dying, so the fall
    // has to store them.
    g_PlayerHp = p->hp;
    g_Weapon = p->param3;
}
