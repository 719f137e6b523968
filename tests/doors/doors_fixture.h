// The game scene run through the program's own frame on a fixture stage with scripted keys,
// for doors, the goal and the checkpoint; and a sprite sheet whose cells name themselves.
#pragma once

#include <cstdint>

#include "../gamecore/game_core_fixture.h"
#include "../gamecore/screen_fixture.h"
#include "game/object.h"
#include "gtest/gtest.h"

namespace doorstest {

// Each 32 x 32 cell of the sheet is a flat colour naming the cell; the top-left texel is the
// colour key.
std::uint32_t CellColor(int x, int y);
// Writes that sheet and loads it as the sprite sheet.
void LoadCellSheet(gamecore::Screen& screen);

class SceneTest : public ::testing::Test {
protected:
    static constexpr std::uint16_t kWidth = 40;
    static constexpr std::uint16_t kHeight = 10;
    // The floor's top: rows 8 and 9 are solid.
    static constexpr std::uint32_t kFloorY = 256;

    void SetUp() override;
    void TearDown() override;

    // Pixel foot point of a stage-list entry.
    static std::uint32_t ColX(std::uint16_t col) { return col * 32u + 16; }
    static std::uint32_t RowY(std::uint16_t row) { return row * 32u + 32; }

    // Starts stage 1 from the fixture stage and lets the player settle on its feet.
    void StartStage();
    void Frame();
    void Frames(int count);
    // The key goes down on one frame and comes up before the next.
    void Press(int scanCode);
    void Hold(int scanCode, bool down);
    // Frames until both halves of the fade are over, at most `limit`; returns how many ran.
    int FramesUntilFadeEnds(int limit = 200);
    // The player dies where it stands; runs the death fall and the restart of the stage.
    void LoseLife();
    gamecore::Picture Picture() const;
    std::int32_t PlayerX() const { return static_cast<std::int32_t>(player->x >> 8); }
    std::int32_t PlayerY() const { return static_cast<std::int32_t>(player->y >> 8); }
    int CountKind(std::uint16_t kind) const;

    gamecore::Screen screen;
    gamecore::FixtureStage stage{kWidth, kHeight};
    CObject* player = nullptr;
};

}  // namespace doorstest
