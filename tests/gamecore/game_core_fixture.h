// Seams for the game-core tests: the game's globals back at their start values, a fixture map,
// and frames stepped in the game scene's order.
#pragma once

#include <cstdint>
#include <vector>

#include "game/object.h"
#include "game/stage_data.h"

namespace gamecore {

// Every global of the game core back to its value at program start, the pool empty (every
// record free with no-op callbacks) and no stage override installed.
void ResetGameGlobals();

// A map of width x height tiles, all 0 until set, installed as the current map.
class FixtureMap {
public:
    FixtureMap(std::uint16_t width, std::uint16_t height);
    void Set(std::uint32_t col, std::uint32_t row, std::uint16_t value);
    // Fills the cells of columns [col0, col1] and rows [row0, row1].
    void Fill(std::uint32_t col0, std::uint32_t row0, std::uint32_t col1, std::uint32_t row1,
              std::uint16_t value);
    void Install();

private:
    std::uint16_t width_;
    std::uint16_t height_;
    std::vector<std::uint16_t> cells_;
};

// A level-data block built in memory from a map and an object list.
class FixtureStage {
public:
    FixtureStage(std::uint16_t width, std::uint16_t height);
    void SetTile(std::uint32_t col, std::uint32_t row, std::uint16_t value);
    void AddObject(std::uint16_t kind, std::uint16_t row, std::uint16_t col);
    // The block as LoadStage reads it; valid until the next change.
    const StageData& Data();

private:
    std::uint16_t width_;
    std::uint16_t height_;
    std::vector<std::uint16_t> map_;
    std::vector<std::uint16_t> objects_;
    std::vector<std::uint16_t> block_;
    StageData data_{};
};

// One frame of play without its drawing: updates, countdown, camera, commit.
void StepPlayUpdate();
// The world draw of a play frame: background, map, darkness, objects, water tint.
void DrawWorld();

// A record of an unused kind at the given pixel position, for tests that script behaviour
// through its callbacks.
CObject* SpawnScripted(std::uint32_t x, std::uint32_t y);

}  // namespace gamecore
