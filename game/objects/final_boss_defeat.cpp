#include "game/objects/final_boss.h"

#include "game/game_scene.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/objects/enemy_rules.h"
#include "game/objects/enemy_throws.h"
#include "game/objects/final_boss_parts.h"
#include "game/objects/player.h"
#include "game/sound_ids.h"
#include "game/state.h"

using namespace final_boss;

namespace {

enum FigureState : std::uint16_t {
    FIGURE_ENTERING = 0,
    FIGURE_WAITING = 1,
};

// Frames of smoke after the final defeat; then the defeated figure and the dropped piece.
constexpr std::uint16_t kPhase2Smoke = 144;
constexpr std::int16_t kFigureRise = -256;
constexpr std::int16_t kFigureGravity = 16;
constexpr std::uint16_t kFigureWait = 360;
constexpr std::uint16_t kFigureFacesPlayer = 210;
constexpr std::uint16_t kFigureLooksAround[] = {300, 320, 340, 360};
constexpr std::int16_t kPieceSpeed = 256;
constexpr std::int16_t kPieceGravity = 12;
constexpr std::uint16_t kPieceBurst = 120;
constexpr std::uint16_t kPieceSteady = 60;
// Below this screen y a falling figure or piece has dropped into a pit and will never land.
constexpr std::int32_t kBelowScreen = 272;

CObject* LivePlayer(const CObject* b) {
    CObject* p = b->link;
    if (LiveRecord(p) == nullptr || p->kind != KIND_PLAYER) return nullptr;
    return p;
}

// The player walks over to the fallen boss once it stands on the ground, alive.
void HandOverPlayer(CObject* b) {
    CObject* p = LivePlayer(b);
    if (p == nullptr || p->update == UpdatePlayerEnding) return;
    if (p->hp <= 0 || p->deathTimer != 0 || p->airState != 0) return;
    p->update = UpdatePlayerEnding;
    p->draw = DrawPlayerEnding;
    p->link = b;
}

void DropPiece(const CObject* b) {
    CObject* piece = SpawnObject(Px(b->x), Px(b->y), KIND_DROPPED_PIECE);
    if (piece == nullptr) return;
    piece->airState = 1;
    piece->vy = kFigureRise;
    // It flies toward the screen's centre.
    piece->facing = b->screenX < kScreenCentre ? 0 : 1;
    piece->vx = TowardFacing(piece, kPieceSpeed);
}

// Falls with gravity until its feet find rock; one that drops out under the screen (a pit) has
// nowhere to land, and counts as down so that the game still moves on.
void FallToGround(CObject* o, std::int16_t gravity) {
    if (o->airState == 0) return;
    AddFallSpeed(o->vy, gravity);
    if (FeetInSolid(o)) {
        LiftOutOfFloor(o);
        o->vx = o->vy = 0;
        o->airState = 0;
    } else if (o->screenY > kBelowScreen) {
        o->vx = o->vy = 0;
        o->airState = 0;
    }
}

}  // namespace

// The defeated phase runs its whole smoke; the handover only lets the player walk meanwhile.
void final_boss::UpdateSmoke(CObject* b) {
    b->timer += 1;
    g_BossHp = -1;
    HandOverPlayer(b);
    if (b->timer <= kPhase2Smoke) return;
    b->update = UpdateFinalBossDefeated;
    b->draw = DrawFinalBossDefeated;
    b->state = FIGURE_ENTERING;
    b->timer = 0;
    b->vy = kFigureRise;
    b->spriteReady = 0;
    b->airState = 1;
    UpdateFinalBossDefeated(b);
    DropPiece(b);
}

void UpdateFinalBossDefeated(CObject* b) {
    g_EndingMode = 1;
    Move(b);
    g_BossHp = -1;
    if (b->state == FIGURE_ENTERING) {
        b->timer = 0;
        b->state = FIGURE_WAITING;
    }
    if (b->airState != 0) {
        FallToGround(b, kFigureGravity);
        return;
    }
    b->timer += 1;
    if (b->timer > kFigureWait) {
        StopAllSounds();
        PlaySe(nullptr, SE_GOAL);
        SetAllClear();
    }
}

void DrawFinalBossDefeated(CObject* b) {
    PrepareSprite(b, 32, 32);
    const bool standing = b->airState == 0 && b->timer >= kFigureFacesPlayer;
    if (standing && b->timer == kFigureFacesPlayer) {
        const CObject* p = LiveRecord(b->link);
        if (p != nullptr) b->facing = p->screenX < b->screenX ? 1 : 0;
    }
    if (standing) {
        for (std::uint16_t turn : kFigureLooksAround)
            if (b->timer == turn) b->facing ^= 1;
    }
    DrawFrame(b, standing ? 0 : 224, 288, 32, 32, b->facing);
}

void UpdateDroppedPiece(CObject* o) {
    Move(o);
    if (o->airState != 0) {
        AddFallSpeed(o->vy, kPieceGravity);
        if (FeetInSolid(o)) {
            LiftOutOfFloor(o);
            o->vx = o->vy = 0;
            o->airState = 0;
        } else if (o->screenY > kBelowScreen) {
            FreeObject(o);  // lost in a pit
        }
        return;
    }
    o->timer += 1;
    if (o->timer <= kPieceBurst) return;
    PlaySe(nullptr, SE_BEAT);
    SpawnObject(Px(o->nextX), Px(o->nextY), KIND_BIG_HIT_SPARK);
    FreeObject(o);
}

void DrawDroppedPiece(CObject* o) {
    PrepareSprite(o, 32, 16);
    if (o->timer > kPieceSteady && o->timer % 4 >= 2) return;
    DrawFrame(o, 96, 240, 32, 16, o->facing);
}
