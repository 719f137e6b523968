// Text glyphs, the logo and the title panel: small letter shapes enlarged, filled with a
// gradient and outlined so they read on any backdrop.
#include <string>
#include <vector>

#include "painters.h"

namespace assetgen {

namespace {

// A mask of the letter pixels of a glyph picture, enlarged `scale` times.
std::vector<std::vector<bool>> GlyphMask(const Picture& glyph, int scale) {
    // Each art pixel becomes a block of scale by scale mask pixels. The picture's rows must cover
    // its full width and height, since they are indexed without a check.
    std::vector<std::vector<bool>> mask(glyph.height * scale,
                                        std::vector<bool>(glyph.width * scale, false));
    for (int y = 0; y < glyph.height * scale; ++y)
        for (int x = 0; x < glyph.width * scale; ++x) {
            char c = glyph.rows[y / scale][x / scale];
            mask[y][x] = c != '.' && c != ' ';
        }
    return mask;
}

// Anything outside the mask counts as empty, so callers may probe past its edges. The row test
// comes first, so m[0] is read only when there is a row.
bool MaskAt(const std::vector<std::vector<bool>>& m, int x, int y) {
    return y >= 0 && y < static_cast<int>(m.size()) && x >= 0 &&
           x < static_cast<int>(m[0].size()) && m[y][x];
}

// Searches a square, not a circle: radius 1 looks at 9 pixels, so diagonal neighbours count and
// outline corners come out square.
bool NearMask(const std::vector<std::vector<bool>>& m, int x, int y, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (MaskAt(m, x + dx, y + dy)) return true;
    return false;
}

// Paints an outlined, gradient-filled mask at (ox, oy); the outline is `outline` wide and
// a shadow of the outline colour falls `shadow` pixels down and right.
void PaintMasked(Image& img, const std::vector<std::vector<bool>>& m, int ox, int oy, Rgb top,
                 Rgb bottom, Rgb edge, int outline, int shadow) {
    // The mask needs at least one row, because its width is read from the first.
    const int h = static_cast<int>(m.size()), w = static_cast<int>(m[0].size());
    // The loop runs past the mask by the outline on each side, and further right and down for the
    // shadow. With outline 3 and shadow 3, a 28-wide letter is scanned from x -3 to 33.
    for (int y = -outline; y < h + outline + shadow; ++y)
        for (int x = -outline; x < w + outline + shadow; ++x) {
            if (MaskAt(m, x, y)) {
                // The blend runs from 0 on the top row to 1 on the bottom row; a one-row mask
                // would otherwise divide by zero.
                double t = h > 1 ? static_cast<double>(y) / (h - 1) : 0;
                Rgb c = MixRgb(top, bottom, t);
                // A lighter rim on the upper edge of each stroke gives the letters depth.
                if (!MaskAt(m, x, y - 1)) c = MixRgb(c, {255, 255, 255}, 0.5);
                img.Set(ox + x, oy + y, c);
            } else if (NearMask(m, x, y, outline) ||
                       (shadow > 0 && NearMask(m, x - shadow, y - shadow, outline))) {
                img.Set(ox + x, oy + y, edge);
            }
        }
}

void PaintSmallText(Image& img, const ArtBook& font, const std::string& text, int x, int y,
                    Rgb colour) {
    for (char c : text) {
        if (const Picture* g = font.Find(std::string("glyph:") + c)) {
            for (int gy = 0; gy < g->height; ++gy)
                for (int gx = 0; gx < g->width; ++gx)
                    if (g->rows[gy][gx] != '.' && g->rows[gy][gx] != ' ')
                        img.Set(x + gx, y + gy, colour);
        }
        // The pen moves 6 pixels even when a glyph is missing, so a text takes 6 pixels per
        // character. The callers' centring sums rely on that.
        x += 6;
    }
}

}  // namespace

void PaintTextGlyph(Image& sheet, const Region& region, const ArtBook& fontArt, char c) {
    std::string overrideName = std::string("text:") + c;
    // A picture named after the character itself replaces the generated glyph; it is centred and
    // gets no added outline or gradient.
    if (fontArt.Has(overrideName)) {
        Region r = region;
        r.picture = overrideName;
        r.anchor = Anchor::Centre;
        PaintPicture(sheet, r, fontArt);
        return;
    }
    const Picture* glyph = fontArt.Find(std::string("glyph:") + c);
    if (!glyph) return;
    auto mask = GlyphMask(*glyph, 2);
    // The offsets leave room for the 1-pixel outline, which can reach (2, 0) in the region.
    // PaintMasked does not clip to the region as PaintPicture does.
    PaintMasked(sheet, mask, region.x + 3, region.y + 1, {255, 255, 250}, {200, 210, 235},
                {16, 16, 28}, 1, 0);
}

void PaintLogo(Image& sheet, const Region& region, const ArtBook& logoArt, const ArtBook& fontArt) {
    const std::string name = "CORVALT";
    const int scale = 4, letterW = 7 * scale, gap = 4;
    // Seven letters of 28 pixels and six gaps of 4 make 220. The gap is wider than the 3-pixel
    // outline, so a letter's outline stays off the face of the one before it.
    const int total = static_cast<int>(name.size()) * letterW + (name.size() - 1) * gap;
    int x = region.x + (region.w - total) / 2;
    const int y = region.y + 30;
    for (char c : name) {
        if (const Picture* g = logoArt.Find(std::string("glyph:") + c))
            PaintMasked(sheet, GlyphMask(*g, scale), x, y, {255, 236, 120}, {216, 72, 24},
                        {36, 16, 40}, 3, 3);
        x += letterW + gap;
    }
    if (const Picture* crow = logoArt.Find("crow")) {
        Image img = logoArt.Render(*crow);
        sheet.Blit(img, region.x + region.w - img.Width() - 20, region.y + 6, true);
    }
    // A thin rule under the name with the tag line.
    const int ruleY = y + 9 * scale + 8;
    // The rule starts 30 + 36 + 8 = 74 pixels below the region's top; the lighter line then covers
    // the upper of its two rows.
    sheet.FillRect(region.x + 40, ruleY, region.w - 80, 2, {36, 16, 40});
    sheet.FillRect(region.x + 40, ruleY, region.w - 80, 1, {240, 200, 96});
    // 18 is the number of characters in the tag line and has to change with the text to keep it
    // centred.
    const int tagX = region.x + (region.w - 18 * 6) / 2;
    // Nine dark copies, each moved by at most one pixel, form the outline. The light copy must
    // come after them or they would cover it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            PaintSmallText(sheet, fontArt, "WINGS OF THE NIGHT", tagX + dx, ruleY + 5 + dy,
                           {36, 16, 40});
    PaintSmallText(sheet, fontArt, "WINGS OF THE NIGHT", tagX, ruleY + 5, {248, 240, 220});
}

void PaintTitlePanel(Image& sheet, const Region& r, const ArtBook& fontArt) {
    const Rgb edge{36, 22, 16}, wood{138, 90, 48}, light{190, 136, 80}, dark{96, 60, 30};
    // The two insets leave the outermost ring of pixels untouched and a 1-pixel dark edge around
    // the wood.
    sheet.FillRect(r.x + 1, r.y + 1, r.w - 2, r.h - 2, edge);
    sheet.FillRect(r.x + 2, r.y + 2, r.w - 4, r.h - 4, wood);
    for (int yy = r.y + 6; yy < r.y + r.h - 3; yy += 8)
        sheet.FillRect(r.x + 3, yy, r.w - 6, 1, dark);
    sheet.FillRect(r.x + 2, r.y + 2, r.w - 4, 1, light);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and the next one top or bottom. With 2-pixel nails, w -
        // 5 leaves the same 3-pixel margin as + 3 does on the other side.
        int nx = (i % 2) ? r.x + r.w - 5 : r.x + 3;
        int ny = (i / 2) ? r.y + r.h - 5 : r.y + 3;
        sheet.FillRect(nx, ny, 2, 2, {220, 210, 160});
    }
    // Each dark copy, one pixel down and right, goes before its light text so that it reads as a
    // shadow.
    PaintSmallText(sheet, fontArt, "CORVALT", r.x + (r.w - 7 * 6) / 2 + 1, r.y + 12 + 1, edge);
    PaintSmallText(sheet, fontArt, "CORVALT", r.x + (r.w - 7 * 6) / 2, r.y + 12, {250, 232, 150});
    PaintSmallText(sheet, fontArt, "TEAM", r.x + (r.w - 4 * 6) / 2 + 1, r.y + 27 + 1, edge);
    PaintSmallText(sheet, fontArt, "TEAM", r.x + (r.w - 4 * 6) / 2, r.y + 27, {250, 232, 150});
}

}  // namespace assetgen
