// The bitmap font on the read-back picture: each glyph from its cell, scaled, advanced, cut.
#include <string>

#include "font_sheet.h"
#include "game/hooks.h"
#include "game/sprite_font.h"
#include "gtest/gtest.h"
#include "screen_fixture.h"

namespace {

using gameflow::CellOf;
using gameflow::Texel;
using gameflow::TexelAt;

class SpriteFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.Ready());
        ASSERT_TRUE(gameflow::LoadFontSheet(screen));
    }
    // Whether the w x h pixels from (x, y) show the texels from `cell` one to one.
    static ::testing::AssertionResult ShowsCell(const gamecore::Picture& picture, int x, int y,
                                                Texel cell, int w = 16, int h = 16) {
        for (int dy = 0; dy < h; ++dy) {
            for (int dx = 0; dx < w; ++dx) {
                const Texel expected{cell.x + dx, cell.y + dy};
                if (expected == Texel{0, 0}) continue;  // the key colour
                const auto texel = TexelAt(picture, x + dx, y + dy);
                if (!texel || !(*texel == expected))
                    return ::testing::AssertionFailure()
                           << "pixel " << x + dx << "," << y + dy << " is not texel " << expected.x
                           << "," << expected.y;
            }
        }
        return ::testing::AssertionSuccess();
    }
    gamecore::Screen screen;
};

TEST_F(SpriteFontTest, EachCharacterDrawsItsCellAndAdvancesOneCell) {
    struct Case {
        char c;
        Texel textCell;
    };
    const Case cases[] = {
        {'A', {16, 32}}, {'B', {32, 32}},  {'0', {0, 16}},      {'/', {240, 0}},
        {'!', {16, 0}},  {'~', {224, 80}}, {'\x7F', {240, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << static_cast<int>(c.c));
        EXPECT_EQ(CellOf(c.c, gameflow::kTextOrigin), c.textCell);
        const std::string text = {c.c, c.c};
        const auto picture = screen.Draw([&] { g_TextFont.DrawString(10, 20, text.c_str(), 2); });
        EXPECT_TRUE(ShowsCell(picture, 10, 20, c.textCell));
        EXPECT_TRUE(ShowsCell(picture, 26, 20, c.textCell));
        EXPECT_TRUE(gameflow::Blank(picture, 42, 20));
        EXPECT_TRUE(gameflow::Blank(picture, 10, 36));
    }
    const auto icon = screen.Draw([] { g_IconFont.DrawChar(100, 50, '!'); });
    EXPECT_TRUE(ShowsCell(icon, 100, 50, {16, 96}));
    const auto life = screen.Draw([] { g_IconFont.DrawString(0, 0, "A:", 2); });
    EXPECT_TRUE(ShowsCell(life, 0, 0, {16, 128}));
    EXPECT_TRUE(ShowsCell(life, 16, 0, {160, 112}));
}

TEST_F(SpriteFontTest, CountsOfZeroOrLessDrawNothingAndEveryCharacterTakesACell) {
    for (int count : {0, -1, -300}) {
        const auto picture = screen.Draw([&] { g_TextFont.DrawString(10, 20, "AB", count); });
        EXPECT_TRUE(gameflow::Blank(picture, 0, 0, 320, 240)) << count;
    }
    // A line feed is a glyph like any other: it takes the middle cell, from the cell of index
    // -22 (column -6, row -1), which lies outside the sheet for the text font.
    const auto picture = screen.Draw([] { g_TextFont.DrawString(0, 0, "A\nB", 3); });
    EXPECT_TRUE(ShowsCell(picture, 0, 0, CellOf('A', 0)));
    EXPECT_TRUE(gameflow::Blank(picture, 16, 0));
    EXPECT_TRUE(ShowsCell(picture, 32, 0, CellOf('B', 0)));
    // The icon font's cells below the space reach into the rows above its origin.
    const auto icon = screen.Draw([] { g_IconFont.DrawString(0, 0, "\x10", 1); });
    EXPECT_TRUE(ShowsCell(icon, 0, 0, {0, 96 - 16}));
}

TEST_F(SpriteFontTest, GlyphsOutsideTheSheetDrawNothing) {
    for (char c : {'\0', '\x01', '\x1F', '\x80', '\xC8', '\xFF'}) {
        const auto picture = screen.Draw([&] { g_TextFont.DrawString(40, 40, &c, 1); });
        EXPECT_TRUE(gameflow::Blank(picture, 0, 0, 320, 240)) << static_cast<int>(c);
    }
}

TEST_F(SpriteFontTest, ScaleSetsTheGlyphSizeAndTheAdvance) {
    CSpriteFont font;
    font.Set(TEX_FONT, 0, 0, 16, 16, 2.0f);
    auto picture = screen.Draw([&] { font.DrawString(0, 0, "AB", 2); });
    // Each texel covers 2 x 2 pixels; B starts 32 pixels on.
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 64; x += 3) {
            const Texel expected =
                x < 32 ? Texel{16 + x / 2, 32 + y / 2} : Texel{32 + (x - 32) / 2, 32 + y / 2};
            EXPECT_EQ(TexelAt(picture, x, y), expected) << x << "," << y;
        }
    EXPECT_TRUE(gameflow::Blank(picture, 64, 0, 32, 32));
    EXPECT_TRUE(gameflow::Blank(picture, 0, 32, 64, 16));

    // Cells 11 wide at scale 1.5: 16 pixels wide, 16 apart, the advance truncated each step.
    font.Set(TEX_FONT, 0, 0, 11, 17, 1.5f);
    picture = screen.Draw([&] { font.DrawString(0, 0, "!!!!", 4); });
    for (int k = 0; k < 4; ++k) {
        // The cell of '!' is column 1 of row 0: texels from (11, 0).
        EXPECT_EQ(TexelAt(picture, 16 * k, 0), (Texel{11, 0})) << k;
        EXPECT_EQ(TexelAt(picture, 16 * k + 15, 24), (Texel{21, 16})) << k;
    }
    EXPECT_TRUE(gameflow::Blank(picture, 64, 0, 16, 25));
    EXPECT_TRUE(gameflow::Blank(picture, 0, 25, 64, 8));

    font.Set(TEX_FONT, 0, 0, 16, 16, 1.0f);
    picture = screen.Draw([&] { font.DrawString(5, 7, "AB", 2); });
    EXPECT_TRUE(ShowsCell(picture, 5, 7, CellOf('A', 0)));
    EXPECT_TRUE(ShowsCell(picture, 21, 7, CellOf('B', 0)));
}

TEST_F(SpriteFontTest, SetKeepsThePreviousValuesAndTheConstructorsDefaults) {
    CSpriteFont font;
    EXPECT_EQ(font.GetSlot(), 0);
    EXPECT_EQ(font.GetWidth(), 11);
    EXPECT_EQ(font.GetHeight(), 17);
    EXPECT_EQ(font.GetScale(), 1.0f);
    EXPECT_EQ(font.GetSavedSlot(), 0);
    EXPECT_EQ(font.GetSavedWidth(), 0);
    EXPECT_EQ(font.GetSavedHeight(), 0);
    EXPECT_EQ(font.GetSavedScale(), 0.0f);
    EXPECT_EQ(font.Set(5, 0, 0, 16, 16, 1.0f), 0);
    EXPECT_EQ(font.Set(7, 0, 96, 12, 14, 1.5f), 0);
    EXPECT_EQ(font.GetSavedSlot(), 5);
    EXPECT_EQ(font.GetSavedWidth(), 16);
    EXPECT_EQ(font.GetSavedHeight(), 16);
    EXPECT_EQ(font.GetSavedScale(), 1.0f);
    EXPECT_EQ(font.GetSlot(), 7);
    EXPECT_EQ(font.GetWidth(), 12);
    EXPECT_EQ(font.GetHeight(), 14);
    EXPECT_EQ(font.GetScale(), 1.5f);
}

TEST_F(SpriteFontTest, PrintfFormatsAndDrawsAtMost255Characters) {
    auto picture = screen.Draw([] { g_TextFont.Printf(100, 100, "%d", 42); });
    EXPECT_EQ(gameflow::ReadGlyphs(picture, 100, 100, 2, 0), "42");
    EXPECT_TRUE(gameflow::Blank(picture, 132, 100));

    // One-texel cells make a 300-character text fit the screen: one pixel per glyph.
    CSpriteFont font;
    font.Set(TEX_FONT, 0, 0, 1, 1, 1.0f);
    const std::string text(300, 'A');  // 'A' is glyph 33: texel (1, 2)
    picture = screen.Draw([&] { font.Printf(0, 0, "%s", text.c_str()); });
    for (int x = 0; x < 255; ++x) ASSERT_EQ(TexelAt(picture, x, 0), (Texel{1, 2})) << x;
    EXPECT_FALSE(TexelAt(picture, 255, 0));
    EXPECT_TRUE(gameflow::Blank(picture, 255, 0, 65, 1));

    // Text taken from data is an argument, never a format.
    picture = screen.Draw([] { g_TextFont.Printf(0, 0, "%s", "%d%%"); });
    EXPECT_EQ(gameflow::ReadGlyphs(picture, 0, 0, 4, 0), "%d%%");
}

}  // namespace
