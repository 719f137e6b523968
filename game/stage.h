// Stages: the stage table, loading a stage, placing its objects, and the background.
#pragma once

#include <cstdint>

#include "game/stage_data.h"

struct StageInfo {
    std::uint16_t width;  // map size in tiles
    std::uint16_t height;
    std::uint16_t objectCount;
    const char* background;
    const char* music;
    std::uint16_t endingMode;
};

// Stages 1..12 at index 0..11. The background id of a stage equals its number.
extern const StageInfo g_StageTable[STAGE_COUNT];

// The background id whose bitmap the background slot holds, and the one asked for next.
extern std::uint16_t g_Background;
extern std::uint16_t g_PendingBackground;

// The background drawn as a gradient instead of its bitmap.
constexpr std::uint16_t GRADIENT_BACKGROUND = 5;

void LoadStage(std::uint16_t stage);
void SpawnStageObjects();
void RequestBackground(std::uint16_t id);
void ApplyBackground();
void DrawBackground();

// Replaces the level data of a stage 1..12 until called again with null (tests install
// fixture maps and object lists this way).
void SetStageSource(std::uint16_t stage, const StageData* data);
// The level data the last LoadStage took, or null.
const StageData* LoadedStageData();
