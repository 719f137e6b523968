/*
 * Draws text by cutting one cell per character out of a texture sheet and drawing it as a scaled
 * sprite. Single characters and formatted text both end in DrawString, which alone turns a
 * character into sheet coordinates. The sheet, origin, cell size and scale are state of the font
 * object and apply to later calls until Set changes them.
 */
#include "game/sprite_font.h"

#include <cstdarg>
#include <cstdio>

#include "framework/graphics.h"

namespace {

constexpr int kGlyphsPerRow = 16;
constexpr int kFirstGlyph = 32;  // the space is glyph 0
constexpr int kFormatBuffer = 256;

}  // namespace

CSpriteFont::CSpriteFont() = default;

CSpriteFont::~CSpriteFont() = default;

// The address of the parameter serves as a one-character text; DrawString goes by the count and
// needs no terminator.
int CSpriteFont::DrawChar(int x, int y, char c) {
    return DrawString(x, y, &c, 1);
}

// 'A' is 65, so its glyph is 33: column 1, row 2, which is source (11, 34) for the default 11 x 17
// cell and origin 0. Only x advances, so a line break in the text does not start a new line.
int CSpriteFont::DrawString(int x, int y, const char* text, int count) {
    const int sheet = slot;
    const int left = originX;
    const int top = originY;
    const int w = cellWidth;
    const int h = cellHeight;
    const float size = scale;
    const int destWidth = static_cast<int>(static_cast<float>(w) * size);
    const int destHeight = static_cast<int>(static_cast<float>(h) * size);
    for (int k = 0; k < count; ++k) {
        // Characters are signed bytes: those below the space address cells left of and above
        // the origin, which for the text font lie outside the sheet.
        const int glyph = static_cast<signed char>(text[k]) - kFirstGlyph;
        const int srcX = (glyph % kGlyphsPerRow) * w + left;
        const int srcY = (glyph / kGlyphsPerRow) * h + top;
        g_Graphics.effect.DrawSpriteScaled(sheet, x, y, destWidth, destHeight, srcX, srcY, w, h, 0);
        // The position is cut to whole pixels after each character: a width of 11 at scale 1.5
        // gives x 0, 16, 32, not 0, 16, 33.
        x = static_cast<int>(static_cast<float>(x) + static_cast<float>(w) * size);
    }
    return 0;
}

int CSpriteFont::Printf(int x, int y, const char* format, ...) {
    char buffer[kFormatBuffer];
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf reports the untruncated length; only what the buffer holds is drawn.
    int length = wanted < 0 ? 0 : wanted;
    // The last byte of the buffer holds the terminator, so a result of 300 characters is drawn as
    // 255.
    if (length > kFormatBuffer - 1) length = kFormatBuffer - 1;
    DrawString(x, y, buffer, length);
    return 0;
}

// One earlier set of values is kept. A second call overwrites it with the values of the first, so
// nested changes cannot be undone from the saved fields alone.
int CSpriteFont::Set(std::uint16_t textureSlot, int glyphOriginX, int glyphOriginY, int width,
                     int height, float glyphScale) {
    savedSlot = slot;
    savedOriginX = originX;
    savedOriginY = originY;
    savedCellWidth = cellWidth;
    savedCellHeight = cellHeight;
    savedScale = scale;
    slot = textureSlot;
    originX = glyphOriginX;
    originY = glyphOriginY;
    cellWidth = width;
    cellHeight = height;
    scale = glyphScale;
    return 0;
}

// Until Set is first called the saved values are zeros, not the font's defaults.
std::uint16_t CSpriteFont::GetSavedSlot() {
    return savedSlot;
}
int CSpriteFont::GetSavedWidth() {
    return savedCellWidth;
}
int CSpriteFont::GetSavedHeight() {
    return savedCellHeight;
}
float CSpriteFont::GetSavedScale() {
    return savedScale;
}
std::uint16_t CSpriteFont::GetSlot() {
    return slot;
}
int CSpriteFont::GetWidth() {
    return cellWidth;
}
int CSpriteFont::GetHeight() {
    return cellHeight;
}
float CSpriteFont::GetScale() {
    return scale;
}
