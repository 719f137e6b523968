/*
 * Brings the game's globals to a known state for a test and supplies maps, stages and frame steps.
 * ResetGameGlobals must run before a test spawns or sets anything, because it empties the pool and
 * overwrites the globals. FixtureMap and FixtureStage hand out raw pointers into their own
 * vectors, so they must outlive their use by the game. StepPlayUpdate and DrawWorld are the two
 * halves of a play frame.
 */
#include "game_core_fixture.h"

#include <algorithm>

#include "game/camera.h"
#include "game/checkpoint.h"
#include "game/kind_table.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/overlays.h"
#include "game/stage.h"
#include "game/state.h"

namespace gamecore {

void ResetGameGlobals() {
    // Freeing leaves UpdateNone and DrawNone in the record, which plain zeroing would not.
    for (CObject& object : g_Objects) FreeObject(&object);
    g_Scene = SCENE_RESET;
    g_FrameCount = 0;
    g_GameState = GAME_STAGE_START;
    g_RunTime = g_ClearTime = 0;
    g_Lives = 2;
    g_PlayerMaxHp = g_PlayerHp = 0;
    g_Weapon = WEAPON_KNIFE;
    g_KnifeCount = g_StarCount = g_CaltropCount = 0;
    g_RunSpeed = g_JumpSpeed = g_KnockbackVx = g_KnockbackVy = 0;
    g_BossMaxHp = g_BossHp = 0;
    g_CheckpointX = g_CheckpointY = 0;
    for (auto* list : {g_ContainerBoxX, g_ContainerBoxY, g_LifeBoxX, g_LifeBoxY})
        std::fill_n(list, REMEMBERED_BOX_COUNT, 0u);
    g_Stage = 0;
    // An earlier test's FixtureMap may be gone by now, so its pointer must not survive.
    g_Map = nullptr;
    g_MapWidth = g_MapHeight = 0;
    g_StageFrame = 0;
    g_EndingMode = 0;
    g_CameraX = g_CameraY = g_ViewX = g_ViewY = 0;
    g_WaveX = g_WaveY = g_PrevWaveX = g_PrevWaveY = 0;
    g_WaveMode = WAVE_NONE;
    g_WaveClock = 0;
    g_FadeOutLevel = g_FadeInLevel = g_FadeStep = 0;
    g_UnderWater = g_Darkness = 0;
    g_SwitchCountdown = g_LightTimer = g_LightLevel = 0;
    g_CurrentBgm = 0;
    g_Record = SaveRecord{};
    g_Background = g_PendingBackground = 0;
    // Stages count from 1, so the last number is STAGE_COUNT itself.
    for (std::uint16_t stage = 1; stage <= STAGE_COUNT; ++stage) SetStageSource(stage, nullptr);
}

FixtureMap::FixtureMap(std::uint16_t width, std::uint16_t height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width) * height, 0) {}

void FixtureMap::Set(std::uint32_t col, std::uint32_t row, std::uint16_t value) {
    // Cells lie row by row: in a map 20 wide, column 3 of row 2 is cell 43. The column must stay
    // below the width, since at() checks only the whole index.
    cells_.at(col + row * width_) = value;
}

void FixtureMap::Fill(std::uint32_t col0, std::uint32_t row0, std::uint32_t col1,
                      std::uint32_t row1, std::uint16_t value) {
    for (std::uint32_t row = row0; row <= row1; ++row)
        for (std::uint32_t col = col0; col <= col1; ++col) Set(col, row, value);
}

void FixtureMap::Install() {
    // Nothing is copied, so a later Set shows in the installed map at once.
    g_Map = cells_.data();
    g_MapWidth = width_;
    g_MapHeight = height_;
}

FixtureStage::FixtureStage(std::uint16_t width, std::uint16_t height)
    : width_(width), height_(height), map_(static_cast<std::size_t>(width) * height, 0) {}

void FixtureStage::SetTile(std::uint32_t col, std::uint32_t row, std::uint16_t value) {
    map_.at(col + row * width_) = value;
}

void FixtureStage::AddObject(std::uint16_t kind, std::uint16_t row, std::uint16_t col) {
    // The row goes before the column here, unlike in SetTile.
    objects_.insert(objects_.end(), {kind, row, col});
}

const StageData& FixtureStage::Data() {
    // Four header words, the first being the object count, then the map, then three words per
    // object: a 20 x 15 map with 2 objects takes 4 + 300 + 6 = 310.
    block_ = {static_cast<std::uint16_t>(objects_.size() / 3), 0, 0, 0};
    block_.insert(block_.end(), map_.begin(), map_.end());
    block_.insert(block_.end(), objects_.begin(), objects_.end());
    data_ = {block_.data(), static_cast<std::uint32_t>(block_.size()), width_, height_};
    return data_;
}

void StepPlayUpdate() {
    UpdateObjects();
    TickCountdown();
    UpdateCamera(FindObject(KIND_PLAYER));
    // The commit comes last because it copies the working positions that the updates wrote.
    CommitObjects();
}

void DrawWorld() {
    DrawBackground();
    DrawMap();
    // The tick precedes DrawDarkness, so a timer that runs out dims this same frame.
    TickLightTimer();
    DrawDarkness();
    DrawObjects();
    if (g_UnderWater != 0) DrawTint(64, 0, 0, 128);
}

CObject* SpawnScripted(std::uint32_t x, std::uint32_t y) {
    return SpawnObject(x, y, KIND_UNUSED200);
}

}  // namespace gamecore
