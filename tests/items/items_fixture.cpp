/*
 * Prepares what the item tests share: a colour-coded sprite sheet, a white mask, a player standing
 * on a floor and objects placed in the pool, with the checkpoint cleared after the base set-up.
 */
#include "items_fixture.h"

#include "framework/graphics.h"
#include "game/checkpoint.h"
#include "game/hooks.h"
#include "game/object_pool.h"

namespace itemstest {

std::uint32_t CellColor(int x, int y) {
    if (x == 0 && y == 0) return 0xFF00FF;  // the colour key
    // Texel (24, 280) is in column 1, row 17: red 1 * 7 + 10 = 17, green 17 * 7 + 10 = 129. The
    // last cell, 31, gives 227, so a byte holds it.
    return 0xFF000000u | static_cast<std::uint32_t>((x / 16) * 7 + 10) << 16 |
           static_cast<std::uint32_t>((y / 16) * 7 + 10) << 8 | 0x80;
}

void ItemsTest::SetUp() {
    PlayerTest::SetUp();
    ResetCheckpoint();
}

void ItemsTest::LoadSheet() {
    screen->WriteBitmap("unit/u_unit01.bmp", 512, 512, CellColor);
    ASSERT_EQ(g_Graphics.CreateTexture(TEX_UNITS, "./unit/u_unit01.bmp", COLORKEY_TOPLEFT), 0);
}

void ItemsTest::LoadMask() {
    screen->WriteBitmap("bg/b_mask.bmp", 320, 240, [](int, int) { return 0xFFFFFFu; });
    ASSERT_EQ(g_Graphics.CreateTexture(TEX_MASK, "./bg/b_mask.bmp", 0), 0);
}

void ItemsTest::StandAt(std::uint32_t x) {
    SolidFloor();
    SpawnPlayer(x, kFloorY);
    Frames(2);
}

CObject* ItemsTest::Place(std::uint16_t kind, std::uint32_t x, std::uint32_t y, int frames) {
    CObject* o = SpawnObject(x, y, kind);
    Frames(frames);
    return o;
}

}  // namespace itemstest
