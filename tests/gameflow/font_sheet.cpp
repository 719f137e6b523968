/*
 * Paints a font sheet whose colours hold their own coordinates and turns drawn pixels back into
 * texels, then characters. LoadFontSheet has to succeed before text is drawn; ReadGlyphs and Blank
 * both decode pixels through TexelAt.
 */
#include "font_sheet.h"

#include "framework/graphics.h"
#include "game/hooks.h"

namespace gameflow {

namespace {
constexpr std::uint32_t kMark = 0x40;
}

std::uint32_t SheetColor(int x, int y) {
    // Each coordinate gets one byte, so it must stay in 0..255, as on the 256 x 256 sheet: texel
    // (24, 40) becomes 0xFF182840.
    return 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 |
           kMark;
}

bool LoadFontSheet(gamecore::Screen& screen) {
    screen.WriteBitmap("unit/u_font.bmp", 256, 256, SheetColor);
    if (g_Graphics.CreateTexture(TEX_FONT, "./unit/u_font.bmp", COLORKEY_TOPLEFT) != 0)
        return false;
    InitFonts();
    return true;
}

std::optional<Texel> TexelAt(const gamecore::Picture& picture, int x, int y) {
    const std::uint32_t color = picture.At(x, y);
    if ((color & 0xFF) != kMark || (color >> 24) != 0xFF) return std::nullopt;
    return Texel{static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF)};
}

Texel CellOf(char c, int originY) {
    const int glyph = static_cast<signed char>(c) - 32;
    return {(glyph % 16) * 16, (glyph / 16) * 16 + originY};
}

std::string ReadGlyphs(const gamecore::Picture& picture, int x, int y, int count, int originY) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        const std::optional<Texel> texel = TexelAt(picture, x + 16 * k + 8, y + 8);
        if (!texel || texel->x % 16 != 8 || texel->y < originY || (texel->y - originY) % 16 != 8) {
            text += '?';
            continue;
        }
        // Inverse of CellOf: with originY 0, texel (24, 40) is column 1, row 2, so 32 + 1 + 32 =
        // 65, 'A'.
        text += static_cast<char>(32 + texel->x / 16 + (texel->y - originY) / 16 * 16);
    }
    return text;
}

// Pixels off the 320 x 240 screen are skipped, so an area wholly outside it counts as blank.
bool Blank(const gamecore::Picture& picture, int x, int y, int width, int height) {
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            if (x + dx >= 0 && x + dx < 320 && y + dy >= 0 && y + dy < 240 &&
                TexelAt(picture, x + dx, y + dy))
                return false;
    return true;
}

}  // namespace gameflow
