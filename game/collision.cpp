/*
 * Answers whether tiles and objects touch, and settles what happens when a weapon meets an enemy.
 * ResolveWeaponHit takes the first striking weapon that overlaps the enemy, picks a Strike
 * function by its kind, and that function chooses by guard between harm and deflection. Harm
 * spends the weapon: its live count drops and its record is freed, so nothing may use the pointer
 * afterwards. Deflection keeps the record and changes its state or motion.
 */
#include "game/collision.h"

#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"
#include "game/state.h"

namespace {

bool IsRisingSlope(std::uint16_t v) {
    return v == 192 || v == 196 || v == 200;
}
bool IsFallingSlope(std::uint16_t v) {
    return v == 193 || v == 197 || v == 201;
}
bool IsOneWayFloor(std::uint16_t v) {
    return v == 224 || v == 225 || v == 228 || v == 229 || v == 232 || v == 233;
}

std::uint32_t Distance(std::uint32_t a, std::uint32_t b) {
    return a > b ? a - b : b - a;
}

// Which pixel lies further is decided on the 24.8 values.
std::uint32_t PixelDistance(std::uint32_t a, std::uint32_t b) {
    // Each value is cut to whole pixels before subtracting, so 0x1FF and 0x200 are one pixel apart
    // although they differ by 1/256.
    return a > b ? (a >> 8) - (b >> 8) : (b >> 8) - (a >> 8);
}

bool OverlapX(std::uint32_t ax, std::uint32_t bx, const CObject* a, const CObject* b, bool cut16) {
    std::uint32_t d = PixelDistance(ax, bx);
    if (cut16) d &= 0xFFFF;
    // Touching is not overlapping: half widths of 8 and 6 meet at a distance of 13 but not at 14.
    return d < static_cast<std::uint32_t>(a->hitHalfWidth + b->hitHalfWidth);
}

// Only the lower record's height counts.
bool OverlapY(std::uint32_t ay, std::uint32_t by, const CObject* a, const CObject* b, bool cut16) {
    const bool aLower = ay > by;
    const CObject* lower = aLower ? a : b;
    std::uint32_t d = aLower ? (ay >> 8) - (by >> 8) : (by >> 8) - (ay >> 8);
    if (cut16) d &= 0xFFFF;
    // A record reaches upwards from its y. A lower one at 100 with height 24 touches another at 77
    // but not one at 76. At equal heights b counts as the lower.
    return d < lower->hitHeight;
}

// Leaves out the states that a deflection sets, 4 for a knife and 2 for a star, so those strike no
// more. Caltrops are accepted in every state, and their handler sorts them out.
bool IsStrikingWeapon(const CObject& o) {
    switch (o.kind) {
        case KIND_KNIFE:
            return o.state != 4;
        case KIND_STAR:
            return o.state == 1;
        case KIND_CALTROP:
            return true;
        default:
            return false;
    }
}

void LowerLiveCount(std::uint16_t kind) {
    std::uint16_t* count = kind == KIND_KNIFE  ? &g_KnifeCount
                           : kind == KIND_STAR ? &g_StarCount
                                               : &g_CaltropCount;
    // A count already at 0 stays there rather than wrapping and blocking every later throw.
    if (*count != 0) --*count;
}

// Damage of 1 gets the small sound and spark, anything else the big ones. The enemy's record is
// not released here, even when its hp is used up.
void Hurt(CObject* enemy, CObject* weapon, int damage) {
    enemy->hp = static_cast<std::int16_t>(enemy->hp - damage);
    const std::int32_t hitSound = damage == 1 ? SE_HIT1 : SE_HIT2;
    // Hp can drop below zero, 1 less 2 being -1, so the test is for more than 0.
    PlaySe(enemy, enemy->hp > 0 ? hitSound : SE_BEAT);
    // The spark takes a free record before the weapon's is released.
    SpawnObject(weapon->nextX >> 8, weapon->nextY >> 8,
                damage == 1 ? KIND_HIT_SPARK : KIND_BIG_HIT_SPARK);
    // Reads the kind while the record still belongs to the weapon.
    LowerLiveCount(weapon->kind);
    FreeObject(weapon);
}

void Bounce(CObject* enemy, CObject* weapon) {
    weapon->vx = static_cast<std::int16_t>(-weapon->vx);
    // The speed is already reversed here: a weapon at 512 meeting an enemy at -128 steps by -640,
    // two and a half pixels back.
    weapon->nextX += static_cast<std::uint32_t>(enemy->vx + weapon->vx);
    // Takes off the size of vy whatever its sign, so the step goes up or stays level.
    weapon->nextY -= static_cast<std::uint32_t>(weapon->vy < 0 ? -weapon->vy : weapon->vy);
    weapon->state = 1;
    weapon->facing ^= 1;
}

void BounceOnce(CObject* enemy, CObject* weapon) {
    // A weapon more than 20 pixels above the enemy's y has come down on top of it and hops
    // straight up at 1.5 pixels a step (384 / 256).
    if ((enemy->y >> 8) - 20 > (weapon->y >> 8)) {
        weapon->vx = 0;
        weapon->vy = -384;
        PlaySe(enemy, SE_GUARD2);
        weapon->state = 4;
    } else if (weapon->link2 != enemy) {
        Bounce(enemy, weapon);
        // Remembers the enemy, so that the same overlap on later calls does not turn the weapon
        // round again.
        weapon->link2 = enemy;
        PlaySe(enemy, SE_GUARD2);
    }
}

void PopUp(CObject* weapon) {
    weapon->vx = 0;
    weapon->vy = -384;
}

bool Lying(const CObject* w) {
    return w->state == 2 || w->state == 3;
}

void StrikeKnife(CObject* enemy, CObject* w, std::uint16_t guard) {
    switch (guard) {
        case GUARD_NONE:
            // In any other state the knife passes an unguarded enemy without effect.
            if (w->state == 1) Hurt(enemy, w, 2);
            break;
        case GUARD_FRONT:
            // Opposite facings mean the knife meets the enemy's front; equal ones mean it strikes
            // from behind and gets through.
            if (w->facing != enemy->facing) {
                PlaySe(enemy, SE_GUARD1);
                w->state = 4;
            } else {
                Hurt(enemy, w, 2);
            }
            break;
        case GUARD_ARMOR:
            PlaySe(nullptr, SE_GUARD2);
            w->state = 4;
            break;
        default:
            w->state = 4;
            PlaySe(enemy, SE_GUARD2);
            break;
    }
}

void StrikeStar(CObject* enemy, CObject* w, std::uint16_t guard) {
    switch (guard) {
        case GUARD_NONE:
            Hurt(enemy, w, 1);
            break;
        case GUARD_FRONT:
            // Only a level star is stopped at the front; one moving up or down gets past the
            // guard.
            if (w->facing != enemy->facing && w->vy == 0) {
                PlaySe(enemy, SE_GUARD1);
                w->state = 2;
            } else {
                Hurt(enemy, w, 1);
            }
            break;
        case GUARD_ARMOR:
            // Armor gives way to a rising star alone. A falling one hops up first, and both that
            // and a level one end in state 2.
            if (w->vy < 0) {
                Hurt(enemy, w, 1);
                break;
            }
            if (w->vy > 0) PopUp(w);
            PlaySe(enemy, SE_GUARD2);
            w->state = 2;
            break;
        default:
            if (w->vy != 0) PopUp(w);
            w->state = 2;
            PlaySe(enemy, SE_GUARD2);
            break;
    }
}

void StrikeCaltrop(CObject* enemy, CObject* w, std::uint16_t guard) {
    switch (guard) {
        case GUARD_NONE:
            // A caltrop in state 2 or 3 does double damage, here and against the other guards it
            // gets through.
            Hurt(enemy, w, Lying(w) ? 2 : 1);
            break;
        case GUARD_FRONT:
            if (Lying(w)) {
                Hurt(enemy, w, 2);
            } else if (w->facing == enemy->facing) {
                Hurt(enemy, w, 1);
            } else {
                PlaySe(enemy, SE_GUARD1);
                Bounce(enemy, w);
            }
            break;
        case GUARD_ARMOR:
            if (Lying(w)) {
                Hurt(enemy, w, 2);
            } else if (w->state == 1) {
                BounceOnce(enemy, w);
            }
            break;
        default:
            if (Lying(w)) {
                PopUp(w);
                // State 4 no longer counts as lying, so the next call does not pop it up again.
                w->state = 4;
                PlaySe(enemy, SE_GUARD2);
            } else if (w->state == 1) {
                BounceOnce(enemy, w);
            }
            break;
    }
}

}  // namespace

bool IsSolidTile(std::uint16_t x, std::uint16_t y) {
    return MapCellAt(MapCellIndex(x, y)) >= TILE_SOLID;
}

bool IsFloorTile(std::uint32_t x, std::uint32_t y) {
    const std::uint16_t v = static_cast<std::uint16_t>(GetMapTile(x, y));
    const std::uint32_t cx = x % TILE_SIZE;
    const std::uint32_t cy = y % TILE_SIZE;
    // The floor is the diagonal and all below it: at cx 0 only from row 31 down, at cx 31 from row
    // 0.
    if (IsRisingSlope(v)) return cx + cy >= 31;
    // The mirror image: at cx 10 the floor starts at row 10.
    if (IsFallingSlope(v)) return cy >= cx;
    return IsOneWayFloor(v);
}

bool HitTest(const CObject* a, const CObject* b) {
    return OverlapX(a->x, b->x, a, b, false) && OverlapY(a->y, b->y, a, b, false);
}

bool HitTestNext(const CObject* a, const CObject* b) {
    // Compares the positions the objects are about to take, with distances cut to 16 bits.
    return OverlapX(a->nextX, b->nextX, a, b, true) && OverlapY(a->nextY, b->nextY, a, b, true);
}

bool HitTestX(const CObject* a, const CObject* b) {
    return OverlapX(a->x, b->x, a, b, false);
}

bool HitTestRect(std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2,
                 std::uint16_t halfWidth, std::uint16_t halfHeight) {
    // Compares the values as given, without the 24.8 shift, so positions and half sizes must share
    // one unit.
    return (Distance(x1, x2) & 0xFFFF) < halfWidth && (Distance(y1, y2) & 0xFFFF) < halfHeight;
}

CObject* FindWeaponHit(const CObject* target) {
    // Pool order decides between several overlapping weapons, so one call settles one weapon at
    // most.
    for (CObject& object : g_Objects) {
        if (IsStrikingWeapon(object) && HitTest(target, &object)) return &object;
    }
    return nullptr;
}

void ResolveWeaponHit(CObject* enemy, std::uint16_t guard) {
    CObject* weapon = FindWeaponHit(enemy);
    // Larger guard values stop here, since the default cases of the Strike functions would treat
    // them as a full guard.
    if (weapon == nullptr || guard > GUARD_FULL) return;
    switch (weapon->kind) {
        case KIND_KNIFE:
            StrikeKnife(enemy, weapon, guard);
            break;
        case KIND_STAR:
            StrikeStar(enemy, weapon, guard);
            break;
        default:
            StrikeCaltrop(enemy, weapon, guard);
            break;
    }
}
