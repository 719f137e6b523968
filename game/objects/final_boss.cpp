/*
 * Runs the final boss as two state machines on one record: the first phase ends by replacing the
 * record's update and draw functions with those of the second. In both, the sleeping state repeats
 * its set-up until the boss is in view, and the fighting state counts timer up through three shots
 * to a closing move that puts timer back to 0. The params hold that schedule and g_BossHp passes
 * the health on. The second defeat records the clear time, empties the pool and leaves the rest to
 * UpdateSmoke.
 */
#include "game/objects/final_boss.h"

#include "framework/graphics.h"
#include "framework/random.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/bosses.h"
#include "game/objects/enemy_rules.h"
#include "game/objects/enemy_throws.h"
#include "game/objects/final_boss_parts.h"
#include "game/sound_ids.h"
#include "game/state.h"

using namespace final_boss;

namespace {

enum FinalBossState : std::uint16_t {
    FINAL_ASLEEP = 0,
    FINAL_FIGHTING = 1,
    FINAL_DEFEATED = 2,
};

// Phase 1.
constexpr std::int16_t kPhase1Hp = 15;
// Frames on timer, which goes back to 0 when the boss lands after its dash, so shots and dash
// repeat as one cycle.
constexpr std::uint16_t kPhase1Shots[] = {120, 180, 240};
constexpr std::uint16_t kDashFrame = 300;
constexpr std::uint16_t kDashSoundFrames = 75;
constexpr std::int16_t kDashStartSpeed = 64;
constexpr std::int16_t kDashAcceleration = 16;
constexpr std::int16_t kHopBackSpeed = 128;
constexpr std::int16_t kHopBackRise = -576;
constexpr std::int16_t kHopBackGravity = 16;
constexpr std::int32_t kDashLeftEdge = 24;
constexpr std::int32_t kDashRightEdge = 296;
constexpr std::int32_t kShotSideOffset = 12;
constexpr std::uint16_t kPhase1Smoke = 144;

// Phase 2.
constexpr std::int16_t kPhase2Hp = 50;
// The first cycle starts part way in: from 180 the first shot at 300 is 120 frames off, while
// later cycles start at 0 and wait 300.
constexpr std::uint16_t kPhase2StartCount = 180;
constexpr std::uint16_t kPhase2Shots[] = {300, 360, 420};
constexpr std::uint16_t kSweepFrame = 480;
constexpr std::uint16_t kCaltropEvery = 30;
constexpr std::int16_t kSweepSpeed = 448;
constexpr std::int32_t kHoverTop = 96;
constexpr std::int32_t kSweepLeftTurn = 64;
constexpr std::int32_t kSweepRightTurn = 256;

constexpr std::int32_t kPhase1ShotSpeeds[] = {640, 512};
constexpr std::int32_t kAimedShotSpeed = 512;
constexpr std::int16_t kDefeatRise = -1088;

// Minions come in just beyond the screen's edges, on the arena floor.
constexpr std::uint32_t kMinionRightEdge = 335;
constexpr std::uint32_t kMinionLeftEdge = 15;
constexpr std::uint32_t kMinionFloor = 208;
constexpr std::int16_t kMinionInSpeed = 256;
constexpr std::uint16_t kMinionKinds[] = {KIND_WALK_THROWER, KIND_SHIELD_PATROLLER,
                                          KIND_HOPPER_CHASER};

// The enemy caltrop's numbers as the sweep drops it.
constexpr std::uint16_t kCaltropHarmlessFrames = 30;
constexpr std::uint16_t kCaltropGravity = 32;
constexpr std::int16_t kCaltropRise = -128;

// The defeat smoke: the bosses' 32 x 32 frames stretched over the big body.
void DrawSmoke(const CObject* b) {
    // A cycle of 24 frames, 12 for each picture.
    const int srcX = b->timer % 24 < 12 ? 336 : 304;
    g_Graphics.effect.DrawSpriteScaled(TEX_UNITS, b->screenX - 32, b->screenY - 64, 64, 64, srcX,
                                       160, 32, 32, 0);
}

// ---- Phase 1 ----

void Phase1Asleep(CObject* b) {
    // All of this is set again in each sleeping frame, so the fight starts from full values
    // whenever the boss comes into view.
    b->link = FindObject(KIND_PLAYER);
    b->facing = 1;
    b->hp = kPhase1Hp;
    b->layer = LAYER_FINAL_BOSS;
    b->param1 = kPhase1Shots[0];
    b->param2 = kPhase1Shots[1];
    b->param3 = kPhase1Shots[2];
    b->param4 = kDashFrame;
    b->param5 = 0;
    if (!BossInView(b)) return;
    WakeBoss(b, 24, 48, BGM_BOSS);
    b->state = FINAL_FIGHTING;
}

void LevelShot(CObject* b) {
    const std::int32_t side = b->facing == 1 ? kShotSideOffset : -kShotSideOffset;
    CObject* star = SpawnObject(Px(b->x) + side, Px(b->y) - 8, KIND_ENEMY_STAR);
    if (star == nullptr) return;
    PlaySe(nullptr, SE_SHOT);
    star->link = b;
    // Either 640 or 512 in 24.8 units, that is 2.5 or 2 pixels a frame.
    const std::int32_t speed = kPhase1ShotSpeeds[g_Random.Next() % 2];
    star->vx = TowardFacing(b, static_cast<std::int16_t>(speed));
}

// Called in each frame from kDashFrame on. param5 tells the two parts apart: 0 while rushing
// forward, 1 while hopping back from the edge.
void Dash(CObject* b) {
    if (b->timer == kDashFrame) PlaySe(nullptr, SE_DASH);
    if (b->timer == kDashFrame + kDashSoundFrames) StopSound(SE_DASH);
    if (b->param5 == 0) {
        if (b->timer == kDashFrame) b->vx = TowardFacing(b, kDashStartSpeed);
        // Also runs in the starting frame, so the speed there is 64 + 16 = 80; Move has already
        // run and applies it from the next frame.
        b->vx = static_cast<std::int16_t>(b->vx + TowardFacing(b, kDashAcceleration));
        if (b->screenX < kDashLeftEdge || b->screenX > kDashRightEdge) {
            // A negated speed toward the facing moves the boss backwards, half a pixel a frame,
            // while it still looks at the edge. Gravity needs 36 frames to use up the rise of 576.
            b->vx = TowardFacing(b, static_cast<std::int16_t>(-kHopBackSpeed));
            b->vy = kHopBackRise;
            // A second step in this frame, after the one in Phase1Fighting, so the hop leaves the
            // floor at once.
            Move(b);
            b->airState = 1;
            b->param5 = 1;
            PlaySe(nullptr, SE_CLASH);
        }
        return;
    }
    b->vy = static_cast<std::int16_t>(b->vy + kHopBackGravity);
    if (!FeetInSolid(b)) return;
    // The fall can end some pixels deep in the rock, so the feet are lifted before the boss counts
    // as standing.
    LiftOutOfFloor(b);
    // Turned only on landing, so that the next cycle shoots and dashes back across the arena.
    b->facing ^= 1;
    b->vx = b->vy = 0;
    b->airState = 0;
    b->param5 = 0;
    b->timer = 0;
}

// Shared by both phases. timer restarts because the smoke that follows is counted on it.
void BeginDefeat(CObject* b) {
    // The last hit may leave hp below 0, and Phase1Fighting copies it to g_BossHp afterwards.
    b->hp = 0;
    b->vx = 0;
    b->vy = kDefeatRise;
    b->hitClass = HIT_NONE;
    b->timer = 0;
}

void Phase1Fighting(CObject* b) {
    b->timer += 1;
    Move(b);
    // timer rises by one a frame, so each equality holds for a single frame of the cycle. The dash
    // below needs >= because it goes on over many frames.
    if (b->timer == b->param1 || b->timer == b->param2 || b->timer == b->param3) LevelShot(b);
    if (b->timer >= b->param4) Dash(b);
    ResolveWeaponHit(b, GUARD_ARMOR);
    if (b->hp < 1) {
        PlaySe(nullptr, SE_SMOKE);
        BeginDefeat(b);
        b->state = FINAL_DEFEATED;
    }
    g_BossHp = b->hp;
}

void Phase1Defeated(CObject* b) {
    b->timer += 1;
    if (b->timer <= kPhase1Smoke) return;
    // The second phase reads state by its own machine, so it must go back to FINAL_ASLEEP together
    // with the swap. The direct call then does the new set-up in this same frame instead of
    // leaving the beaten values in place for one more.
    b->update = UpdateFinalBossPhase2;
    b->draw = DrawFinalBossPhase2;
    b->state = FINAL_ASLEEP;
    b->spriteReady = 0;
    UpdateFinalBossPhase2(b);
}

// ---- Phase 2 ----

// weaponSwitchTimer holds the rising flag in phase 2.
bool Rising(const CObject* b) {
    return b->weaponSwitchTimer != 0;
}

void Phase2Asleep(CObject* b) {
    b->link = FindObject(KIND_PLAYER);
    b->facing = 1;
    b->hp = kPhase2Hp;
    b->layer = LAYER_FINAL_BOSS;
    b->timer = kPhase2StartCount;
    b->param0 = 0;
    b->param1 = kPhase2Shots[0];
    b->param2 = kPhase2Shots[1];
    b->param3 = kPhase2Shots[2];
    b->param4 = kSweepFrame;
    b->param5 = 0;
    b->weaponSwitchTimer = 1;
    if (!BossInView(b)) return;
    b->hitHalfWidth = 24;
    b->hitHeight = 64;
    b->hitClass = HIT_HARMFUL;
    // The second phase reports half its hit points: 50 shows as 25.
    g_BossMaxHp = static_cast<std::int16_t>(b->hp / 2);
    g_BossHp = g_BossMaxHp;
    // BeginDefeat left vy at -1088; kept, it would throw the boss upward in the first Move after
    // the climb.
    b->vx = b->vy = 0;
    b->state = FINAL_FIGHTING;
}

// Climbs one pixel a frame, facing the middle of the screen, until screenY is 96 or less.
// Phase2Fighting returns right after it, so timer stands still and no shot or sweep can start
// meanwhile.
void Rise(CObject* b) {
    b->facing = b->screenX < kScreenCentre ? 0 : 1;
    if (b->screenY > kHoverTop) {
        b->nextY -= 256;
    } else {
        b->weaponSwitchTimer = 0;
    }
    ResolveWeaponHit(b, GUARD_FULL);
}

void AimedShot(CObject* b) {
    CObject* star = SpawnObject(Px(b->x), Px(b->y) + 4, KIND_ENEMY_STAR);
    if (star == nullptr) return;
    PlaySe(nullptr, SE_SHOT);
    star->link = b;
    // The star is already in the pool here; without a target it keeps the speeds it was spawned
    // with.
    if (b->link == nullptr) return;
    // The angle is taken from the boss's own position, not from the star 4 pixels below it.
    const std::uint8_t a = AimAngle(b, b->link);
    star->vx = AimedVx(a, kAimedShotSpeed);
    star->vy = AimedVy(a, kAimedShotSpeed);
}

void DropCaltrop(CObject* b) {
    CObject* caltrop = SpawnObject(Px(b->x), Px(b->y) + 4, KIND_ENEMY_CALTROP);
    if (caltrop == nullptr) return;
    PlaySe(nullptr, SE_BOMB);
    caltrop->param2 = kCaltropHarmlessFrames;
    caltrop->param4 = kCaltropGravity;
    caltrop->vy = kCaltropRise;
}

// Marked, so the common enemy rules free it instead of sending it home: under the held arena
// camera it would otherwise linger in the pool for good.
CObject* SpawnMinion(std::uint32_t x, std::uint16_t kind) {
    CObject* minion = SpawnObject(x, g_CameraY + kMinionFloor, kind);
    if (minion != nullptr) MarkMinion(minion);
    return minion;
}

// One random draw picks the kind for both minions. link2 is only a scratch holder: the right one
// is overwritten by the left, the only one that needs turning.
void SummonMinions(CObject* b) {
    const std::uint16_t kind = kMinionKinds[g_Random.Next() % 3];
    b->link2 = SpawnMinion(g_CameraX + kMinionRightEdge, kind);
    b->link2 = SpawnMinion(g_CameraX - kMinionLeftEdge, kind);
    if (CObject* left = b->link2) {
        // Its own set-up first, then it is turned to come in from the left.
        left->update(left);
        // update is read afresh for this call because the first may have replaced it, as the
        // hoppers' init functions do. Set-up such as HOPPER_INIT sets facing to 1, so the turn has
        // to come after it.
        left->update(left);
        left->facing = 0;
        left->vx = kMinionInSpeed;
    }
    // Nothing follows the minion from here on, and its record may be freed and used again.
    b->link2 = nullptr;
}

void Sweep(CObject* b) {
    if (b->timer == b->param4) b->vx = TowardFacing(b, kSweepSpeed);
    // 480 is a multiple of 30, so the first caltrop falls as the sweep starts. At 1.75 pixels a
    // frame the next ones lie about 52 pixels apart.
    if (b->timer % kCaltropEvery == 0) DropCaltrop(b);
    // The facing is part of the test because the boss stays beyond the turning point after it
    // turns; by position alone the next sweep would end in its first frame.
    const bool atLeft = b->facing == 1 && b->screenX < kSweepLeftTurn;
    const bool atRight = b->facing == 0 && b->screenX > kSweepRightTurn;
    if (!atLeft && !atRight) return;
    b->facing ^= 1;
    b->vx = b->vy = 0;
    b->airState = 0;
    b->param5 = 0;
    b->timer = 0;
    SummonMinions(b);
}

void ClearPoolForTheEnding(const CObject* b) {
    for (CObject& o : g_Objects) {
        // Spares the boss itself, which is still being updated, and the kinds numbered below
        // KIND_WALKER.
        if (&o != b && o.kind >= KIND_WALKER) FreeObject(&o);
    }
}

void FinalDefeat(CObject* b) {
    // Must come before the defeat sound, or it would cut that off too.
    StopAllSounds();
    PlaySe(nullptr, SE_MIGAWARI);
    // Taken at the final hit, so the smoke and the ending walk add nothing to the clear time.
    g_ClearTime = g_RunTime;
    g_EndingMode = 1;
    BeginDefeat(b);
    ClearPoolForTheEnding(b);
    b->state = FINAL_DEFEATED;
    g_BossHp = 0;
}

void Phase2Fighting(CObject* b) {
    if (Rising(b)) {
        Rise(b);
        return;
    }
    b->timer += 1;
    Move(b);
    if (b->timer == b->param1 || b->timer == b->param2 || b->timer == b->param3) AimedShot(b);
    if (b->timer >= b->param4) Sweep(b);
    ResolveWeaponHit(b, GUARD_ARMOR);
    if (b->hp < 1) {
        FinalDefeat(b);
        return;
    }
    // Integer halving: with one hit point left this gives 0 although the boss still fights. Only
    // hp decides the defeat.
    g_BossHp = static_cast<std::int16_t>(b->hp / 2);
}

}  // namespace

namespace final_boss {

std::uint16_t Px(std::uint32_t fixed) {
    return static_cast<std::uint16_t>(fixed >> 8);
}

std::int16_t TowardFacing(const CObject* b, std::int16_t speed) {
    // Facing 0 is right, where x grows; other values give the mirrored speed.
    return static_cast<std::int16_t>(b->facing == 0 ? speed : -speed);
}

bool FeetInSolid(const CObject* o) {
    // nextY is the edge under the feet, so the lowest pixel of the body is one row higher.
    return IsSolidTile(Px(o->nextX), static_cast<std::uint16_t>(Px(o->nextY) - 1));
}

// Tests no tiles; callers that can land check FeetInSolid afterwards.
void Move(CObject* o) {
    MoveBySpeed(o->nextY, o->vy);
    MoveBySpeed(o->nextX, o->vx);
}

void DrawFrame(const CObject* o, int srcX, int srcY, int width, int height, int flip) {
    g_Graphics.effect.DrawSprite(TEX_UNITS, o->screenX - width / 2, o->screenY - height, srcX, srcY,
                                 width, height, flip);
}

void PrepareSprite(CObject* o, std::uint16_t width, std::uint16_t height) {
    // Fills the size once. Code that switches to another figure clears spriteReady first, as the
    // end of the smoke does for its 32 x 32 figure.
    if (o->spriteReady != 0) return;
    o->spriteWidth = width;
    o->spriteHeight = height;
    o->spriteReady = 1;
}

}  // namespace final_boss

void InitFinalBoss(CObject* b) {
    b->update = UpdateFinalBoss;
}

void InitDrawFinalBoss(CObject* b) {
    b->draw = DrawFinalBoss;
}

void UpdateFinalBoss(CObject* b) {
    switch (b->state) {
        case FINAL_ASLEEP:
            Phase1Asleep(b);
            break;
        case FINAL_FIGHTING:
            Phase1Fighting(b);
            break;
        case FINAL_DEFEATED:
            Phase1Defeated(b);
            break;
        default:
            break;
    }
}

void UpdateFinalBossPhase2(CObject* b) {
    switch (b->state) {
        case FINAL_ASLEEP:
            Phase2Asleep(b);
            break;
        case FINAL_FIGHTING:
            Phase2Fighting(b);
            break;
        case FINAL_DEFEATED:
            // When the smoke is over this replaces update and draw, and state then counts by the
            // defeated figure's own states.
            UpdateSmoke(b);
            break;
        default:
            break;
    }
}

void DrawFinalBoss(CObject* b) {
    PrepareSprite(b, 64, 64);
    if (b->state == FINAL_DEFEATED) {
        DrawSmoke(b);
        return;
    }
    // The hop back holds the first picture; on the ground the two swap every 10 frames.
    const bool second = b->airState == 0 && b->animCounter % 20 >= 10;
    DrawFrame(b, second ? 64 : 0, 320, 64, 64, b->facing);
    if (EnemyAnimates()) b->animCounter += 1;
}

void DrawFinalBossPhase2(CObject* b) {
    PrepareSprite(b, 64, 64);
    if (b->state == FINAL_DEFEATED) {
        DrawSmoke(b);
        return;
    }
    const int left = b->screenX - 32;
    g_Graphics.effect.DrawSprite(TEX_UNITS, left, b->screenY - 64, 0, 384, 64, 32, b->facing);
    // The body is drawn as two halves of 64 x 32: the upper one stays fixed while the lower swaps
    // every 4 frames.
    const int lowerX = b->animCounter % 8 < 4 ? 64 : 0;
    g_Graphics.effect.DrawSprite(TEX_UNITS, left, b->screenY - 32, lowerX, 416, 64, 32, b->facing);
    if (EnemyAnimates()) b->animCounter += 1;
}
