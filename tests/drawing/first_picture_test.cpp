// The game's start-up loads its bitmaps, and sprites drawn from them show on screen.
#include <filesystem>
#include <string>

#include "bmp_writer.h"
#include "drawing_fixture.h"
#include "framework/hooks.h"
#include "game/hooks.h"
#include "platform/directinput8.h"
#include "platform/testing.h"
#include "support/child_process.h"

namespace drawingtest {
namespace {

constexpr std::uint32_t kKey = 0xFF00FF;

// Sheets whose top-left pixel is the key colour, which also fills every fourth column.
std::string KeyedSheet(int size) {
    // Columns 3, 7, 11 and so on are key, plus pixel (0, 0); the rest is Distinct without its
    // alpha byte, as the file holds 24-bit colour.
    return Bmp24(size, size, [](int x, int y) {
        return (x == 0 && y == 0) || x % 4 == 3 ? kKey : Distinct(x, y) & 0xFFFFFF;
    });
}

// The writer is passed in because one test writes to the fixture's folder and the other to a
// folder of its own.
void WriteAssets(const std::function<void(const std::string&, const std::string&)>& write) {
    write("stage/m_stage.bmp", KeyedSheet(64));
    write("bg/b_grass.bmp", Bmp24(320, 240, [](int x, int y) { return (x * 3 + y) & 0xFF; }));
    write("bg/b_mask.bmp", Bmp24(320, 240, [](int, int) { return 0xFFFFFFu; }));
    write("unit/u_unit01.bmp", KeyedSheet(100));
    write("unit/u_font.bmp", KeyedSheet(32));
    write("unit/u_logo.bmp", KeyedSheet(16));
}

// Paths as the log prints them, in the order the loads must appear.
const char* const kLoadOrder[] = {"./stage/m_stage.bmp", "./bg/b_grass.bmp",  "./bg/b_mask.bmp",
                                  "./unit/u_unit01.bmp", "./unit/u_font.bmp", "./unit/u_logo.bmp"};

using FirstPictureTest = DrawingTest;

TEST_F(FirstPictureTest, PostStartUpLoadsTheSixBitmapsInOrder) {
    WriteAssets([&](const std::string& name, const std::string& bytes) { Write(name, bytes); });
    EXPECT_EQ(PostStartUp(), 0);
    std::vector<std::string> loads;
    // rfind with position 0 is a prefix test. A failed load with that prefix would be counted too,
    // and the text comparison below would then reject it.
    for (const std::string& line : LogLines())
        if (line.rfind("CXGraphics::CreateTexture", 0) == 0) loads.push_back(line);
    ASSERT_EQ(loads.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(loads[i], std::string("CXGraphics::CreateTexture\t: Succeeded. / texfile ") +
                                kLoadOrder[i]);
    const int slots[] = {TEX_TILES, TEX_TITLE, TEX_MASK, TEX_UNITS, TEX_FONT, TEX_LOGO};
    // Texture sides are powers of two: 320 x 240 needs 512, 100 needs 128, and 64, 32 and 16 fit
    // as they are.
    const int sizes[] = {64, 512, 512, 128, 32, 16};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(g_Graphics.texture[slots[i]], nullptr) << slots[i];
        EXPECT_EQ(g_Graphics.textureWidth[slots[i]], sizes[i]) << slots[i];
    }
    EXPECT_EQ(g_Graphics.colorKey[TEX_UNITS], 0xFF000000u | kKey);
    EXPECT_EQ(g_Graphics.colorKey[TEX_TITLE], 0u);

    // Sprites from the keyed sheet: key pixels let the background through, the rest is 1:1.
    const std::uint32_t background = 0xFF405060;
    Frame frame = Draw(
        [] {
            // This picture covers the whole screen, so it, not the clear colour, is what shows
            // through the key pixels of the two sprites drawn after it.
            g_Graphics.effect.DrawSprite(TEX_TITLE, 0, 0, 0, 0, 320, 240, 0);
            g_Graphics.effect.DrawSprite(TEX_UNITS, 40, 30, 0, 0, 32, 32, 0);
            g_Graphics.effect.DrawSprite(TEX_UNITS, 200, 100, 64, 32, 32, 32, FLIP_H);
        },
        background);
    auto title = [](int x, int y) { return 0xFF000000u | ((x * 3 + y) & 0xFF); };
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            std::uint32_t expected = title(x, y);
            if (x >= 40 && x < 72 && y >= 30 && y < 62) {
                int sx = x - 40, sy = y - 30;
                if (!((sx == 0 && sy == 0) || sx % 4 == 3)) expected = Distinct(sx, sy);
            } else if (x >= 200 && x < 232 && y >= 100 && y < 132) {
                // The mirrored sprite reads its columns backwards: x 200 takes source column 95
                // and x 231 takes 64. Column 95 is a key column (95 % 4 is 3), so the title shows
                // there.
                int sx = 64 + 31 - (x - 200), sy = 32 + y - 100;
                if (sx % 4 != 3) expected = Distinct(sx, sy);
            }
            ASSERT_EQ(frame.At(x, y), expected) << x << "," << y;
        }
}

TEST(FirstPictureProgramTest, AWholeRunWithTheAssetsLogsSixLoads) {
    testsupport::TempFolder folder;
    WriteAssets([&](const std::string& name, const std::string& bytes) {
        std::string path = folder.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testsupport::WriteFile(path, bytes);
    });
    auto result = testsupport::RunProgram(folder.Path(), [] {
        platform::testing::Reset();
        // The answer is queued before the program can ask, and Escape goes down at frame 2 so that
        // the run ends.
        platform::testing::QueueMessageBoxAnswer(IDNO);
        platform::testing::SetFrameHook([](int frame) {
            if (frame == 2) platform::testing::SetKey(DIK_ESCAPE, true);
        });
    });
    EXPECT_EQ(result.exitCode, 0);
    std::size_t at = 0;
    for (const char* file : kLoadOrder) {
        // The search starts at the previous match, so a load out of order is not found. Once one
        // is missing, the position stays npos and the later ones fail too.
        at = result.log.find(
            std::string("CXGraphics::CreateTexture\t: Succeeded. / texfile ") + file + "\r\n", at);
        EXPECT_NE(at, std::string::npos) << file;
    }
    EXPECT_EQ(result.log.find("Failed"), std::string::npos);
}

}  // namespace
}  // namespace drawingtest
