// The player fixture with a sprite sheet whose 16 x 16 cells each have a colour of their own,
// so a picture read back tells which sprite (and which half of it) was drawn where.
#pragma once

#include <cstdint>

#include "../player/player_fixture.h"

namespace itemstest {

constexpr std::uint32_t kBackground = 0xFF406080;

// The colour of the sheet's 16 x 16 cell that holds texel (x, y).
std::uint32_t CellColor(int x, int y);

class ItemsTest : public playertest::PlayerTest {
protected:
    // Also forgets the opened boxes of earlier tests.
    void SetUp() override;
    void LoadSheet();
    // Loads a plain white mask, so the darkness and tints draw.
    void LoadMask();
    // A solid floor with the player standing on it at x.
    void StandAt(std::uint32_t x);
    // A kind placed as a stage list places it, with its first `frames` frames run.
    CObject* Place(std::uint16_t kind, std::uint32_t x, std::uint32_t y, int frames = 0);
    // The picture's pixel at a screen position; the background where nothing was drawn.
    std::uint32_t Pixel(int x, int y) const { return picture->At(x, y); }
};

}  // namespace itemstest
