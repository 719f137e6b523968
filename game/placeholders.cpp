// Minimal forms of the scenes and services that later work replaces.
#include "game/scenes.h"

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/input.h"
#include "game/object.h"
#include "game/state.h"

// Until the title scene lands: the backdrop and the logo, and A or B starts the game.
int TitleSceneUpdate() {
    if (g_Input.buttonA == 1 || g_Input.buttonB == 1) {
        g_GameState = GAME_STAGE_START;
        g_RunTime = 0;
        g_Scene = SCENE_GAME;
    }
    return 0;
}

void TitleSceneDraw() {
    g_Graphics.effect.DrawSprite(TEX_TITLE, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0);
    g_Graphics.effect.DrawSprite(TEX_LOGO, 32, 40, 0, 0, 256, 96, 0);
}
void SetupSceneUpdate() {}
void SetupSceneDraw() {}

namespace {

constexpr std::uint32_t kSplitEntries = 50;
std::uint32_t g_SplitCount = 0;
std::uint32_t g_SplitTimes[kSplitEntries] = {};
std::uint32_t g_SplitStages[kSplitEntries] = {};

// The first entry from `from` on with the id, stopping at an id of 0; kSplitEntries if none.
std::uint32_t FindSplit(std::uint32_t from, std::uint32_t stage) {
    for (std::uint32_t i = from; i < kSplitEntries && g_SplitStages[i] != 0; ++i)
        if (g_SplitStages[i] == stage) return i;
    return kSplitEntries;
}

}  // namespace

void UpdateRecords() {}

void ClearSplitLog() {
    g_SplitCount = 0;
    for (std::uint32_t i = 0; i < kSplitEntries; ++i) g_SplitTimes[i] = g_SplitStages[i] = 0;
}

void LogSplit(std::uint32_t stage) {
    g_SplitTimes[g_SplitCount] = g_RunTime;
    g_SplitStages[g_SplitCount] = stage;
    // Once full, every further split overwrites the last entry.
    if (++g_SplitCount == kSplitEntries) g_SplitCount = kSplitEntries - 1;
}

std::uint32_t GetSplitTime(std::uint32_t stage) {
    const std::uint32_t first = FindSplit(0, stage);
    if (first == kSplitEntries) return 0;
    const std::uint32_t next = FindSplit(first, stage + 1);
    if (next == kSplitEntries) return 0;
    return g_SplitTimes[next] - g_SplitTimes[first];
}

void CountFinishedGame() {
    if (g_Record.header[1] < 10000) ++g_Record.header[1];
}
