/*
 * Paints sheets at a whole-number enlargement, outlines their regions and arranges the panels on
 * one picture. MakeContactSheet returns a single panel when `only` names one; any other value, a
 * misspelt name included, falls through to the combined layout. That layout uses fixed scales of
 * its own, and backdrops are drawn unscaled, so `scale` matters only for a single sheet.
 */
#include "contact_sheet.h"

#include <algorithm>

namespace assetgen {

namespace {

// Transparent texels show as a checkerboard so that holes and stray key pixels stand out.
Image Checkered(const Image& sheet, int scale) {
    Image out(sheet.Width() * scale, sheet.Height() * scale, {0, 0, 0});
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            Rgb c = sheet.At(x / scale, y / scale);
            // The squares are 4 output pixels wide at any scale: x = 5, y = 2 gives 1 + 0, which
            // is odd, so the darker grey.
            if (c == kKeyColor) c = ((x / 4 + y / 4) % 2) ? Rgb{60, 60, 68} : Rgb{84, 84, 92};
            out.Set(x, y, c);
        }
    return out;
}

Rgb OutlineColour(Fill fill) {
    switch (fill) {
        case Fill::Sprite:
            return {255, 230, 0};
        case Fill::Opaque:
            return {0, 220, 255};
        case Fill::Blank:
            return {255, 40, 40};
        default:
            return {60, 255, 60};
    }
}

void Outline(Image& img, int x, int y, int w, int h, Rgb c) {
    // The frame lies inside the rectangle, on its outermost pixels, so the outlines of adjoining
    // regions do not overwrite each other.
    for (int i = 0; i < w; ++i) {
        img.Set(x + i, y, c);
        img.Set(x + i, y + h - 1, c);
    }
    for (int i = 0; i < h; ++i) {
        img.Set(x, y + i, c);
        img.Set(x + w - 1, y + i, c);
    }
}

Image SheetPanel(const ArtSet& art, Sheet sheet, int scale) {
    Image panel = Checkered(PaintSheet(sheet, art), scale);
    for (const Region& r : AllRegions()) {
        if (r.sheet != sheet) continue;
        // Tile cells are outlined only when they are slopes, to keep the sheet legible.
        if (sheet == Sheet::Tiles && r.fill != Fill::SlopeRising && r.fill != Fill::SlopeFalling)
            continue;
        // Regions are given in sheet pixels, so position and size both grow with the panel: at
        // scale 2, x = 16 and w = 16 are outlined from column 32 to 63.
        Outline(panel, r.x * scale, r.y * scale, r.w * scale, r.h * scale, OutlineColour(r.fill));
    }
    return panel;
}

Image BackdropRow() {
    const Backdrop all[] = {Backdrop::Grass, Backdrop::Sea,    Backdrop::Cave,
                            Backdrop::Aqua,  Backdrop::Forest, Backdrop::Dark};
    // Each backdrop is shown twice side by side, as the game draws it, to show the seam;
    // three to a row.
    Image grid(3 * 648, 2 * 248, {0, 0, 0});
    // The index runs along the row first: i = 4 is column 1, row 1, so its copies go to (648, 248)
    // and (968, 248).
    for (int i = 0; i < 6; ++i) {
        Image b = PaintBackdrop(all[i]);
        grid.Blit(b, (i % 3) * 648, (i / 3) * 248, false);
        grid.Blit(b, (i % 3) * 648 + 320, (i / 3) * 248, false);
    }
    return grid;
}

}  // namespace

Image MakeContactSheet(const ArtSet& art, const std::string& only, int scale) {
    if (only == "tiles") return SheetPanel(art, Sheet::Tiles, scale);
    if (only == "units") return SheetPanel(art, Sheet::Units, scale);
    if (only == "font") return SheetPanel(art, Sheet::Font, scale);
    if (only == "logo") return SheetPanel(art, Sheet::Logo, scale);
    if (only == "backdrops") return BackdropRow();

    Image tiles = SheetPanel(art, Sheet::Tiles, 1);
    Image units = SheetPanel(art, Sheet::Units, 2);
    Image font = SheetPanel(art, Sheet::Font, 2);
    Image logo = SheetPanel(art, Sheet::Logo, 2);
    Image backdrops = BackdropRow();
    const int gap = 16;
    const int top = std::max(tiles.Height(), units.Height());
    Image out(std::max(tiles.Width() + units.Width() + font.Width() + 2 * gap, backdrops.Width()),
              top + gap + backdrops.Height(), {24, 24, 24});
    // Checkered has already replaced the key colour, so the panels are copied whole, without
    // keying.
    out.Blit(tiles, 0, 0, false);
    out.Blit(units, tiles.Width() + gap, 0, false);
    out.Blit(font, tiles.Width() + units.Width() + 2 * gap, 0, false);
    out.Blit(logo, tiles.Width() + units.Width() + 2 * gap, font.Height() + gap, false);
    out.Blit(backdrops, 0, top + gap, false);
    return out;
}

}  // namespace assetgen
