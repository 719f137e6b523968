/*
 * Enters a stage in a fixed state, turns buttons into key presses and judges from the game's
 * globals whether the stage is won or lost. RecordingPlayer ties these together: it waits for the
 * title, starts the stage, waits for play, then after each frame sets the keys for the next. Its
 * frame count is the index into the recording, so a skipped or doubled call shifts every later
 * button.
 */
#include "stage_run.h"

#include "framework/random.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/state.h"
#include "platform/directinput8.h"
#include "platform/testing.h"

namespace stagerun {
namespace {

constexpr std::uint16_t kFinalStage = 10;

// Boxes reach upwards from their y, so the lower one's height decides. With the player at y 100, a
// goal at 110 is 10 away and within its 16; a goal at 80 is 20 away and within the player's 28.
// Sideways the limit is 4 + 14 = 18, exclusive.
bool Overlaps(const CObject& player, const CObject& goal) {
    constexpr std::int64_t kGoalHalfWidth = 4, kGoalHeight = 16, kPlayerHalfWidth = 14,
                           kPlayerHeight = 28;
    const std::int64_t px = player.x >> 8, py = player.y >> 8;
    const std::int64_t gx = goal.x >> 8, gy = goal.y >> 8;
    const std::int64_t dx = px > gx ? px - gx : gx - px;
    const bool goalLower = gy > py;
    const std::int64_t dy = goalLower ? gy - py : py - gy;
    return dx < kGoalHalfWidth + kPlayerHalfWidth && dy < (goalLower ? kGoalHeight : kPlayerHeight);
}

}  // namespace

void StartStage(std::uint16_t stage) {
    // HoldButtons presses X and Z, so the key type has to match.
    g_KeyType = KEYTYPE_ZX;
    g_Stage = stage;
    g_GameState = GAME_STAGE_START;
    g_Scene = SCENE_GAME;
    g_Random.Seed(1);
    g_FrameCount = 0;
}

void HoldButtons(const Buttons& b) {
    namespace host = platform::testing;
    host::SetKey(DIK_LEFT, b.left);
    host::SetKey(DIK_RIGHT, b.right);
    host::SetKey(DIK_UP, b.up);
    host::SetKey(DIK_DOWN, b.down);
    host::SetKey(DIK_X, b.a);
    host::SetKey(DIK_Z, b.b);
}

bool StageCleared(std::uint16_t stage) {
    // The title also precedes the stage, so this answer means a win only once play has begun.
    if (stage == kFinalStage) return g_Scene == SCENE_TITLE;
    if (g_Scene != SCENE_GAME) return false;
    if (g_GameState == GAME_STAGE_CLEAR || g_GameState == GAME_ALL_CLEAR ||
        g_GameState == GAME_NEXT_STAGE) {
        return true;
    }
    const CObject* player = FindObject(KIND_PLAYER);
    if (player == nullptr || g_GameState != GAME_PLAY || g_Input.up < 1 || g_BossHp != -1)
        return false;
    for (const CObject& o : g_Objects) {
        if (o.kind == KIND_GOAL && Overlaps(*player, o)) return true;
    }
    return false;
}

bool PlayerDown() {
    const CObject* player = FindObject(KIND_PLAYER);
    return player == nullptr || player->deathTimer != 0 || g_Scene != SCENE_GAME;
}

void RecordingPlayer::AfterFrame() {
    switch (phase_) {
        case Phase::Boot:
            if (g_Scene == SCENE_TITLE) {
                StartStage(recording_.stage);
                phase_ = Phase::Starting;
            }
            return;
        case Phase::Starting:
            if (g_GameState != GAME_PLAY) return;
            // Falls through to HoldButtons with frame_ still 0, so the first recorded buttons are
            // not skipped.
            phase_ = Phase::Playing;
            break;
        case Phase::Playing:
            // Asked before the failure checks, so a win on the last allowed frame counts.
            if (StageCleared(recording_.stage)) {
                phase_ = Phase::Cleared;
                HoldButtons(Buttons{});
                return;
            }
            ++frame_;
            // A recording of 600 frames fails at 720. The final stage skips PlayerDown, which
            // counts leaving SCENE_GAME as down, while that stage is won only at the title.
            if (frame_ >= recording_.frames.size() + kGraceFrames ||
                (recording_.stage != kFinalStage && PlayerDown())) {
                phase_ = Phase::Failed;
                HoldButtons(Buttons{});
                return;
            }
            break;
        default:
            return;
    }
    HoldButtons(frame_ < recording_.frames.size() ? recording_.frames[frame_] : Buttons{});
}

}  // namespace stagerun
