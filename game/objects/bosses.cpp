/*
 * Runs each boss through one state machine shared by three fight patterns. An entry callback
 * copies the kind's numbers into the record and replaces itself with a body, which starts in state
 * 0, asleep. Once in view the boss fights: the timer counts frames, the pattern compares it with
 * the stored numbers to throw or jump, and touching down restarts it. When its hit points run out
 * the boss hangs still for a while, then leaps out of view and frees its record.
 */
#include "game/objects/bosses.h"

#include "framework/graphics.h"
#include "framework/random.h"
#include "game/collision.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemy_throws.h"
#include "game/sound_ids.h"
#include "game/state.h"

namespace {

enum BossState : std::uint16_t {
    BOSS_ASLEEP = 0,
    BOSS_FIGHTING = 1,
    BOSS_DEFEATED = 2,
    BOSS_FALLING_AWAY = 3,
};

enum class Pattern { kTimed, kRandomJumper, kSummoner };

struct BossNumbers {
    std::int16_t hp;
    std::uint16_t forwardThrow;  // param1
    std::uint16_t jump;          // param2
    std::uint16_t aimedThrow;    // param3
    std::uint16_t jumpSpeed;     // param4
    std::uint16_t airSpeed;      // param5
    ObjectCallback body;
};

// Gravity is added to vy on each airborne frame; the summoner's smaller value turns its jump into
// a long float.
constexpr std::int16_t kGravity = 36;
constexpr std::int16_t kSummonerGravity = 6;
constexpr std::int32_t kThrowSpeed = 640;
constexpr std::int32_t kSummonerThrowSpeed = 384;
constexpr std::int16_t kDefeatRise = -1088;
constexpr std::uint16_t kDefeatFrames = 72;
constexpr std::int16_t kFallAwayGravity = 32;
constexpr std::uint16_t kRandomJumpLead = 30;  // frames between a jump and its aimed throw
constexpr std::uint32_t kSummonPeriod = 750;
constexpr std::uint32_t kSummonRightEdge = 335;
constexpr std::uint32_t kSummonLeftEdge = 15;
constexpr std::uint32_t kSummonTop = 64;
constexpr std::uint32_t kSummonSpread = 144;
constexpr std::int32_t kWallProbe = 12;
constexpr std::uint16_t kHalfWidth = 12;
constexpr std::uint16_t kHeight = 24;

std::uint16_t Px(std::uint32_t fixed) {
    return static_cast<std::uint16_t>(fixed >> 8);
}

void MoveBy(std::uint32_t& position, std::int32_t speed) {
    position += static_cast<std::uint32_t>(speed);
}

bool InView(std::int32_t x, std::int32_t y) {
    return x >= -32 && x <= 352 && y >= -32 && y <= 272;
}

void InitBoss(CObject* b, const BossNumbers& n) {
    b->hp = n.hp;
    b->param1 = n.forwardThrow;
    b->param2 = n.jump;
    b->param3 = n.aimedThrow;
    b->param4 = n.jumpSpeed;
    b->param5 = n.airSpeed;
    b->update = n.body;
}

// Airborne, the boss drifts toward its facing side; backed against a wall it stays out of the
// wall, so the floor test never lifts it out of reach onto the wall's top.
void DriftInAir(CObject* b) {
    if (b->airState == 0 || b->param5 == 0) return;
    const bool right = b->facing == 0;
    const std::uint32_t to = b->nextX + static_cast<std::uint32_t>(right ? b->param5 : -b->param5);
    const std::int32_t probe = right ? kWallProbe : -kWallProbe;
    // The probe looks 12 px ahead, which is the half width of the hit box, and 8 px above the
    // feet, so the floor underneath does not count as a wall.
    if (IsSolidTile(static_cast<std::uint16_t>(Px(to) + probe),
                    static_cast<std::uint16_t>(Px(b->nextY) - 8)))
        return;
    b->nextX = to;
}

// A boss that can jump keeps its facing while airborne, because DriftInAir takes its direction
// from it.
void FacePlayerOnGround(CObject* b) {
    if (b->link != nullptr && (b->airState == 0 || b->param4 == 0))
        b->facing = FacingToward(b, b->link);
}

void ThrowForward(CObject* b) {
    CObject* star = ThrowShot(b, KIND_ENEMY_STAR, THROW_POSE_FRAMES);
    if (star != nullptr)
        star->vx = static_cast<std::int16_t>(b->facing == 0 ? kThrowSpeed : -kThrowSpeed);
}

void ThrowAimed(CObject* b, std::int32_t speed) {
    if (b->link == nullptr) return;
    CObject* star = ThrowShot(b, KIND_ENEMY_STAR, THROW_POSE_FRAMES);
    if (star == nullptr) return;
    const std::uint8_t a = AimAngle(b, b->link);
    star->vx = AimedVx(a, speed);
    star->vy = AimedVy(a, speed);
}

void Jump(CObject* b) {
    b->vy = static_cast<std::int16_t>(-static_cast<std::int32_t>(b->param4));
    b->airState = 1;
}

// Each number matches on one frame of the cycle. Stage 1 throws at 90, jumps at 120 and aims at
// 150, when 30 steps of 36 have brought vy from -1088 to -8, near the top of the arc. Landing sets
// the timer back to 0.
void TimedPattern(CObject* b) {
    if (b->timer == b->param1) ThrowForward(b);
    if (b->timer == b->param3) ThrowAimed(b, kThrowSpeed);
    if (b->timer == b->param2) Jump(b);
}

// With param1 at 75, the chances to jump come at 30 and 45. Either way a jump sets the timer to
// 45, so the aimed throw follows 30 frames later if the boss is still airborne. If neither chance
// hits, 75 arrives on the ground and brings the forward throw.
void RandomJumperPattern(CObject* b) {
    if (b->timer == b->param1) {
        if (b->airState != 0) {
            ThrowAimed(b, kThrowSpeed);
        } else {
            ThrowForward(b);
            b->timer = 0;  // the cycle goes on whether or not the star found a record
        }
    } else if (b->airState == 0 && b->timer > b->param1) {
        b->timer = 0;  // a count that ran past its throw frame would never throw again
    }
    const std::uint16_t late = static_cast<std::uint16_t>(b->param1 - kRandomJumpLead);
    if (b->airState == 0 && (b->timer == late || b->timer == kRandomJumpLead)) {
        if (g_Random.Next() % 3 == 1) {
            Jump(b);
            b->timer = late;
        }
    }
}

void SummonDiver(CObject* b) {
    const bool playerLeft = b->link != nullptr && b->link->x < b->x;
    // The diver appears on the far side of the boss from the player, 15 px outside a 320 px wide
    // view.
    const std::uint32_t x = playerLeft ? g_CameraX + kSummonRightEdge : g_CameraX - kSummonLeftEdge;
    const std::uint32_t y = g_CameraY + kSummonTop + g_Random.Next() % kSummonSpread;
    CObject* diver = SpawnObject(x, y, KIND_DIVER);
    b->link2 = diver;
    if (diver != nullptr) diver->link2 = b;
}

void SummonerPattern(CObject* b) {
    // doorRequest serves here as a second frame counter that landings do not reset, so divers are
    // called on frames 10, 760 and 1510 of the fight.
    if (b->doorRequest % kSummonPeriod == b->param2) SummonDiver(b);
    if (b->timer == b->param3) ThrowAimed(b, kSummonerThrowSpeed);
    if (b->timer == b->param2) Jump(b);
}

void Land(CObject* b) {
    if (!IsSolidTile(Px(b->nextX), static_cast<std::uint16_t>(Px(b->nextY) - 1))) return;
    LiftOutOfFloor(b);
    b->vy = 0;
    // Only the change from air to ground restarts the cycle. Without it the timer would run past
    // its numbers and a timed boss would stop attacking until the counter wrapped.
    if (b->airState != 0) {
        b->airState = 0;
        b->timer = 0;
    }
}

void Defeat(CObject* b) {
    PlaySe(nullptr, SE_SMOKE);
    b->hp = 0;
    b->vx = 0;
    // The speed is only stored here: Defeated moves nothing, so the leap begins when FallAway
    // applies it.
    b->vy = kDefeatRise;
    b->hitClass = HIT_NONE;
    b->timer = 0;
    b->state = BOSS_DEFEATED;
}

// The order matters: the move uses the previous frame's vy, then the pattern may start a jump, and
// gravity acts on it at once, so a jump of -1088 first moves by -1052. Hit points are published
// last, after Defeat has set them to 0.
void Fight(CObject* b, Pattern pattern) {
    b->timer += 1;
    if (b->param0 > 0) b->param0 -= 1;
    if (pattern == Pattern::kSummoner) b->doorRequest += 1;
    MoveBy(b->nextY, b->vy);
    DriftInAir(b);
    FacePlayerOnGround(b);
    switch (pattern) {
        case Pattern::kTimed:
            TimedPattern(b);
            break;
        case Pattern::kRandomJumper:
            RandomJumperPattern(b);
            break;
        case Pattern::kSummoner:
            SummonerPattern(b);
            break;
    }
    if (b->airState != 0) {
        const std::int16_t gravity = pattern == Pattern::kSummoner ? kSummonerGravity : kGravity;
        b->vy = static_cast<std::int16_t>(b->vy + gravity);
    }
    Land(b);
    ResolveWeaponHit(b, GUARD_NONE);
    if (b->hp < 1) Defeat(b);
    g_BossHp = b->hp;
}

void Defeated(CObject* b) {
    b->timer += 1;
    if (b->timer > kDefeatFrames) {
        PlaySe(nullptr, SE_MIGAWARI);
        b->state = BOSS_FALLING_AWAY;
    }
}

void FallAway(CObject* b) {
    g_BossHp = -1;
    MoveBy(b->nextY, b->vy);
    b->vy = static_cast<std::int16_t>(b->vy + kFallAwayGravity);
    // Leaving over the top counts too, so a boss beaten high up can vanish while still rising: the
    // leap climbs 19040/256, about 74 px.
    if (!InView(b->screenX, b->screenY)) FreeObject(b);
}

void UpdateBossBody(CObject* b, Pattern pattern) {
    switch (b->state) {
        case BOSS_ASLEEP:
            UpdateBossAsleep(b);
            break;
        case BOSS_FIGHTING:
            Fight(b, pattern);
            break;
        case BOSS_DEFEATED:
            Defeated(b);
            break;
        case BOSS_FALLING_AWAY:
            FallAway(b);
            break;
        default:
            break;
    }
}

void DrawBossFrame(const CObject* b, int srcX, int srcY, int flip) {
    g_Graphics.effect.DrawSprite(TEX_UNITS, b->screenX - 16, b->screenY - 32, srcX, srcY, 32, 32,
                                 flip);
}

std::uint16_t FightingPicture(const CObject* b) {
    const bool throwing = b->param0 > 0;
    if (b->airState != 0) return throwing ? 256 : 128;
    return throwing ? 224 : 32;
}

}  // namespace

bool BossInView(const CObject* b) {
    if (!InView(b->screenX, b->screenY)) return false;
    const auto fromCamera = [](std::uint32_t fixed, std::uint32_t camera) {
        return static_cast<std::int32_t>((fixed >> 8) - camera);
    };
    // A record that was not drawn yet holds screen position 0,0, which passes the first test, so
    // its present place is checked as well.
    return InView(fromCamera(b->x, g_CameraX), fromCamera(b->y, g_CameraY));
}

void WakeBoss(CObject* b, std::uint16_t halfWidth, std::uint16_t height, std::uint32_t music) {
    b->hitHalfWidth = halfWidth;
    b->hitHeight = height;
    b->hitClass = HIT_HARMFUL;
    g_BossMaxHp = b->hp;
    g_BossHp = g_BossMaxHp;
    // Unlike Land, this tests the pixel at the bottom edge itself, so a boss resting exactly on a
    // floor counts as grounded.
    if (IsSolidTile(Px(b->nextX), Px(b->nextY))) {
        LiftOutOfFloor(b);
        b->vy = 0;
        b->airState = 0;
    } else {
        b->airState = 1;
    }
    // Stopping comes first, or it would silence the new music as well.
    StopAllSounds();
    PlayBgm(music);
}

bool UpdateBossAsleep(CObject* b) {
    if (b->link == nullptr) b->link = FindObject(KIND_PLAYER);
    b->facing = 1;
    b->layer = LAYER_ENEMY;
    if (!BossInView(b)) return false;
    WakeBoss(b, kHalfWidth, kHeight, BGM_SEMIBOSS);
    b->state = BOSS_FIGHTING;
    return true;
}

void InitBossStage1(CObject* b) {
    InitBoss(b, {15, 90, 120, 150, 1088, 0, UpdateBoss});
}
void InitBossStage2(CObject* b) {
    InitBoss(b, {25, 75, 105, 135, 1088, 0, UpdateBoss});
}
// The only timed boss with an air speed: 256 carries it one pixel per airborne frame.
void InitBossStage4(CObject* b) {
    InitBoss(b, {25, 30, 105, 135, 1536, 256, UpdateBoss});
}
void InitJumpingBoss(CObject* b) {
    InitBoss(b, {25, 75, 0, 0, 1088, 0, UpdateJumpingBoss});
}
void InitBossStage7(CObject* b) {
    InitBoss(b, {25, 30, 60, 90, 1088, 0, UpdateBoss});
}
void InitBossStage10(CObject* b) {
    InitBoss(b, {25, 15, 45, 75, 1088, 0, UpdateBoss});
}
// The summoner's pattern does not read the forward throw number, here 0. Its aimed throw comes 70
// frames after the jump, with vy at -608 + 70 x 6 = -188, still rising.
void InitSummonerBoss(CObject* b) {
    InitBoss(b, {25, 0, 10, 80, 608, 128, UpdateSummonerBoss});
}

void UpdateBoss(CObject* b) {
    UpdateBossBody(b, Pattern::kTimed);
}
void UpdateJumpingBoss(CObject* b) {
    UpdateBossBody(b, Pattern::kRandomJumper);
}
void UpdateSummonerBoss(CObject* b) {
    UpdateBossBody(b, Pattern::kSummoner);
}

// The draw entries only switch the callback, so the first picture appears on the following draw.
void InitDrawBossStage1(CObject* b) {
    b->draw = DrawBoss;
}
void InitDrawBossStage2(CObject* b) {
    b->draw = DrawBoss;
}
void InitDrawBossStage4(CObject* b) {
    b->draw = DrawBoss;
}
void InitDrawJumpingBoss(CObject* b) {
    b->draw = DrawBoss;
}
void InitDrawBossStage7(CObject* b) {
    b->draw = DrawBoss;
}
void InitDrawBossStage10(CObject* b) {
    b->draw = DrawBoss;
}
void InitDrawSummonerBoss(CObject* b) {
    b->draw = DrawBoss;
}

void DrawBoss(CObject* b) {
    if (b->spriteReady == 0) {
        b->spriteWidth = b->spriteHeight = 32;
        b->srcX = 32;
        b->srcY = 128;
        b->spriteReady = 1;
    } else if (b->state == BOSS_FALLING_AWAY) {
        b->srcX = 288;
    }
    switch (b->state) {
        case BOSS_ASLEEP:
        case BOSS_FIGHTING:
            b->srcX = FightingPicture(b);
            DrawBossFrame(b, b->srcX, b->srcY, b->facing);
            break;
        case BOSS_DEFEATED:
            // Two pictures swap every 12 frames, driven by the timer that Defeat restarted.
            DrawBossFrame(b, b->timer % 24 < 12 ? 336 : 304, 160, 0);
            break;
        case BOSS_FALLING_AWAY:
            DrawBossFrame(b, 288, 128, 0);
            break;
        default:
            break;
    }
}
