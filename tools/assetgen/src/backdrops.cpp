// The stage backgrounds (320x240, drawn side by side, so each repeats across its width)
// and the overlay mask. Every horizontal feature uses whole cycles per 320 pixels.
#include <algorithm>
#include <cmath>

#include "noise.h"
#include "painters.h"

namespace assetgen {

namespace {

constexpr int kW = 320, kH = 240;
// One full turn, so sin(kTau * c * x / kW) makes c cycles across the picture and meets itself at
// the edge when c is whole.
constexpr double kTau = 6.283185307179586;

// A horizon line made of whole sine cycles across the picture.
double Ridge(int x, double base, double a1, int c1, double a2, int c2, double phase) {
    // The phase moves where each wave starts without breaking the repeat. Scaling it by 2.3 for
    // the second wave shifts the two by different amounts.
    return base + a1 * std::sin(kTau * c1 * x / kW + phase) +
           a2 * std::sin(kTau * c2 * x / kW + phase * 2.3);
}

Image Sky(Rgb top, Rgb bottom, int horizon) {
    Image img(kW, kH, bottom);
    for (int y = 0; y < kH; ++y)
        img.FillRect(0, y, kW, 1, MixRgb(top, bottom, std::min(1.0, y / double(horizon))));
    return img;
}

void Clouds(Image& img, int maxY, uint32_t seed) {
    for (int y = 0; y < maxY; ++y)
        for (int x = 0; x < kW; ++x) {
            // x / 40.0 runs from 0 to 8 across the width, matching the 8 passed as the next
            // argument; change the two together. The same pairing holds for the other noise calls
            // that cover the full width.
            double n = PeriodicFractal(x / 40.0, y / 20.0, 8, 3, seed);
            if (n > 0.62) img.Set(x, y, n > 0.7 ? Rgb{252, 252, 255} : Rgb{220, 232, 248});
        }
}

void Hills(Image& img, double base, double a1, int c1, double a2, int c2, Rgb top, Rgb body,
           double phase) {
    for (int x = 0; x < kW; ++x) {
        int h = static_cast<int>(Ridge(x, base, a1, c1, a2, c2, phase));
        // Fills from the ridge to the bottom edge, so hills must be painted from far to near. The
        // first two rows form a rim in the top colour, then the body darkens with depth: 100
        // pixels down it is a quarter of the way to black.
        for (int y = std::max(0, h); y < kH; ++y)
            img.Set(x, y, y < h + 2 ? top : MixRgb(body, {0, 0, 0}, (y - h) / 400.0));
    }
}

Image GrassBackdrop() {
    Image img = Sky({96, 168, 240}, {200, 232, 252}, 170);
    Clouds(img, 120, 11);
    Hills(img, 150, 14, 2, 6, 5, {150, 200, 170}, {110, 170, 150}, 0.4);
    Hills(img, 185, 10, 3, 5, 7, {120, 210, 90}, {72, 160, 72}, 1.7);
    // A row of round bushes along the near hills.
    for (int x = 0; x < kW; ++x) {
        // The ridge stays between 203 and 221, so h needs no clamp here.
        int h = static_cast<int>(Ridge(x, 212, 6, 4, 3, 9, 2.1));
        for (int y = h; y < kH; ++y) img.Set(x, y, y < h + 2 ? Rgb{96, 190, 72} : Rgb{48, 128, 56});
    }
    return img;
}

Image SeaBackdrop() {
    Image img = Sky({64, 128, 216}, {236, 220, 200}, 150);
    Clouds(img, 100, 23);
    Hills(img, 142, 6, 1, 4, 3, {112, 128, 150}, {92, 108, 132}, 0.2);  // far islands
    // The islands were filled down to the bottom edge; the water now covers them from row 150.
    for (int y = 150; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double t = (y - 150) / 90.0;
            Rgb c = MixRgb({56, 120, 200}, {16, 48, 120}, t);
            double wave = std::sin(kTau * (x / 320.0 * 10 + y * 0.15)) +
                          std::sin(kTau * (x / 320.0 * 3 - y * 0.07));
            // The two waves add up to at most 2. The threshold falls from 1.5 at the horizon to
            // about 1 at the bottom, so crests grow more common towards the viewer.
            if (wave > 1.5 - t * 0.5) c = MixRgb(c, {220, 240, 255}, 0.6);
            img.Set(x, y, c);
        }
    // Drawn last, or the water would cover the bright horizon line.
    img.FillRect(0, 150, kW, 1, {240, 248, 255});
    return img;
}

Image CaveBackdrop() {
    Image img(kW, kH, {0, 0, 0});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double n = PeriodicFractal(x / 32.0, y / 32.0, 10, 4, 51);
            Rgb c = MixRgb({28, 22, 26}, {92, 74, 66}, n);
            // Keeping only noise values within 0.02 of the midpoint traces thin cracks along the
            // contour where it crosses 0.5.
            if (std::fabs(PeriodicNoise(x * 13 / 320.0, y / 24.0, 13, 52) - 0.5) < 0.02)
                c = {16, 12, 16};
            img.Set(x, y, c);
        }
    // Stalactites hanging from the top, in whole cycles across the width.
    for (int x = 0; x < kW; ++x) {
        // The absolute value turns 6 cycles into 12 spikes, and the sixth power narrows them.
        // Lengths stay between 20 and 62 pixels.
        double len = 20 + 30 * std::pow(std::fabs(std::sin(kTau * 6 * x / kW)), 6) +
                     12 * std::fabs(std::sin(kTau * 13 * x / kW));
        for (int y = 0; y < len; ++y)
            img.Set(x, y, y > len - 2 ? Rgb{120, 100, 90} : Rgb{40, 32, 36});
    }
    return img;
}

Image AquaBackdrop() {
    Image img = Sky({40, 140, 220}, {8, 32, 96}, 240);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Three rays across the width. The y term slants them, moving each 64 pixels to the
            // left over the full height.
            double ray = std::sin(kTau * (3 * x / double(kW) + y / 400.0));
            if (ray > 0.92) img.Set(x, y, MixRgb(img.At(x, y), {180, 230, 255}, 0.3));
        }
    for (int i = 0; i < 40; ++i) {
        int bx = static_cast<int>(Hash01(i, 1, 61) * kW),
            by = static_cast<int>(Hash01(i, 2, 61) * kH);
        img.Set(bx, by, {200, 240, 255});
        img.Set(bx + 1, by, {150, 210, 250});
    }
    return img;
}

Image ForestBackdrop() {
    Image img = Sky({120, 176, 140}, {200, 220, 170}, 200);
    Hills(img, 110, 12, 3, 8, 7, {80, 130, 90}, {64, 112, 80}, 0.9);
    // Trunks: evenly spaced, so the pattern repeats across the width.
    for (int t = 0; t < 8; ++t) {
        // A hash of 1 would move the trunk by 16 pixels, so trunks look irregular but keep to
        // their own 40-pixel slots.
        int cx = t * 40 + 12 + static_cast<int>(Hash01(t, 0, 71) * 16);
        int w = 6 + static_cast<int>(Hash01(t, 1, 71) * 6);
        for (int y = 60; y < kH; ++y)
            for (int x = cx - w / 2; x < cx + w / 2; ++x)
                img.Set((x + kW) % kW, y, x == cx - w / 2 ? Rgb{40, 30, 24} : Rgb{72, 54, 40});
    }
    // Canopy across the top.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < kW; ++x) {
            double n = PeriodicFractal(x / 20.0, y / 20.0, 16, 3, 72);
            // The threshold climbs from 0.35 at the top to about 0.94 at row 89, so the leaves
            // thin out downwards instead of ending in a hard edge.
            if (n > 0.35 + y / 150.0) img.Set(x, y, n > 0.62 ? Rgb{80, 150, 70} : Rgb{40, 96, 48});
        }
    // Painted after the trunks so that the near ground hides their feet.
    Hills(img, 215, 6, 5, 3, 11, {70, 150, 60}, {36, 90, 40}, 0.3);
    return img;
}

Image DarkBackdrop() {
    Image img = Sky({8, 8, 32}, {48, 32, 80}, 240);
    for (int i = 0; i < 90; ++i) {
        int sx = static_cast<int>(Hash01(i, 3, 81) * kW),
            sy = static_cast<int>(Hash01(i, 4, 81) * 150);
        img.Set(sx, sy, Hash01(i, 5, 81) > 0.7 ? Rgb{255, 255, 220} : Rgb{150, 150, 190});
    }
    // The moon.
    for (int y = -18; y <= 18; ++y)
        for (int x = -18; x <= 18; ++x)
            if (x * x + y * y <= 324) {
                // The offset of 40 keeps the noise coordinates positive across the disc, whose
                // radius is 18 (18 * 18 = 324).
                bool crater = PeriodicNoise((x + 40) / 5.0, (y + 40) / 5.0, 16, 82) > 0.7;
                img.Set(240 + x, 50 + y, crater ? Rgb{220, 214, 180} : Rgb{250, 244, 210});
            }
    // A castle skyline with battlements; 64-pixel modules repeat across the width.
    for (int x = 0; x < kW; ++x) {
        // Five modules fill the 320 pixels exactly. Smaller h means taller: column 8 rises to 114,
        // column 10 to 120, column 0 to 164 and column 3 to 170.
        int m = x % 64;
        int h = 170;
        if (m >= 8 && m < 24) h = 120;                   // tower
        if (m >= 8 && m < 24 && (m % 4) < 2) h = 114;    // tower crenels
        if ((m < 8 || m >= 24) && (m % 6) < 3) h = 164;  // wall crenels
        for (int y = h; y < kH; ++y) img.Set(x, y, {20, 16, 36});
        // The window lies inside the tower, so it has to follow the column fill that would
        // otherwise cover it.
        if (m >= 14 && m < 18) img.FillRect(x, 134, 1, 6, {232, 200, 96});  // a lit window
    }
    return img;
}

}  // namespace

Image PaintBackdrop(Backdrop which) {
    switch (which) {
        case Backdrop::Grass:
            return GrassBackdrop();
        case Backdrop::Sea:
            return SeaBackdrop();
        case Backdrop::Cave:
            return CaveBackdrop();
        case Backdrop::Aqua:
            return AquaBackdrop();
        case Backdrop::Forest:
            return ForestBackdrop();
        case Backdrop::Dark:
            return DarkBackdrop();
    }
    // Reached only for a value outside the listed cases, which gives a black picture of the usual
    // size.
    return Image(kW, kH, {0, 0, 0});
}

// Opaque white: the overlays multiply it by their colour.
Image PaintMask() {
    return Image(kW, kH, {255, 255, 255});
}

}  // namespace assetgen
