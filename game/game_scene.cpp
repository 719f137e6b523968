/*
 * Runs one step of a state machine over g_GameState per GameScene call, with one handler for each
 * state. StageStart loads a stage and hands over to play or the ending; Play moves the world and
 * can give way to the pause or, through SetStageClear and SetAllClear, to a clear screen. Both
 * clear screens count in g_ClearWait, which those two setters zero, and lead to NextStage, which
 * goes on to the following stage or back to the title.
 */
#include "game/game_scene.h"

#include <cstring>

#include "game/camera.h"
#include "game/hooks.h"
#include "game/input.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/scenes.h"
#include "game/sound_ids.h"
#include "game/sprite_font.h"
#include "game/stage.h"
#include "game/state.h"
#include "game/status_display.h"

namespace {

constexpr std::uint16_t kStageClearWait = 180;
constexpr std::uint16_t kAllClearWait = 360;
constexpr std::uint16_t kClearFadeFrames = 30;
constexpr std::uint16_t kEndingStage = 11;
constexpr std::uint16_t kExtraStage = 12;
// StageStart logs a split under the number of the stage it begins. No stage follows 12, so
// NextStage logs this one itself.
constexpr std::uint32_t kExtraStageEndSplit = 13;

// Frames spent so far in the stage-clear or all-clear screen.
std::uint16_t g_ClearWait = 0;

enum class LightTimer { Tick, Hold };
enum class Hud { Draw, Hide };

void DrawWorld(LightTimer light, Hud hud) {
    DrawBackground();
    DrawMap();
    // Pause and the clear screens pass Hold, because the world stands still there and the light
    // must not run out meanwhile.
    if (light == LightTimer::Tick) TickLightTimer();
    DrawDarkness();
    DrawObjects();
    if (g_UnderWater != 0) DrawTint(64, 0, 0, 128);
    if (hud == Hud::Draw) DrawHud();
}

bool PausePressed() {
    // A count of 1 is the frame the key went down, so holding it does not flip between play and
    // pause.
    return g_Input.space == 1 || g_Input.enter == 1;
}

// Texts centred for 16-pixel glyphs.
void DrawCentred(int y, const char* text) {
    // Half a glyph is 8 pixels: the 16 characters of "CONGRATURATIONS!" start 128 pixels left of
    // the middle.
    const int x = SCREEN_WIDTH / 2 - 8 * static_cast<int>(std::strlen(text));
    g_TextFont.Printf(x, y, "%s", text);
}

void StageStart() {
    g_CameraX = g_CameraY = 0;
    if (g_Stage == 0) g_Stage = 1;
    g_BossMaxHp = 0;
    g_KnifeCount = g_StarCount = g_CaltropCount = 0;
    SetWaveMode(WAVE_NONE);
    SetDarkness(0);
    LeaveWater();
    LogSplit(g_Stage);
    LoadStage(g_Stage);
    SpawnStageObjects();
    CObject* player = FindObject(KIND_PLAYER);
    // A zero in either coordinate means no checkpoint. NextStage resets it, so one stage's
    // checkpoint does not carry into the next.
    if (player != nullptr && g_CheckpointX != 0 && g_CheckpointY != 0) RestoreCheckpoint(player);
    g_PlayerHp = g_PlayerMaxHp;
    UpdateObjects();
    g_BossHp = -1;
    DrawWorld(LightTimer::Tick, Hud::Draw);
    // Read after UpdateObjects, so an ending mode set by the first update already counts.
    g_GameState = g_EndingMode == 1 ? GAME_ENDING : GAME_PLAY;
}

// One frame of the world moving: objects, countdown, camera, commit.
void StepWorld() {
    UpdateObjects();
    TickCountdown();
    UpdateCamera(FindObject(KIND_PLAYER));
    CommitObjects();
}

void Play() {
    if (g_EndingMode == 0) ++g_RunTime;
    StepWorld();
    DrawWorld(LightTimer::Tick, Hud::Draw);
    ++g_StageFrame;
    // The updates may have ended the stage this frame; then there is nothing to pause.
    if (PausePressed() && g_GameState == GAME_PLAY && g_EndingMode == 0 && g_FadeInLevel == 0 &&
        g_FadeOutLevel == 0) {
        StopAllSounds();
        PlaySe(nullptr, SE_DECIDE);
        g_GameState = GAME_PAUSE;
    }
}

void Pause() {
    DrawWorld(LightTimer::Hold, Hud::Draw);
    if (PausePressed()) {
        PlaySe(nullptr, SE_DECIDE);
        PlayBgm(g_CurrentBgm);
        g_GameState = GAME_PLAY;
    }
}

void ClearScreen(bool allClear) {
    DrawWorld(LightTimer::Hold, allClear ? Hud::Hide : Hud::Draw);
    if (allClear) {
        if (g_ClearWait > 60) DrawCentred(37, "CONGRATURATIONS!");
        if (g_ClearWait > 120) DrawCentred(92, "ALL STAGE CLEARED!!");
    }
    const std::uint16_t wait = allClear ? kAllClearWait : kStageClearWait;
    // The equality starts the fade just once, on the 181st frame of a stage clear. The next test
    // comes after it and waits for the fade-out level to return to 0.
    if (g_ClearWait == wait) StartFade(kClearFadeFrames);
    if (g_ClearWait >= wait && g_FadeOutLevel == 0) g_GameState = GAME_NEXT_STAGE;
    ++g_ClearWait;
}

void NextStage() {
    ResetCheckpoint();
    g_PlayerMaxHp = START_MAX_HP;
    if (g_Stage >= kEndingStage) {
        if (g_Stage == kExtraStage) LogSplit(kExtraStageEndSplit);
        StartFade(kClearFadeFrames);
        g_GameState = GAME_TO_TITLE;
        return;
    }
    ++g_Stage;
    g_GameState = GAME_STAGE_START;
}

void ToTitle() {
    if (g_FadeOutLevel != 0) return;
    // Must come before the reset, which clears the run time, the clear time and the stage number.
    CountFinishedGame();
    ResetToTitle();
}

void Ending() {
    ++g_RunTime;
    StepWorld();
    DrawWorld(LightTimer::Tick, Hud::Hide);
    ++g_StageFrame;
}

}  // namespace

void GameScene() {
    switch (g_GameState) {
        case GAME_STAGE_START:
            StageStart();
            break;
        case GAME_PLAY:
            Play();
            break;
        case GAME_PAUSE:
            Pause();
            break;
        case GAME_STAGE_CLEAR:
            ClearScreen(false);
            break;
        case GAME_ALL_CLEAR:
            ClearScreen(true);
            break;
        case GAME_NEXT_STAGE:
            NextStage();
            break;
        case GAME_TO_TITLE:
            ToTitle();
            break;
        case GAME_ENDING:
            Ending();
            break;
        default:
            break;
    }
}

void SetStageClear() {
    g_ClearWait = 0;
    g_GameState = GAME_STAGE_CLEAR;
}

void SetAllClear() {
    g_ClearWait = 0;
    g_GameState = GAME_ALL_CLEAR;
}
