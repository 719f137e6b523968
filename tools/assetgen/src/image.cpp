/*
 * Does the colour arithmetic and pixel copying for the raster. Mixed and scaled colours are
 * rounded, clamped to a byte and passed through AvoidKey, so arithmetic cannot yield the
 * transparent colour. Drawing goes through Set, which drops pixels outside the image, so shapes
 * may hang over an edge.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
uint8_t ClampByte(double v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

Rgb MixRgb(Rgb a, Rgb b, double t) {
    // Halfway between 10 and 20 is 15; a `t` outside 0..1 extrapolates and is then clamped.
    return AvoidKey({ClampByte(a.r + (b.r - a.r) * t), ClampByte(a.g + (b.g - a.g) * t),
                     ClampByte(a.b + (b.b - a.b) * t)});
}

Rgb ScaleRgb(Rgb c, double factor) {
    return AvoidKey({ClampByte(c.r * factor), ClampByte(c.g * factor), ClampByte(c.b * factor)});
}

Rgb AvoidKey(Rgb c) {
    if (c == kKeyColor) c.g = 1;
    return c;
}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::FillRect(int x, int y, int w, int h, Rgb c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) Set(xx, yy, c);
}

void Image::Blit(const Image& src, int x, int y, bool keyed) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) {
            Rgb c = src.At(sx, sy);
            if (keyed && c == kKeyColor) continue;
            Set(x + sx, y + sy, c);
        }
}

}  // namespace assetgen
