// Stage objects whose pictures are regular enough to draw by code.
#include <algorithm>
#include <cmath>

#include "noise.h"
#include "painters.h"

namespace assetgen {

namespace {
constexpr Rgb kOutline{24, 20, 32};
}

// A wooden plank on two iron bands; symmetric, since platforms are drawn mirrored.
void PaintPlatform(Image& s, const Region& r) {
    const Rgb top{232, 184, 112}, wood{176, 120, 64}, grain{140, 92, 48}, under{92, 60, 32};
    const Rgb iron{120, 128, 144}, ironLight{200, 208, 220};
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            Rgb c;
            if (y == 0 || y == r.h - 1 || x == 0 || x == r.w - 1)
                c = kOutline;
            else if (y == 1)
                c = top;
            else if (y >= r.h - 4)
                c = under;
            else
                c = (Hash01(x / 6, y, 77) < 0.25 || y == 6) ? grain : wood;
            s.Set(r.x + x, r.y + y, c);
        }
    for (int band : {6, r.w - 10}) {
        s.FillRect(r.x + band, r.y + 1, 4, r.h - 2, iron);
        s.FillRect(r.x + band, r.y + 1, 1, r.h - 2, ironLight);
        s.Set(r.x + band + 2, r.y + 4, kOutline);
        s.Set(r.x + band + 2, r.y + r.h - 5, kOutline);
    }
}

// Chevrons pointing right, shifted 8 px a frame so that the four frames scroll.
void PaintPushArrows(Image& s, const Region& r, int frame) {
    const Rgb fill{248, 216, 72}, shade{200, 136, 24};
    const int shift = frame * 8;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            int cy = y - 20;  // chevrons in the lower part, where the zone pushes
            if (cy < -8 || cy > 8) continue;
            int u = (((x - shift) % 16 + 16) % 16 + std::abs(cy)) % 16;
            int d = u - 4;
            if (d >= 0 && d < 4)
                s.Set(r.x + x, r.y + y, cy > 0 ? shade : fill);
            else if (d == -1 || d == 4)
                s.Set(r.x + x, r.y + y, kOutline);
        }
}

// The bubbling surface along the bottom of stage 8: glowing lava under a dark crust.
void PaintLavaStrip(Image& s, const Region& r, int frame) {
    const double phase = frame * 3.14159265358979 / 2;
    for (int x = 0; x < r.w; ++x) {
        // Two sine waves whose periods divide 32, so neighbouring tiles join.
        double surface = 8 + 2.5 * std::sin((x / 32.0) * 2 * 3.14159265358979 + phase) +
                         1.5 * std::sin((x / 16.0) * 2 * 3.14159265358979 - phase);
        int top = static_cast<int>(std::lround(surface));
        for (int y = top; y < r.h; ++y) {
            double depth = (y - top) / static_cast<double>(r.h - top);
            Rgb c = MixRgb({255, 232, 96}, {176, 32, 16}, std::min(1.0, depth * 1.6));
            if (y == top) c = kOutline;
            if (y == top + 1) c = {255, 250, 200};
            double blob = PeriodicNoise(x / 4.0, (y + frame * 4) / 4.0, 8, 31);
            if (blob > 0.78 && y > top + 3) c = {255, 248, 176};
            s.Set(r.x + x, r.y + y, c);
        }
    }
}

}  // namespace assetgen
