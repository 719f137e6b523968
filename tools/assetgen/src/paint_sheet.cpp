/*
 * Builds one output sheet by walking the shared region table and painting the regions that belong
 * to it, blank ones excepted. The art books have to be loaded first; a sheet takes its pictures
 * from them, and unit regions that name no picture are drawn by code instead. Pixels that no
 * painter touches keep the key colour, which picture copying treats as transparent.
 */
#include <cstdio>

#include "painters.h"

namespace assetgen {

bool ArtSet::Load(const std::string& artDir, std::string* error) {
    // Loading stops at the first book that fails, leaving the later ones unread.
    return units.Load(artDir + "/units.art", error) && font.Load(artDir + "/font.art", error) &&
           logo.Load(artDir + "/logo.art", error) && tiles.Load(artDir + "/tiles.art", error);
}

void PaintPicture(Image& sheet, const Region& region, const ArtBook& book) {
    const Picture* picture = book.Find(region.picture);
    if (!picture) return;
    Image img = book.Render(*picture, region.recolor);
    if (region.flipX || region.flipY) {
        Image flipped(img.Width(), img.Height(), kKeyColor);
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                flipped.Set(region.flipX ? img.Width() - 1 - x : x,
                            region.flipY ? img.Height() - 1 - y : y, img.At(x, y));
        img = flipped;
    }
    int x = region.x, y = region.y;
    switch (region.anchor) {
        case Anchor::BottomCentre:
            // A 20-wide picture in a 32-wide region starts 6 pixels in. A picture larger than the
            // region gets a negative offset, and the clip below cuts off what sticks out.
            x += (region.w - img.Width()) / 2;
            y += region.h - img.Height();
            break;
        case Anchor::Centre:
            x += (region.w - img.Width()) / 2;
            y += (region.h - img.Height()) / 2;
            break;
        case Anchor::TopLeft:
            break;
    }
    // Clip to the region so that a picture never spills into its neighbours.
    for (int sy = 0; sy < img.Height(); ++sy)
        for (int sx = 0; sx < img.Width(); ++sx) {
            int dx = x + sx, dy = y + sy;
            Rgb c = img.At(sx, sy);
            // Key-coloured pixels are skipped, so whatever was painted underneath, such as a
            // tile's backing, shows through.
            if (c == kKeyColor || dx < region.x || dy < region.y || dx >= region.x + region.w ||
                dy >= region.y + region.h)
                continue;
            sheet.Set(dx, dy, c);
        }
}

Image PaintSheet(Sheet sheet, const ArtSet& art) {
    const SheetInfo& info = InfoOf(sheet);
    Image img(info.width, info.height, kKeyColor);
    // Frame numbers are counted in table order, so the regions of each animation must be listed in
    // playing order.
    int pushFrame = 0, lavaFrame = 0;
    for (const Region& r : AllRegions()) {
        if (r.sheet != sheet || r.fill == Fill::Blank) continue;
        switch (sheet) {
            case Sheet::Tiles:
                // The tile value is recovered from the region's position: x 96, y 64 gives 2 * 32
                // + 3 = 67.
                PaintTile(img, (r.y / 32) * 32 + r.x / 32, art.tiles);
                break;
            case Sheet::Font:
                if (r.picture.rfind("text:", 0) == 0)
                    PaintTextGlyph(img, r, art.font, r.picture[5]);
                else
                    PaintPicture(img, r, art.font);
                break;
            case Sheet::Logo:
                if (r.name == "logo")
                    PaintLogo(img, r, art.logo, art.font);
                else
                    PaintTitlePanel(img, r, art.font);
                break;
            case Sheet::Units:
                if (!r.picture.empty())
                    PaintPicture(img, r, art.units);
                else if (r.name.rfind("platform", 0) == 0)
                    PaintPlatform(img, r);
                else if (r.name.rfind("push arrows", 0) == 0)
                    PaintPushArrows(img, r, pushFrame++);
                else if (r.name.rfind("stage 8 strip", 0) == 0)
                    PaintLavaStrip(img, r, lavaFrame++);
                break;
        }
    }
    return img;
}

}  // namespace assetgen
