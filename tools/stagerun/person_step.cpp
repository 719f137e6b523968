/*
 * Plays one move on the real game, frame by frame, and reports how the player came out of it. Each
 * frame is stepped, then cleared of enemies, and only then judged, so a hit taken within the step
 * still counts as a loss. The game is left where the move ended; nothing is put back.
 */
#include "person_step.h"

#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/state.h"
#include "in_process_game.h"
#include "stage_run.h"

namespace stagerun {
namespace {

bool IsEnemy(std::uint16_t kind) {
    return (kind >= KIND_WALKER && kind <= KIND_FLYER2) || kind == KIND_CRAWLER ||
           (kind >= KIND_ENEMY_KNIFE && kind <= KIND_ENEMY_CALTROP) ||
           (kind >= KIND_BOSS_STAGE1 && kind <= KIND_FINAL_BOSS) ||
           (kind >= KIND_HOPPER_IN_PLACE && kind <= KIND_WALK_THROWER) ||
           kind == KIND_LURKER_ASLEEP || kind == KIND_LURKER || kind == KIND_HEAVY_THROWER ||
           kind == KIND_DROPPED_PIECE;
}

}  // namespace

void ClearEnemies() {
    for (CObject& o : g_Objects) {
        if (o.kind != KIND_NONE && IsEnemy(o.kind)) FreeObject(&o);
    }
    g_BossHp = -1;
}

bool Fading() {
    return g_FadeOutLevel != 0 || g_FadeInLevel != 0;
}

MoveOutcome PlayMove(InProcessGame& game, const PersonMove& move, std::uint64_t& stepped,
                     const std::function<void(const CObject&)>& onFrame) {
    MoveOutcome outcome;
    const CObject* player = FindObject(KIND_PLAYER);
    if (player == nullptr) return {true, false};
    // Taken once before the first frame, so the whole move, fade included, is measured against it.
    const std::int16_t hp = player->hp;
    const auto step = [&](const Buttons& buttons) {
        game.StepUnseen(buttons);
        ++stepped;
        ClearEnemies();
        // Looked up afresh each frame, since the step may have removed the player.
        player = FindObject(KIND_PLAYER);
        outcome.lost = player == nullptr || PlayerDown() || player->hp < hp;
        if (!outcome.lost && onFrame) onFrame(*player);
    };
    for (int f = 0; f < move.frames && !outcome.lost; ++f) step(move.At(f));
    if (move.door && !outcome.lost && Fading()) {
        outcome.warped = true;
        // The cap ends the loop even if the fade never does.
        for (int f = 0; f < kMaxFadeFrames && Fading() && !outcome.lost; ++f) step(Buttons{});
    }
    return outcome;
}

}  // namespace stagerun
