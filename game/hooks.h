// The game side of the framework's hooks.
#pragma once

enum TextureSlotName {
    TEX_TILES = 0,
    TEX_TITLE = 1,
    TEX_BACKGROUND = 2,
    TEX_MASK = 3,
    TEX_LOGO = 4,
    TEX_FONT = 5,
    TEX_UNITS = 6,
};

void ResetToTitle();
void InitFonts();
