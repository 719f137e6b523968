#include "game/objects/ending.h"

#include <cstring>

#include "game/hooks.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/ending_texts.h"
#include "game/objects/enemies.h"
#include "game/objects/enemy_rules.h"
#include "game/objects/ink_shooters.h"
#include "game/overlays.h"
#include "game/records.h"
#include "game/sprite_font.h"
#include "game/state.h"

namespace {

// Neither a skip nor the end of a fade counts in the director's first frames, while the fade
// that brought the stage in may still run.
constexpr std::uint16_t kSettleFrames = 90;
constexpr std::uint16_t kFadeFrames = 60;
constexpr std::uint16_t kClosingWait = 180;
// The split entry that closes stage 11.
constexpr std::uint32_t kEndingSplit = 12;

// Step 14 sends the second hero this far into it, and the boss face at its end.
constexpr std::uint16_t kSecondHeroStep = 14;
constexpr std::uint16_t kSecondHeroAt = 390;
constexpr std::uint16_t kJointNamePage = 15;
constexpr std::uint16_t kFirstStaffPage = 16;
// The left edge's entry point lies this far left of the director.
constexpr std::uint32_t kLeftEntry = 352;
constexpr std::int16_t kWalkSpeed = 256;

struct Step {
    std::uint16_t length;
    std::uint16_t kind;  // KIND_NONE: nothing is sent
    std::int32_t dy;     // below the director
};

constexpr Step kSteps[ENDING_LAST_STEP] = {
    {390, KIND_WALKER, 0},
    {390, KIND_FLYER, -64},
    {540, KIND_PATROLLER, 0},
    {390, KIND_SHIELD_PATROLLER, 0},
    {390, KIND_ARMOR_PATROLLER, 0},
    {390, KIND_CRAWLER, 0},
    {390, KIND_WALK_THROWER, 0},
    {540, KIND_HEAVY_THROWER, 0},
    {540, KIND_FLYER2, 0},
    {540, KIND_INK_SHOOTER_RIGHT, 64},
    {540, KIND_DIVER, 64},
    {540, KIND_HOPPER_FORWARD, 64},
    {540, KIND_PARADE_DARK_HERO, 0},
    {390, KIND_PARADE_HERO, 0},
    {438, KIND_NONE, 0},  // the two heroes from the left
    {390, KIND_NONE, 0},
    {270, KIND_NONE, 0},
    {270, KIND_NONE, 0},
    {270, KIND_NONE, 0},
    {270, KIND_NONE, 0},
    {270, KIND_NONE, 0},
    {270, KIND_NONE, 0},
    {270, KIND_NONE, 0},
    {270, KIND_NONE, 0},
};

bool JustPressed() {
    return g_Input.buttonA == 1 || g_Input.buttonB == 1;
}

bool HasEndingBestTime() {
    const std::uint32_t best = g_Record.bestTimes[11];
    return best != 0 && best != DEFAULT_BEST_TIME;
}

std::uint32_t Since(const CObject* d, std::uint16_t frames) {
    return static_cast<std::uint32_t>(d->param0) + frames;
}

// The fade that the director started has darkened the screen: the run ends here.
bool EndOfRun(const CObject* d) {
    if (g_FadeInLevel == 0 || d->timer < kSettleFrames) return false;
    if (g_FadeOutLevel == 0) {
        g_RunTime += 1;
        LogSplit(kEndingSplit);
        CountFinishedGame();
        ResetToTitle();
    }
    return true;
}

void StartClosingFade(CObject* d) {
    StartFade(kFadeFrames);
    d->param0 = d->timer;
}

void NextStep(CObject* d) {
    d->param0 = d->timer;
    d->param1 += 1;
}

// The shooter is a fixed kind; sent through the parade it moves by the speed the director gave
// it.
void UpdateParadeInkShooter(CObject* o) {
    UpdateInkShooter(o);
    if (o->state == 1) MoveBySpeed(o->nextX, o->vx);
}

void SendInkShooter(CObject* d, std::uint32_t x, std::uint32_t y) {
    CObject* shooter = SpawnObject(x, y, KIND_INK_SHOOTER_RIGHT);
    d->link2 = shooter;
    if (shooter == nullptr) return;
    shooter->vx = -kWalkSpeed;
    shooter->airState = 1;
    shooter->update(shooter);  // its entry: facing and period
    shooter->update = UpdateParadeInkShooter;
}

// A member sent in from beyond the left edge, turned to walk right once its set-up has run.
void SendFromLeft(CObject* d, std::uint16_t kind) {
    CObject* member = SpawnObject((d->x >> 8) - kLeftEntry, d->y >> 8, kind);
    d->link2 = member;
    if (member == nullptr) return;
    member->update(member);
    member->update(member);
    member->facing = 0;
    member->vx = kWalkSpeed;
}

void RunStep(CObject* d) {
    const std::uint16_t s = d->param1;
    if (s >= ENDING_LAST_STEP) {
        if (d->timer >= Since(d, kClosingWait) && JustPressed()) StartClosingFade(d);
        return;
    }
    if (s == kSecondHeroStep) {
        if (d->timer == Since(d, kSecondHeroAt)) SendFromLeft(d, KIND_PARADE_HERO);
        if (d->timer == Since(d, kSteps[s].length)) {
            SendFromLeft(d, KIND_PARADE_BOSS_FACE);
            NextStep(d);
        }
        return;
    }
    const Step& step = kSteps[s];
    if (d->timer != Since(d, step.length)) return;
    const std::uint32_t x = d->x >> 8;
    const std::uint32_t y = (d->y >> 8) + step.dy;
    if (step.kind == KIND_INK_SHOOTER_RIGHT) {
        SendInkShooter(d, x, y);
    } else if (step.kind != KIND_NONE) {
        SpawnObject(x, y, step.kind);
    }
    NextStep(d);
}

// Centred for the font's 16-pixel glyphs. The line is an argument, never the format.
void DrawLine(int y, const char* text) {
    const int x = 160 - 8 * static_cast<int>(std::strlen(text));
    g_TextFont.Printf(x, y, "%s", text);
}

void DrawPage(const EndingPage& page) {
    for (const EndingLine& line : page.lines)
        if (line.text != nullptr) DrawLine(line.y, line.text);
}

// Sprite frames of a parade figure: still, then the four steps of its walk.
struct ParadeLook {
    EnemyPicture first;
    std::uint16_t srcY;
    std::uint16_t still;
    std::uint16_t walk[4];
};

constexpr std::uint16_t kWalkerTurning = 2;
constexpr std::uint16_t kWalkerDying = 3;
constexpr std::uint16_t kWalkerDormant = 4;

void DrawParadeFigure(CObject* o, const ParadeLook& look) {
    PrepareEnemySprite(o, look.first, kWalkerDying);
    if (o->state == kWalkerDormant) return;
    if (o->pose == 0) {
        o->srcY = look.srcY;
        o->srcX = o->state == kWalkerTurning ? look.still : look.walk[o->animCounter % 40 / 10];
    }
    DrawEnemySprite(o, o->screenY - 32);
    if (o->pose == 0 && EnemyAnimates()) o->animCounter += 1;
}

constexpr ParadeLook kHeroLook{{0, 0, 32, 32}, 0, 32, {96, 32, 64, 32}};
constexpr ParadeLook kDarkHeroLook{{32, 128, 32, 32}, 128, 32, {96, 32, 64, 32}};
constexpr ParadeLook kBossFaceLook{{0, 288, 32, 32}, 288, 0, {64, 0, 32, 0}};

}  // namespace

void UpdateEnding(CObject* d) {
    if (!EndOfRun(d)) {
        if (HasEndingBestTime() && d->timer >= kSettleFrames && JustPressed()) StartClosingFade(d);
        if (d->param1 == 0) d->layer = LAYER_BACK;
        RunStep(d);
    }
    // Stopping at the last value keeps a long wait on the closing page from wrapping round
    // into the first frames, where the end of the fade would not count.
    if (d->timer < ENDING_TIMER_LAST) d->timer += 1;
}

void DrawEnding(CObject* d) {
    const std::uint16_t s = d->param1;
    if (s == 0) {
        DrawPage(g_CastTitlePage);
    } else if (s <= PARADE_MEMBER_COUNT) {
        DrawLine(48, g_CastNames[s - 1]);
    } else if (s == kSecondHeroStep) {
        DrawLine(48, d->timer < Since(d, kSecondHeroAt) ? g_HeroName : g_HeroesName);
    } else if (s == kJointNamePage) {
        DrawLine(48, g_HeroesName);
    } else if (s < ENDING_LAST_STEP) {
        DrawPage(g_StaffPages[s - kFirstStaffPage]);
    } else {
        DrawPage(g_ClosingPage);
    }
}

void InitParadeHero(CObject* o) {
    o->update = UpdateWalker;
}
void InitParadeDarkHero(CObject* o) {
    o->update = UpdateWalker;
}
void InitParadeBossFace(CObject* o) {
    o->update = UpdateWalker;
}

void DrawParadeHero(CObject* o) {
    DrawParadeFigure(o, kHeroLook);
}
void DrawParadeDarkHero(CObject* o) {
    DrawParadeFigure(o, kDarkHeroLook);
}
void DrawParadeBossFace(CObject* o) {
    DrawParadeFigure(o, kBossFaceLook);
}
