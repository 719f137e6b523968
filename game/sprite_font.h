// The game's bitmap font: glyphs in equal cells of a texture slot, 16 to a row, drawn one
// scaled sprite per character.
#pragma once

#include <cstdint>

class CSpriteFont {
public:
    CSpriteFont();
    virtual ~CSpriteFont();

    virtual int DrawChar(int x, int y, char c);
    // Draws the first `count` characters of `text`; the caller guarantees that many exist.
    virtual int DrawString(int x, int y, const char* text, int count);
    // Formats into 256 characters (the rest is cut) and draws the result.
    virtual int Printf(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Keeps the current values as the saved ones, then takes the arguments.
    virtual int Set(std::uint16_t textureSlot, int glyphOriginX, int glyphOriginY, int width,
                    int height, float glyphScale);
    virtual std::uint16_t GetSavedSlot();
    virtual int GetSavedWidth();
    virtual int GetSavedHeight();
    virtual float GetSavedScale();
    virtual std::uint16_t GetSlot();
    virtual int GetWidth();
    virtual int GetHeight();
    virtual float GetScale();

private:
    std::uint16_t slot = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t cellWidth = 11;
    std::int32_t cellHeight = 17;
    float scale = 1.0f;
    std::uint16_t savedSlot = 0;
    std::int32_t savedOriginX = 0;
    std::int32_t savedOriginY = 0;
    std::int32_t savedCellWidth = 0;
    std::int32_t savedCellHeight = 0;
    float savedScale = 0.0f;
};

extern CSpriteFont g_TextFont;
extern CSpriteFont g_IconFont;
