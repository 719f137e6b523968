// A font sheet whose every texel names itself, so a picture tells which texel each pixel was
// drawn from, and text on screen reads back as characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "screen_fixture.h"

namespace gameflow {

struct Texel {
    int x, y;
    bool operator==(const Texel&) const = default;
};

// Red = texel x, green = texel y, blue = the sheet's mark. Texel (0, 0) is the key colour.
std::uint32_t SheetColor(int x, int y);
// Writes "unit/u_font.bmp", loads it into the font slot and sets up both fonts.
bool LoadFontSheet(gamecore::Screen& screen);
// The texel that a pixel shows, if it shows one of the sheet.
std::optional<Texel> TexelAt(const gamecore::Picture& picture, int x, int y);

// The top-left texel of the cell of character c in a font with 16 x 16 cells at originY.
Texel CellOf(char c, int originY);
constexpr int kTextOrigin = 0;
constexpr int kIconOrigin = 96;

// The characters of `count` 16-pixel glyphs drawn from (x, y), read by their centre texel;
// '?' where a cell shows no glyph of the font at originY.
std::string ReadGlyphs(const gamecore::Picture& picture, int x, int y, int count, int originY);
// Whether the 16 x 16 pixels from (x, y) show nothing of the sheet.
bool Blank(const gamecore::Picture& picture, int x, int y, int width = 16, int height = 16);

}  // namespace gameflow
