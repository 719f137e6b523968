// The background, the map and the objects' pass on the read-back picture, and play frames
// stepped in the game scene's order on a fixture stage.
#include "framework/graphics.h"
#include "game/camera.h"
#include "game/hooks.h"
#include "game/object_kinds.h"
#include "game/object_pool.h"
#include "game/stage.h"
#include "game/state.h"
#include "game_core_fixture.h"
#include "gtest/gtest.h"
#include "screen_fixture.h"

extern const StageData g_FixtureStages[1];

namespace {

using gamecore::Near;

constexpr std::uint32_t kBackground = 0xFF406080;

// Each tile of the sheet is one flat colour that names its value.
std::uint32_t TileColor(int value) {
    return 0xFF000000u | static_cast<std::uint32_t>(value & 0xFF) << 16 |
           static_cast<std::uint32_t>(0x40 + (value >> 8) * 0x20) << 8 | 0x11;
}

// Each 32 x 32 cell of the sprite sheet is one flat colour that names the cell.
std::uint32_t SheetCellColor(int cellX, int cellY) {
    return 0xFF000000u | static_cast<std::uint32_t>(cellX * 8 + 1) << 16 |
           static_cast<std::uint32_t>(cellY * 8 + 1) << 8 | 0x55;
}

// A background whose columns all differ.
std::uint32_t BackdropColor(int x) {
    return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 |
           static_cast<std::uint32_t>(0x10 + (x >> 8) * 0x80) << 8 | 0x33;
}

class WorldDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        gamecore::ResetGameGlobals();
        ASSERT_TRUE(screen.Ready());
    }
    void TearDown() override { gamecore::ResetGameGlobals(); }
    void LoadTileSheet() {
        screen.WriteBitmap("stage/m_stage.bmp", 1024, 1024,
                           [](int x, int y) { return TileColor(x / 32 + (y / 32) * 32); });
        ASSERT_EQ(g_Graphics.CreateTexture(TEX_TILES, "./stage/m_stage.bmp", COLORKEY_TOPLEFT), 0);
    }
    void WriteBackdrop(const char* name) {
        screen.WriteBitmap(name, 320, 240, [](int x, int) { return BackdropColor(x); });
    }
    gamecore::Screen screen;
};

TEST_F(WorldDrawTest, Stage5DrawsTheGradientOverItsBitmap) {
    screen.WriteBitmap("bg/b_aqua.bmp", 320, 240, [](int, int) { return 0xFF0000u; });
    LoadStage(5);
    ASSERT_NE(g_Graphics.texture[TEX_BACKGROUND], nullptr);  // the bitmap is there
    const gamecore::Picture picture = screen.Draw([] { DrawBackground(); }, kBackground);
    EXPECT_TRUE(Near(picture.At(0, 0), 0xFF0080FF, 3));
    EXPECT_TRUE(Near(picture.At(319, 239), 0xFF000080, 3));
    EXPECT_TRUE(Near(picture.At(160, 120), 0xFF0040C0, 4));
}

TEST_F(WorldDrawTest, TheBackgroundScrollsAtHalfSpeedAndRepeatsEvery640Pixels) {
    WriteBackdrop("bg/b_grass.bmp");
    LoadStage(1);
    struct Case {
        std::uint32_t cameraX;
        int screenX, column;
    };
    const Case cases[] = {
        {639, 0, 319}, {639, 1, 0},  {639, 319, 318}, {640, 0, 0},    {640, 319, 319},
        {0, 5, 5},     {100, 0, 50}, {100, 270, 0},   {1279, 0, 319},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << " x " << c.screenX);
        g_CameraX = c.cameraX;
        const gamecore::Picture picture = screen.Draw([] { DrawBackground(); }, kBackground);
        EXPECT_EQ(picture.At(c.screenX, 100), BackdropColor(c.column));
    }
}

TEST_F(WorldDrawTest, TheMapDrawsItsVisibleCellsFromTheTileSheet) {
    LoadTileSheet();
    gamecore::FixtureMap map(20, 15);
    map.Set(0, 0, 40);
    map.Set(1, 1, 255);
    map.Set(2, 0, 36);  // below 37: never drawn
    map.Set(3, 0, 37);
    map.Set(19, 14, 100);
    map.Set(19, 0, 300);
    map.Install();
    struct Case {
        std::uint32_t viewX, viewY;
        int x, y;
        std::uint32_t color;
    };
    const Case cases[] = {
        {0, 0, 5, 5, TileColor(40)},       {0, 0, 40, 40, TileColor(255)},
        {0, 0, 70, 5, kBackground},        {0, 0, 100, 5, TileColor(37)},
        {10, 5, 22, 27, TileColor(255)},   {10, 5, 21, 26, TileColor(40)},
        {10, 5, 21, 27, kBackground},      {320, 240, 300, 220, TileColor(100)},
        {320, 0, 300, 10, TileColor(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "view " << c.viewX << "," << c.viewY << " at " << c.x << "," << c.y);
        g_ViewX = c.viewX;
        g_ViewY = c.viewY;
        const gamecore::Picture picture = screen.Draw([] { DrawMap(); }, kBackground);
        EXPECT_EQ(picture.At(c.x, c.y), c.color);
    }
}

TEST_F(WorldDrawTest, Stage8AnimatesItsBottomStripAfterTheObjects) {
    screen.WriteBitmap("unit/u_unit01.bmp", 512, 512,
                       [](int x, int y) { return SheetCellColor(x / 32, y / 32); });
    ASSERT_EQ(g_Graphics.CreateTexture(TEX_UNITS, "./unit/u_unit01.bmp", 0), 0);
    struct Case {
        std::uint16_t stage;
        std::uint32_t frame;
        int x;
        std::uint32_t color;
    };
    const Case cases[] = {
        {8, 9, 0, SheetCellColor(1, 6)},    {8, 9, 27, SheetCellColor(1, 6)},
        {8, 7, 319, SheetCellColor(0, 6)},  {8, 30, 100, SheetCellColor(3, 6)},
        {8, 49, 100, SheetCellColor(2, 6)}, {7, 9, 0, kBackground},
    };
    g_CameraX = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " frame " << c.frame);
        g_Stage = c.stage;
        g_FrameCount = c.frame;
        const gamecore::Picture picture = screen.Draw([] { DrawObjects(); }, kBackground);
        EXPECT_EQ(picture.At(c.x, 220), c.color);
        EXPECT_EQ(picture.At(c.x, 215), kBackground);
    }
}

// A stage start and play frames in the game scene's order on the fixture stage: the first
// frame snaps the camera to the player, the map is drawn under it, and the records, whose
// kinds are still init stubs, neither move nor draw.
TEST_F(WorldDrawTest, PlayFramesOnTheFixtureStage) {
    LoadTileSheet();
    WriteBackdrop("bg/b_cave.bmp");
    SetStageSource(3, &g_FixtureStages[0]);
    g_Stage = 3;
    LoadStage(g_Stage);
    SpawnStageObjects();
    UpdateObjects();
    const CObject* player = FindObject(KIND_PLAYER);
    ASSERT_NE(player, nullptr);
    const std::uint32_t startX = player->x;
    gamecore::Picture picture(std::vector<std::uint32_t>(), 0);
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        g_FrameCount = frame;
        picture = screen.Draw(
            [] {
                gamecore::StepPlayUpdate();
                gamecore::DrawWorld();
            },
            kBackground);
    }
    // Player at (80, 288) in a 384 x 320 map: camera x clamped to 0, y to 80.
    EXPECT_EQ(g_CameraX, 0u);
    EXPECT_EQ(g_CameraY, 80u);
    EXPECT_EQ(player->x, startX);
    EXPECT_EQ(player->screenX, 80);
    EXPECT_EQ(player->screenY, 208);
    EXPECT_EQ(picture.At(70, 90), TileColor(40));                 // the scenery at column 2, row 5
    EXPECT_EQ(picture.At(200, 20), TileColor(224));               // the one-way floor of row 3
    EXPECT_EQ(picture.At(165, 8 * 32 - 80 + 4), TileColor(768));  // the glancing solid cell
    EXPECT_EQ(picture.At(100, 40), BackdropColor(100));           // the backdrop between the tiles
    EXPECT_NE(picture.At(80, 200), BackdropColor(80));            // the player's sprite
}

}  // namespace
