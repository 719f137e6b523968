// The painters that turn art books and code into the game's bitmaps.
#pragma once

#include <string>

#include "art_book.h"
#include "image.h"
#include "regions.h"

namespace assetgen {

struct ArtSet {
    ArtBook units, font, logo, tiles;
    // Loads the four art files from `artDir`.
    bool Load(const std::string& artDir, std::string* error);
};

// A whole keyed sheet: key colour everywhere, then every region of the table.
Image PaintSheet(Sheet sheet, const ArtSet& art);

// Draws a text picture into a region by its anchor and flips.
void PaintPicture(Image& sheet, const Region& region, const ArtBook& book);

// Code-drawn regions.
void PaintTile(Image& sheet, int value, const ArtBook& tileArt);
void PaintPlatform(Image& sheet, const Region& region);
void PaintPushArrows(Image& sheet, const Region& region, int frame);
void PaintLavaStrip(Image& sheet, const Region& region, int frame);
void PaintTextGlyph(Image& sheet, const Region& region, const ArtBook& fontArt, char c);
void PaintLogo(Image& sheet, const Region& region, const ArtBook& logoArt, const ArtBook& fontArt);
void PaintTitlePanel(Image& sheet, const Region& region, const ArtBook& fontArt);

// The unkeyed bitmaps.
enum class Backdrop { Grass, Sea, Cave, Aqua, Forest, Dark };
Image PaintBackdrop(Backdrop which);
Image PaintMask();

}  // namespace assetgen
