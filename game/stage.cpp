/*
 * Loads a stage's map, music and background into the shared globals, places its objects and draws
 * the scrolling backdrop. LoadStage must run before SpawnStageObjects, which reads the level data
 * that the load remembered. Later background changes take two steps: a request notes the id, and
 * ApplyBackground loads the bitmap when the id differs from the current one.
 */
#include "game/stage.h"

#include "framework/graphics.h"
#include "game/hooks.h"
#include "game/object_pool.h"
#include "game/sound_ids.h"
#include "game/state.h"

// LoadStage takes the map size from the level data, not from this table; from here it uses the
// background, the music and the ending mode.
const StageInfo g_StageTable[STAGE_COUNT] = {
    {128, 128, 41, "./bg/b_grass.bmp", "./bgm/grass.ogg", 0},
    {128, 128, 73, "./bg/b_sea.bmp", "./bgm/grass.ogg", 0},
    {128, 128, 67, "./bg/b_cave.bmp", "./bgm/cave.ogg", 0},
    {128, 32, 51, "./bg/b_sea.bmp", "./bgm/ship.ogg", 0},
    {128, 64, 79, "./bg/b_aqua.bmp", "./bgm/aqua.ogg", 0},
    {128, 128, 154, "./bg/b_sea.bmp", "./bgm/ship.ogg", 0},
    {512, 64, 61, "./bg/b_forest.bmp", "./bgm/forest.ogg", 0},
    {128, 64, 58, "./bg/b_cave.bmp", "./bgm/cave.ogg", 0},
    {128, 128, 129, "./bg/b_dark.bmp", "./bgm/forest.ogg", 0},
    {128, 128, 126, "./bg/b_dark.bmp", "./bgm/castle.ogg", 0},
    {128, 32, 6, "./bg/b_sea.bmp", "./bgm/grass.ogg", 1},
    {128, 128, 107, "./bg/b_sea.bmp", "./bgm/race.ogg", 0},
};

std::uint16_t g_Background = 0;
std::uint16_t g_PendingBackground = 0;

namespace {

constexpr D3DCOLOR kGradientTop = 0xFF0080FF;
constexpr D3DCOLOR kGradientBottom = 0xFF000080;

// Holds pointers, not copies: installed data must outlive its use, also through g_LoadedStage and
// g_Map.
const StageData* g_StageOverrides[STAGE_COUNT] = {};
const StageData* g_LoadedStage = nullptr;

bool ValidStage(std::uint16_t stage) {
    return stage >= 1 && stage <= STAGE_COUNT;
}

// Subtracts one without a check, so the caller must have passed the number through ValidStage.
const StageData& SourceOf(std::uint16_t stage) {
    const StageData* override = g_StageOverrides[stage - 1];
    return override != nullptr ? *override : g_StageSources[stage - 1];
}

void LoadBackgroundBitmap(std::uint16_t id) {
    g_Graphics.CreateTexture(TEX_BACKGROUND, g_StageTable[id - 1].background, 0);
}

}  // namespace

const StageData* LoadedStageData() {
    return g_LoadedStage;
}

// Takes effect at the next LoadStage; a stage already loaded keeps the data it has.
void SetStageSource(std::uint16_t stage, const StageData* data) {
    if (ValidStage(stage)) g_StageOverrides[stage - 1] = data;
}

// A number outside 1 to 12 resets the stage frame and the camera but leaves the previous stage,
// map and music in place.
void LoadStage(std::uint16_t stage) {
    g_StageFrame = 0;
    if (ValidStage(stage)) {
        const StageInfo& info = g_StageTable[stage - 1];
        const StageData& data = SourceOf(stage);
        g_EndingMode = info.endingMode;
        g_Stage = stage;
        g_Background = stage;
        // A block that does not hold what it counts is not read: the stage is then empty.
        const bool complete = StageBlockComplete(data);
        g_LoadedStage = complete ? &data : nullptr;
        g_Map = complete ? StageMap(data) : nullptr;
        g_MapWidth = complete ? data.width : 0;
        g_MapHeight = complete ? data.height : 0;
        LoadBackgroundBitmap(stage);
        LoadSound(BGM_STAGE, info.music);
        // The stop has to come before PlayBgm, or it would silence the new music as well.
        StopAllSounds();
        PlayBgm(BGM_STAGE);
        // Drops a background request left over from the previous stage, which ApplyBackground
        // would otherwise load over this one.
        g_PendingBackground = g_Background;
        if (g_Record.highestStage < stage) g_Record.highestStage = stage;
    }
    g_CameraX = CAMERA_UNSET;
    g_CameraY = CAMERA_UNSET;
}

void SpawnStageObjects() {
    // The pool is cleared before the null test, so an empty stage does not keep the objects of the
    // one before.
    for (CObject& object : g_Objects) FreeObject(&object);
    if (g_LoadedStage == nullptr) return;
    const std::uint16_t count = StageObjectCount(*g_LoadedStage);
    for (std::uint32_t i = 0; i < count; ++i) {
        const StageObjectEntry entry = StageObjectAt(*g_LoadedStage, i);
        // Column 3 and row 5 give x 112 and y 192: the middle of the 32-pixel cell across, and its
        // bottom edge.
        const auto x = static_cast<std::uint16_t>(entry.col * 32 + 16);
        const auto y = static_cast<std::uint16_t>(entry.row * 32 + 32);
        SpawnObject(x, y, entry.kind);
    }
}

void RequestBackground(std::uint16_t id) {
    if (id != g_Background) g_PendingBackground = id;
}

void ApplyBackground() {
    if (g_PendingBackground == g_Background) return;
    g_Background = g_PendingBackground;
    // For an id outside the table, g_Background still changes but the slot keeps its earlier
    // bitmap.
    if (ValidStage(g_Background)) LoadBackgroundBitmap(g_Background);
}

void DrawBackground() {
    if (g_Background == GRADIENT_BACKGROUND) {
        g_Graphics.effect.FillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, kGradientTop, kGradientTop,
                                   kGradientBottom, kGradientBottom);
        return;
    }
    // The backdrop moves at half the camera's speed, so 640 camera pixels make one screen width
    // and the pattern repeats. At camera x 700 the scroll is 30, and the two copies at -30 and 290
    // fill the screen.
    const int scroll = static_cast<int>((g_CameraX % 640) / 2);
    for (int k = 0; k < 2; ++k) {
        g_Graphics.effect.DrawSprite(TEX_BACKGROUND, SCREEN_WIDTH * k - scroll, 0, 0, 0,
                                     SCREEN_WIDTH, SCREEN_HEIGHT, 0);
    }
}
