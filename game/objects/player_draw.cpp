// The player's sprite: the pose from its state, the frame from the pose, the invincibility
// blink; and the walk to the fallen boss at the end of the game.
#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/player.h"
#include "game/state.h"

namespace {

// Turns the player's state into a sprite frame and draws it, and also steers the ending walk. In
// play, DrawPlayer has ChoosePose derive the pose from the timers, the air state and the speed,
// PoseFrame turns pose and animCounter into a place in the texture, and Draw puts it on screen. In
// the ending, UpdatePlayerEnding sets vx, and DrawPlayerEnding reads it for the facing and the
// frame. The first draw of either kind only sets up the sprite fields instead of choosing from the
// state.
enum PlayerPose : std::uint16_t {
    POSE_STAND = 0,
    POSE_RUN = 1,
    POSE_WEAPON_CHANGE = 2,
    POSE_AIR = 3,
    POSE_THROW_STAND = 4,
    POSE_THROW_RUN = 5,
    POSE_THROW_AIR = 6,
    POSE_DYING = 7,
};

constexpr std::uint16_t kFrameSize = 32;
// 544 is 2.125 pixels per update, the same as the normal run.
constexpr std::int16_t kWalkSpeed = 544;

struct Frame {
    std::uint16_t x, y;
};

bool FadeRunning() {
    return g_FadeInLevel != 0 || g_FadeOutLevel != 0;
}

// The width matters beyond drawing: DeathLineAndClamp takes half of it, 16, to keep the player
// inside the view.
void SetUpSprite(CObject* p) {
    p->spriteWidth = kFrameSize;
    p->spriteHeight = kFrameSize;
    p->srcX = 32;
    p->srcY = 0;
    p->spriteReady = 1;
}

// The pose, and whether it restarts the animation when it was not already the pose.
void ChoosePose(CObject* p) {
    // The order of the tests is the priority: dying hides everything else, a weapon change hides a
    // throw, and a throw hides running and falling for as long as param5 lasts.
    std::uint16_t pose;
    bool restarts = true;
    if (p->deathTimer > 0) {
        pose = POSE_DYING;
        restarts = false;
    } else if (p->weaponSwitchTimer > 0) {
        pose = POSE_WEAPON_CHANGE;
    } else if (p->param5 > 0 && p->airState != 0) {
        pose = POSE_THROW_AIR;
    } else if (p->param5 > 0 && p->vx != 0) {
        pose = POSE_THROW_RUN;
        // The counter carries on from the run, so the legs keep their step when a throw begins.
        // Going back to the plain run does restart it.
        restarts = false;
    } else if (p->param5 > 0) {
        pose = POSE_THROW_STAND;
    } else if (p->airState != 0) {
        pose = POSE_AIR;
    } else if (p->vx == 0) {
        pose = POSE_STAND;
        restarts = false;
    } else {
        pose = POSE_RUN;
    }
    if (restarts && p->pose != pose) p->animCounter = 0;
    p->pose = pose;
}

Frame RunFrame(std::uint16_t counter) {
    static constexpr std::uint16_t kXs[] = {96, 32, 64, 32};
    // Each frame lasts 10 counts and the cycle 40: a count of 25 gives step 2, at x 64.
    return {kXs[(counter % 40) / 10], 0};
}

Frame ThrowRunFrame(std::uint16_t counter, bool up) {
    static constexpr Frame kForward[] = {{96, 32}, {224, 0}, {64, 32}, {224, 0}};
    static constexpr Frame kUp[] = {{192, 32}, {128, 32}, {160, 32}, {128, 32}};
    const std::uint16_t step = (counter % 40) / 10;
    return up ? kUp[step] : kForward[step];
}

Frame PoseFrame(const CObject* p) {
    const std::uint16_t c = p->animCounter;
    // throwDir keeps its value after a throw, which does no harm because only the throw poses read
    // it.
    const bool up = p->throwDir == 1;
    switch (p->pose) {
        case POSE_RUN:
            return RunFrame(c);
        case POSE_WEAPON_CHANGE:
            // Counts 0 to 4 show 160, 5 to 9 show 192 and 10 to 14 show 160 again, which fills the
            // 15 frames of a weapon change once.
            return {static_cast<std::uint16_t>((c % 15) / 5 == 1 ? 192 : 160), 0};
        case POSE_AIR:
            return {128, 0};
        case POSE_THROW_STAND:
            return up ? Frame{128, 32} : Frame{224, 0};
        case POSE_THROW_RUN:
            return ThrowRunFrame(c, up);
        case POSE_THROW_AIR:
            return up ? Frame{224, 32} : p->throwDir == 2 ? Frame{256, 32} : Frame{256, 0};
        case POSE_DYING:
            return {288, 0};
        default:
            return {32, 0};
    }
}

void Draw(const CObject* p) {
    // The record's point is the middle of the feet: at screen 100, 100 the 32-pixel sprite starts
    // at 84, 68.
    g_Graphics.effect.DrawSprite(TEX_UNITS, p->screenX - p->spriteWidth / 2,
                                 p->screenY - p->spriteHeight, p->srcX, p->srcY, p->spriteWidth,
                                 p->spriteHeight, p->facing);
}

// The ending walk's speed toward the stand point, or 0 there.
std::int16_t WalkToward(std::int32_t self, std::int32_t near, std::int32_t far) {
    // The range between near and far is 3 pixels, wider than one step of 2.125, so the walker
    // cannot step across it and swing back and forth.
    if (self > far) return -kWalkSpeed;
    if (self < near) return kWalkSpeed;
    return 0;
}

}  // namespace

void DrawPlayer(CObject* p) {
    if (p->spriteReady == 0) {
        SetUpSprite(p);
    } else {
        ChoosePose(p);
    }
    const Frame frame = PoseFrame(p);
    p->srcX = frame.x;
    p->srcY = frame.y;
    // Counted before the blink test, so the animation keeps its pace through the hidden frames.
    if (g_GameState == GAME_PLAY && !FadeRunning()) p->animCounter += 1;
    // Hides the sprite for four timer values out of eight: 119 to 116 are hidden, 115 to 112
    // shown. A dying player does not blink.
    if ((p->invincibleTimer & 4) != 0 && p->deathTimer == 0) return;
    Draw(p);
}

void UpdatePlayerEnding(CObject* p) {
    const CObject* boss = p->link;
    // Without a boss record to stand beside, the player stays where it is.
    if (boss == nullptr || boss < g_Objects || boss >= g_Objects + OBJECT_COUNT ||
        boss->kind == KIND_NONE) {
        p->vx = 0;
        return;
    }
    const std::int32_t b = boss->screenX;
    const std::int32_t s = p->screenX;
    std::int16_t vx;
    if (b < SCREEN_WIDTH / 2) {
        // Beside the boss on the side of the screen's centre, facing it.
        vx = WalkToward(s, b + 45, b + 48);
        if (vx == 0) p->facing = 1;
    } else {
        // For a boss at 200 the player stops between 152 and 155, on its left.
        vx = WalkToward(s, b - 48, b - 45);
        if (vx == 0) p->facing = 0;
    }
    p->vx = vx;
    // The ending does not go through Move, so the step is added here.
    p->nextX += static_cast<std::uint32_t>(static_cast<std::int32_t>(vx));
}

void DrawPlayerEnding(CObject* p) {
    if (p->spriteReady == 0) {
        SetUpSprite(p);
        return;
    }
    // At speed 0 the facing is left alone, which keeps the turn toward the boss made on arrival.
    if (p->vx < 0) p->facing = 1;
    if (p->vx > 0) p->facing = 0;
    Frame frame{32, 0};
    if (p->airState != 0) {
        frame = {128, 0};
    } else if (p->vx != 0) {
        frame = RunFrame(p->animCounter);
    }
    p->srcX = frame.x;
    p->srcY = frame.y;
    Draw(p);
    // Ending mode lets the walk animate outside normal play, but a pause still stops it.
    if ((g_GameState == GAME_PLAY || g_EndingMode == 1) && !FadeRunning() &&
        g_GameState != GAME_PAUSE)
        p->animCounter += 1;
}
