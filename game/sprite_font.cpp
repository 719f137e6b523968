#include "game/sprite_font.h"

CSpriteFont::CSpriteFont()
    : slot(0), originX(0), originY(0), cellWidth(16), cellHeight(16), scale(1.0f) {}

CSpriteFont::~CSpriteFont() {}

void CSpriteFont::Set(int textureSlot, int x, int y, int width, int height, float glyphScale) {
    slot = textureSlot;
    originX = x;
    originY = y;
    cellWidth = width;
    cellHeight = height;
    scale = glyphScale;
}
