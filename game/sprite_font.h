// The game's bitmap font: glyphs in 16x16 cells of a texture slot.
#pragma once

class CSpriteFont {
public:
    CSpriteFont();
    ~CSpriteFont();
    void Set(int slot, int originX, int originY, int cellWidth, int cellHeight, float scale);

    int slot;
    int originX;
    int originY;
    int cellWidth;
    int cellHeight;
    float scale;
};

extern CSpriteFont g_TextFont;
extern CSpriteFont g_IconFont;
