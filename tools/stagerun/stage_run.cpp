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

constexpr std::uint16_t kEndingStage = 11;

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

void StartOnTitle() {
    g_KeyType = KEYTYPE_ZX;
    g_Random.Seed(1);
    g_FrameCount = 0;
}

void StartStage(std::uint16_t stage) {
    StartOnTitle();
    g_Stage = stage;
    g_GameState = GAME_STAGE_START;
    g_Scene = SCENE_GAME;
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

bool RecordingPlayer::Cleared() const {
    if (!recording_.fromTitle) return StageCleared(recording_.stage);
    if (recording_.stage == kFinalStage) {
        return g_Scene == SCENE_TITLE && !stagesReached_.empty() &&
               stagesReached_.back() == kEndingStage;
    }
    return g_Scene == SCENE_GAME && g_Stage == recording_.stage && StageCleared(recording_.stage);
}

// Deaths count from the final stage on only by where the run ends (as a stage's own run).
bool RecordingPlayer::Lost() const {
    if (!recording_.fromTitle) return recording_.stage != kFinalStage && PlayerDown();
    if (stagesReached_.empty()) return false;
    if (g_Scene != SCENE_GAME) return true;  // back on the title without the ending: game over
    return g_GameState == GAME_PLAY && g_Stage < kFinalStage && PlayerDown();
}

void RecordingPlayer::AfterFrame() {
    switch (phase_) {
        case Phase::Boot:
            if (g_Scene != SCENE_TITLE) return;
            if (recording_.fromTitle) {
                StartOnTitle();
                phase_ = Phase::Playing;
                break;
            }
            StartStage(recording_.stage);
            phase_ = Phase::Starting;
            return;
        case Phase::Starting:
            if (g_GameState != GAME_PLAY) return;
            phase_ = Phase::Playing;
            break;
        case Phase::Playing:
            if (recording_.fromTitle && g_Scene == SCENE_GAME &&
                (g_GameState == GAME_PLAY || g_GameState == GAME_ENDING) &&
                (stagesReached_.empty() || stagesReached_.back() != g_Stage)) {
                stagesReached_.push_back(g_Stage);
            }
            if (Cleared()) {
                phase_ = Phase::Cleared;
                HoldButtons(Buttons{});
                return;
            }
            ++frame_;
            if (frame_ >= recording_.frames.size() + kGraceFrames || Lost()) {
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
