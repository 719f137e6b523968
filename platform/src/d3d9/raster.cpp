// Coverage: vertices snap to 1/256 pixel, pixel centres sit on integer coordinates, and a
// pixel belongs to a triangle when its centre is inside or on a top or left edge. Each row's
// covered run is found from the three edge equations exactly, in integers, so triangles that
// share an edge never both draw a pixel and never leave a gap.
#include "d3d9/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "d3d9/raster_spans.h"

namespace platform::d3d9::raster {
namespace {

constexpr double kSubpixel = 256.0;
// Vertices within this many pixels of the origin use 64-bit edge equations.
constexpr double kSmallRange = 65536.0;
// Farther vertices are clipped to this box before they snap.
constexpr double kGuardBand = 1073741824.0;  // 2^30

using Wide = __int128;

std::vector<std::uint32_t>& Scratch(int size) {
    thread_local std::vector<std::uint32_t> buffer;
    if (static_cast<int>(buffer.size()) < size) buffer.resize(static_cast<size_t>(size));
    return buffer;
}

// The shaded colours of a triangle's columns, beside the row buffer above.
std::vector<std::uint32_t>& ColumnScratch(int size) {
    thread_local std::vector<std::uint32_t> buffer;
    if (static_cast<int>(buffer.size()) < size) buffer.resize(static_cast<size_t>(size));
    return buffer;
}

template <typename T>
T FloorDiv(T a, T b) {  // b > 0
    T q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}

template <typename T>
T CeilDiv(T a, T b) {  // b > 0
    T q = a / b;
    if ((a % b != 0) && (a > 0)) ++q;
    return q;
}

struct Point {
    std::int64_t x, y;  // snapped, 1/256 pixel
};

// One edge a->b of a triangle whose inside is where the edge function is positive.
template <typename T>
struct Edge {
    T dx, dy, ax, ay;
    T threshold;  // 0 on top and left edges (centres on the edge count), 1 elsewhere

    Edge(Point a, Point b)
        : dx(static_cast<T>(b.x) - a.x), dy(static_cast<T>(b.y) - a.y), ax(a.x), ay(a.y) {
        bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        threshold = topLeft ? 0 : 1;
    }

    // Narrows [first, last] to the pixels of row y (centre y) on the inside of this edge.
    void Clip(int y, int& first, int& last) const {
        T py = static_cast<T>(y) * 256;
        T k = dx * (py - ay) + dy * ax;  // the edge function at pixel x is a*x + k
        T a = -dy * 256;
        T need = threshold - k;  // a*x >= need
        if (a == 0) {
            if (need > 0) last = first - 1;
            return;
        }
        if (a > 0) {
            T bound = CeilDiv(need, a);
            if (bound > first) first = bound > last ? last + 1 : static_cast<int>(bound);
        } else {
            T bound = FloorDiv(-need, -a);
            if (bound < last) last = bound < first ? first - 1 : static_cast<int>(bound);
        }
    }
};

// An attribute as a plane over the screen: value = at + dx * (x - x0) + dy * (y - y0).
struct Plane {
    double at, dx, dy, x0, y0;
    double Value(double x, double y) const { return at + dx * (x - x0) + dy * (y - y0); }
};

struct Setup {
    double x[3], y[3];  // positions the attributes are measured at
    double area;        // twice the signed area
    Plane Of(double f0, double f1, double f2) const {
        double d1 = f1 - f0, d2 = f2 - f0;
        return Plane{f0, (d1 * (y[2] - y[0]) - d2 * (y[1] - y[0])) / area,
                     (d2 * (x[1] - x[0]) - d1 * (x[2] - x[0])) / area, x[0], y[0]};
    }
};

double ChannelOf(std::uint32_t color, int shift) {
    return (color >> shift) & 0xFF;
}

// The attribute planes of a triangle, in the order u, v, red, green, blue, alpha.
void PlanesOf(const Setup& setup, const Vertex& a, const Vertex& b, const Vertex& c,
              Plane planes[6]) {
    planes[0] = setup.Of(a.u, b.u, c.u);
    planes[1] = setup.Of(a.v, b.v, c.v);
    planes[2] =
        setup.Of(ChannelOf(a.diffuse, 16), ChannelOf(b.diffuse, 16), ChannelOf(c.diffuse, 16));
    planes[3] = setup.Of(ChannelOf(a.diffuse, 8), ChannelOf(b.diffuse, 8), ChannelOf(c.diffuse, 8));
    planes[4] = setup.Of(ChannelOf(a.diffuse, 0), ChannelOf(b.diffuse, 0), ChannelOf(c.diffuse, 0));
    planes[5] =
        setup.Of(ChannelOf(a.diffuse, 24), ChannelOf(b.diffuse, 24), ChannelOf(c.diffuse, 24));
    // Exactly equal colours stay exactly constant.
    for (int k = 2; k < 6; ++k) {
        int shift = k == 2 ? 16 : k == 3 ? 8 : k == 4 ? 0 : 24;
        if (ChannelOf(a.diffuse, shift) == ChannelOf(b.diffuse, shift) &&
            ChannelOf(a.diffuse, shift) == ChannelOf(c.diffuse, shift))
            planes[k].dx = planes[k].dy = 0;
    }
}

// One colour channel of a plane's value, rounded and clamped to 0..255.
std::uint32_t ChannelValue(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 255.0) return 255;
    return static_cast<std::uint32_t>(value + 0.5);
}

// The interpolated colour at a pixel centre, from the colour planes (red, green, blue, alpha).
std::uint32_t ColorAt(const Plane planes[6], double x, double y) {
    const Plane &r = planes[2], &g = planes[3], &b = planes[4], &a = planes[5];
    return ChannelValue(b.Value(x, y)) | ChannelValue(g.Value(x, y)) << 8 |
           ChannelValue(r.Value(x, y)) << 16 | ChannelValue(a.Value(x, y)) << 24;
}

inline int AddressIndex(int i, int size, DWORD mode) {
    if (i >= 0 && i < size) [[likely]]
        return i;
    switch (mode) {
        case D3DTADDRESS_WRAP:
            return ((i % size) + size) % size;
        case D3DTADDRESS_CLAMP:
            return i < 0 ? 0 : size - 1;
        case D3DTADDRESS_MIRROR: {
            int period = 2 * size, m = ((i % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        default:
            return -1;  // border
    }
}

// A texture coordinate in texels, made safe to convert: NaN and far values become a texel
// far outside, which the addressing mode then handles.
int TexelIndex(double texels) {
    if (!(texels > -1e9 && texels < 1e9)) return -1000000000;
    int whole = static_cast<int>(texels);  // toward zero; one less below zero
    return texels < whole ? whole - 1 : whole;
}

// A coordinate in 1/256 pixel, rounded half away from zero (as llround), for |pixels| below
// the small range, without a call into the maths library. (With SSE2 the quads below take the
// same steps two coordinates at a time.)
[[maybe_unused]] std::int64_t Snap(float pixels) {
    double scaled = static_cast<double>(pixels) * kSubpixel;  // exact
    auto whole = static_cast<std::int64_t>(std::fabs(scaled) + 0.5);
    return scaled < 0 ? -whole : whole;
}

// The four corners of a quad in strip order (top-left, top-right, bottom-left, bottom-right,
// in either mirror), snapped, when its edges lie along the axes.
bool SnapAxisAlignedQuad(const Vertex* v, Point p[4]) {
#if defined(__SSE2__)
    // Snap's steps on x and y side by side: within the small range the snapped values are
    // below 2^24 and convert through 32 bits.
    const __m128d range = _mm_set1_pd(kSmallRange * kSubpixel), scale = _mm_set1_pd(kSubpixel);
    const __m128d sign = _mm_set1_pd(-0.0), half = _mm_set1_pd(0.5);
    for (int i = 0; i < 4; ++i) {
        // x and y side by side, read as eight bytes of any alignment.
        const __m128 position =
            _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v[i].x)));
        const __m128d scaled = _mm_mul_pd(_mm_cvtps_pd(position), scale);  // exact
        const __m128d size = _mm_andnot_pd(sign, scaled);
        // NaN is in no range.
        if (_mm_movemask_pd(_mm_cmplt_pd(size, range)) != 3) return false;
        const __m128i whole = _mm_cvttpd_epi32(_mm_add_pd(size, half));
        const __m128i negative =
            _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmplt_pd(scaled, _mm_setzero_pd())), 0x08);
        const __m128i snapped = _mm_sub_epi32(_mm_xor_si128(whole, negative), negative);
        p[i] = Point{_mm_cvtsi128_si32(snapped), _mm_cvtsi128_si32(_mm_srli_si128(snapped, 4))};
    }
#else
    for (int i = 0; i < 4; ++i) {
        if (!(std::fabs(v[i].x) < kSmallRange && std::fabs(v[i].y) < kSmallRange)) return false;
        p[i] = Point{Snap(v[i].x), Snap(v[i].y)};
    }
#endif
    return p[0].x == p[2].x && p[1].x == p[3].x && p[0].y == p[1].y && p[2].y == p[3].y;
}

struct PixelRect {
    int firstX, lastX, firstY, lastY;
    bool Empty() const { return firstX > lastX || firstY > lastY; }
};

// The target's pixels whose centres a quad along the axes covers: left and top edges are in,
// right and bottom edges out.
// The first pixel centre at or after a snapped coordinate: ceil(a / 256), as a shift (which
// rounds down, also below zero).
std::int64_t FirstCentre(std::int64_t a) {
    return (a + 255) >> 8;
}

PixelRect CoveredPixels(const Point p[4], const Target& target) {
    std::int64_t left = std::min(p[0].x, p[1].x), right = std::max(p[0].x, p[1].x);
    std::int64_t top = std::min(p[0].y, p[2].y), bottom = std::max(p[0].y, p[2].y);
    return PixelRect{
        static_cast<int>(std::max<std::int64_t>(FirstCentre(left), 0)),
        static_cast<int>(std::min<std::int64_t>(FirstCentre(right) - 1, target.width - 1)),
        static_cast<int>(std::max<std::int64_t>(FirstCentre(top), 0)),
        static_cast<int>(std::min<std::int64_t>(FirstCentre(bottom) - 1, target.height - 1))};
}

class Rasteriser {
public:
    Rasteriser(const Target& target, const TextureView& texture, const States& states,
               bool fastPaths, PendingFill* pending)
        : target_(target),
          texture_(texture),
          states_(states),
          fastPaths_(fastPaths),
          pending_(pending != nullptr && pending->active ? pending : nullptr) {
        hasTexture_ = texture.texels != nullptr && texture.width > 0 && texture.height > 0;
        modulate_ = states.modulate;
    }

    // Before pixels of `rect` are drawn: a pending fill is left out where the draw replaces
    // every pixel whatever it held (`replaces`) and leaves a rectangle to fill, and is
    // carried out first wherever the draw might show what it holds.
    void Settle(const PixelRect& rect, bool replaces);
    void SettleAll() {
        if (pending_ != nullptr) {
            pending_->Carry(target_);
            pending_ = nullptr;
        }
    }

    bool DrawAxisAlignedQuad(const Vertex* v);
    bool DrawVerticalGradientQuad(const Vertex* v);
    void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c);

private:
    std::uint32_t Texel(int x, int y) const {
        x = AddressIndex(x, texture_.width, states_.addressU);
        y = AddressIndex(y, texture_.height, states_.addressV);
        if (x < 0 || y < 0) return states_.borderColor;
        return texture_.texels[static_cast<size_t>(y) * texture_.width + x];
    }
    std::uint32_t SamplePoint(double u, double v) const {
        return Texel(TexelIndex(u * texture_.width), TexelIndex(v * texture_.height));
    }
    std::uint32_t SampleLinear(double u, double v) const;
    bool LinearFor(double texelsPerPixel) const {
        return texelsPerPixel > 1.0 + 1e-9 ? states_.linearMin : states_.linearMag;
    }
    void Shade(std::uint32_t* pixels, int count, std::uint32_t diffuse) const {
        if (modulate_) {
            ModulateSpan(pixels, count, diffuse);
        } else {
            for (int i = 0; i < count; ++i) pixels[i] = Combine(pixels[i], diffuse, states_);
        }
    }
    template <typename T>
    void Cover(const Point p[3], const Plane planes[6], bool linear);
    void ClipAndCover(const Vertex* tri[3], const Plane planes[6], bool linear);

    const Target& target_;
    const TextureView& texture_;
    const States& states_;
    bool fastPaths_;
    PendingFill* pending_;  // null when there is none
    bool hasTexture_;
    bool modulate_;
};

void Rasteriser::Settle(const PixelRect& rect, bool replaces) {
    if (pending_ == nullptr) return;
    PendingFill& p = *pending_;
    // Half-open, as the pending fill keeps its rectangle.
    const int left = rect.firstX, right = rect.lastX + 1, top = rect.firstY,
              bottom = rect.lastY + 1;
    if (left >= p.right || right <= p.left || top >= p.bottom || bottom <= p.top) return;
    if (replaces) {
        const bool wide = left <= p.left && right >= p.right;
        const bool tall = top <= p.top && bottom >= p.bottom;
        if (wide && tall) {
            p.active = false;
            pending_ = nullptr;
            return;
        }
        if (tall && left <= p.left) {
            p.left = right;
            return;
        }
        if (tall && right >= p.right) {
            p.right = left;
            return;
        }
        if (wide && top <= p.top) {
            p.top = bottom;
            return;
        }
        if (wide && bottom >= p.bottom) {
            p.bottom = top;
            return;
        }
    }
    SettleAll();
}

std::uint32_t Rasteriser::SampleLinear(double u, double v) const {
    double fu = u * texture_.width - 0.5, fv = v * texture_.height - 0.5;
    int x0 = TexelIndex(fu), y0 = TexelIndex(fv);
    // Weights in 1/256 steps, as filtering hardware keeps them.
    auto weight = [](double f, int whole) {
        if (!(f > -1e9 && f < 1e9)) return 0;
        return std::clamp(static_cast<int>((f - whole) * 256.0 + 0.5), 0, 256);
    };
    int wx = weight(fu, x0), wy = weight(fv, y0);
    std::uint32_t t00 = Texel(x0, y0), t10 = Texel(x0 + 1, y0);
    std::uint32_t t01 = Texel(x0, y0 + 1), t11 = Texel(x0 + 1, y0 + 1);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t top = ((t00 >> shift) & 0xFF) * (256 - wx) + ((t10 >> shift) & 0xFF) * wx;
        std::uint32_t bottom = ((t01 >> shift) & 0xFF) * (256 - wx) + ((t11 >> shift) & 0xFF) * wx;
        out |= ((top * (256 - wy) + bottom * wy + 32768) >> 16) << shift;
    }
    return out;
}

// A quad of four vertices in strip order (top-left, top-right, bottom-left, bottom-right, in
// either mirror) with edges along the axes, one colour and point sampling: each row reads one
// texture row and each column one texture column, so the texels are looked up once per quad.
bool Rasteriser::DrawAxisAlignedQuad(const Vertex* v) {
    Point p[4];
    if (!SnapAxisAlignedQuad(v, p)) return false;
    if (p[0].x == p[1].x || p[0].y == p[2].y) return true;  // nothing to cover
    std::uint32_t color = v[0].diffuse;
    if (v[1].diffuse != color || v[2].diffuse != color || v[3].diffuse != color) return false;
    if (v[0].u != v[2].u || v[1].u != v[3].u || v[0].v != v[1].v || v[2].v != v[3].v) return false;

    double x0 = p[0].x / kSubpixel, x1 = p[1].x / kSubpixel;
    double y0 = p[0].y / kSubpixel, y2 = p[2].y / kSubpixel;
    double dudx = (static_cast<double>(v[1].u) - v[0].u) / (x1 - x0);
    double dvdy = (static_cast<double>(v[2].v) - v[0].v) / (y2 - y0);
    if (hasTexture_) {
        double scale =
            std::max(std::fabs(dudx * texture_.width), std::fabs(dvdy * texture_.height));
        if (LinearFor(scale)) return false;
    }

    const PixelRect covered = CoveredPixels(p, target_);
    if (covered.Empty()) return true;
    const int firstX = covered.firstX, lastX = covered.lastX;
    const int firstY = covered.firstY, lastY = covered.lastY;
    int count = lastX - firstX + 1;

    // The texture column of each pixel, in the row buffer's second half; with one texel a
    // pixel only the first is needed.
    std::int32_t firstColumnOnly = 0;
    std::int32_t* columns = &firstColumnOnly;
    // Whole runs of a texture row, forwards (or backwards for a mirrored sprite), need no
    // look-up per pixel.
    bool forwards = hasTexture_, backwards = hasTexture_;
    double step = dudx * texture_.width;
    int firstColumn =
        hasTexture_ ? TexelIndex((v[0].u + dudx * (firstX - x0)) * texture_.width) : 0;
    int lastColumn = firstColumn + (step > 0 ? count - 1 : 1 - count);
    if (hasTexture_ && (step == 1.0 || step == -1.0) && firstColumn >= 0 && lastColumn >= 0 &&
        firstColumn < texture_.width && lastColumn < texture_.width) {
        // One texel a pixel, all inside the texture: the run is known from its first texel.
        columns[0] = firstColumn;
        forwards = step > 0;
        backwards = step < 0;
    } else if (hasTexture_) {
        columns = reinterpret_cast<std::int32_t*>(Scratch(2 * count).data() + count);
        for (int i = 0; i < count; ++i) {
            double u = v[0].u + dudx * (firstX + i - x0);
            columns[i] =
                AddressIndex(TexelIndex(u * texture_.width), texture_.width, states_.addressU);
            if (columns[i] < 0) forwards = backwards = false;
            if (i > 0 && columns[i] != columns[i - 1] + 1) forwards = false;
            if (i > 0 && columns[i] != columns[i - 1] - 1) backwards = false;
        }
    }
    // With the usual stage (texel x colour) texture rows go straight to the blend, which
    // applies the colour on the way.
    std::uint32_t tint = modulate_ ? color : 0xFFFFFFFFu;
    // The texture row of each screen row; with one texel a pixel, all inside the texture, the
    // rows step by one from the first.
    auto textureRow = [&](int y) {
        double vy = v[0].v + dvdy * (y - y0);
        return AddressIndex(TexelIndex(vy * texture_.height), texture_.height, states_.addressV);
    };
    int rowStep = 0, firstRow = 0;
    if (hasTexture_) {
        double vstep = dvdy * texture_.height;
        int rows = lastY - firstY;
        firstRow = textureRow(firstY);
        if ((vstep == 1.0 || vstep == -1.0) && firstRow >= 0 &&
            textureRow(lastY) == firstRow + (vstep > 0 ? rows : -rows) &&
            firstRow + (vstep > 0 ? rows : -rows) >= 0)
            rowStep = vstep > 0 ? 1 : -1;
    }
    // The usual sprite or tile: whole texture rows one after another, blended in one go.
    if (rowStep != 0 && (forwards || backwards) && modulate_) {
        const int rows = lastY - firstY + 1;
        std::uint32_t* out = target_.pixels + static_cast<size_t>(firstY) * target_.width + firstX;
        const std::uint32_t* source =
            texture_.texels + static_cast<size_t>(firstRow) * texture_.width + columns[0];
        const std::ptrdiff_t sourceStep = static_cast<std::ptrdiff_t>(rowStep) * texture_.width;
        // What the texels read have in common may settle the whole rectangle at once.
        unsigned known = 0;
        if (texture_.blocks != nullptr) {
            const int left = forwards ? columns[0] : columns[0] - (count - 1);
            const int top = rowStep > 0 ? firstRow : firstRow - (rows - 1);
            known = texture_.blocks->Classify(texture_, left, top, left + count, top + rows);
        }
        if ((known & TexelBlocks::kClear) != 0 && KeepsTarget(states_, 0)) return true;
        if ((known & TexelBlocks::kSame) != 0) {
            // One colour throughout (a tinted overlay): no texel row to read.
            std::uint32_t shaded = *source;
            ModulateSpan(&shaded, 1, tint);
            if (KeepsTarget(states_, shaded >> 24)) return true;
            Settle(covered, ReplacesTarget(states_, shaded >> 24));
            for (int row = 0; row < rows; ++row)
                BlendColor(out + static_cast<std::ptrdiff_t>(row) * target_.width, count, states_,
                           shaded);
            return true;
        }
        if ((known & TexelBlocks::kOpaque) != 0 && ReplacesTarget(states_, tint >> 24)) {
            Settle(covered, true);
            CopyRows(out, target_.width, source, sourceStep, count, rows, tint, !forwards);
            return true;
        }
        Settle(covered, ReplacesTarget(states_, 0));
        if ((known & TexelBlocks::kKeyed) != 0 && tint == 0xFFFFFFFFu && SelectsByAlpha(states_)) {
            // Each texel replaces its pixel or leaves it: no blending arithmetic.
            SelectRows(out, target_.width, source, sourceStep, count, rows, !forwards);
            return true;
        }
        BlendRows(out, target_.width, source, sourceStep, count, rows, states_, tint, !forwards);
        return true;
    }
    std::uint32_t* row = Scratch(2 * count).data();  // leaves the columns where they are
    // Where the next row's run starts, from this row's texels, and its last texel from there.
    const bool prefetch = rowStep != 0 && (forwards || backwards);
    const std::ptrdiff_t nextRun = !prefetch
                                       ? 0
                                       : static_cast<std::ptrdiff_t>(rowStep) * texture_.width +
                                             (forwards ? columns[0] : columns[0] - (count - 1));
    const std::ptrdiff_t runEnd = count - 1;
    // Rows that do not depend on the texture (no texture, or outside it) are one colour.
    std::uint32_t untextured = 0xFFFFFFFFu, border = states_.borderColor;
    Shade(&untextured, 1, color);
    Shade(&border, 1, color);
    Settle(covered, ReplacesTarget(states_, 0) ||
                        (!hasTexture_ && ReplacesTarget(states_, untextured >> 24)));
    for (int y = firstY; y <= lastY; ++y) {
        std::uint32_t* out = target_.pixels + static_cast<size_t>(y) * target_.width + firstX;
        int ty = 0;
        if (hasTexture_) ty = rowStep != 0 ? firstRow + (y - firstY) * rowStep : textureRow(y);
        if (!hasTexture_ || ty < 0) {
            BlendColor(out, count, states_, hasTexture_ ? border : untextured);
            continue;
        }
        const std::uint32_t* source = texture_.texels + static_cast<size_t>(ty) * texture_.width;
        if (prefetch && y < lastY) {
            // Rows of a sheet lie far apart: ask for the ends of the next one while this one
            // blends (the memory's own prefetcher follows a run once it has started).
            __builtin_prefetch(source + nextRun);
            __builtin_prefetch(source + nextRun + runEnd);
        }
        if (forwards && modulate_) {
            BlendSpan(out, source + columns[0], count, states_, tint);
            continue;
        }
        if (backwards && modulate_) {
            BlendSpanReversed(out, source + columns[0], count, states_, tint);
            continue;
        }
        if (forwards) {
            std::memcpy(row, source + columns[0], static_cast<size_t>(count) * 4);
        } else if (backwards) {
            const std::uint32_t* from = source + columns[0];
            for (int i = 0; i < count; ++i) row[i] = from[-i];
        } else {
            for (int i = 0; i < count; ++i)
                row[i] = columns[i] < 0 ? states_.borderColor : source[columns[i]];
        }
        if (modulate_) {
            BlendSpan(out, row, count, states_, tint);
        } else {
            Shade(row, count, color);
            BlendSpan(out, row, count, states_);
        }
    }
    return true;
}

// An untextured quad along the axes whose colour changes from top to bottom only (a vertical
// gradient, as behind a stage). Its two triangles give every row the same colour when their
// colour planes are the same, which for such a quad they are: each row is then one run of it
// across both triangles, with no edge to work out.
bool Rasteriser::DrawVerticalGradientQuad(const Vertex* v) {
    if (hasTexture_) return false;
    Point p[4];
    if (!SnapAxisAlignedQuad(v, p)) return false;
    if (p[0].x == p[1].x || p[0].y == p[2].y) return true;  // nothing to cover
    // The colour planes as DrawTriangle works them out for the strip's two triangles.
    Plane planes[2][6];
    for (int t = 0; t < 2; ++t) {
        Setup setup;
        for (int i = 0; i < 3; ++i) {
            setup.x[i] = p[t + i].x / kSubpixel;
            setup.y[i] = p[t + i].y / kSubpixel;
        }
        setup.area = (setup.x[1] - setup.x[0]) * (setup.y[2] - setup.y[0]) -
                     (setup.x[2] - setup.x[0]) * (setup.y[1] - setup.y[0]);
        PlanesOf(setup, v[t], v[t + 1], v[t + 2], planes[t]);
    }
    // With no change along x, a plane's value depends only on `at`, `dy` and `y0`.
    for (int k = 2; k < 6; ++k) {
        const Plane &first = planes[0][k], &second = planes[1][k];
        if (first.dx != 0 || second.dx != 0 || first.at != second.at || first.dy != second.dy ||
            first.y0 != second.y0)
            return false;
    }
    const PixelRect covered = CoveredPixels(p, target_);
    if (covered.Empty()) return true;
    // Opaque corners keep every row opaque: the alpha plane is one value throughout.
    bool opaque = ReplacesTarget(states_, 0);
    if (!opaque && modulate_ && ReplacesTarget(states_, 255)) {
        opaque = true;
        for (int i = 0; i < 4; ++i) opaque = opaque && v[i].diffuse >> 24 == 0xFF;
    }
    Settle(covered, opaque);
    const int count = covered.lastX - covered.firstX + 1;
    for (int y = covered.firstY; y <= covered.lastY; ++y) {
        std::uint32_t color = 0xFFFFFFFFu;  // the untextured texel, shaded
        Shade(&color, 1, ColorAt(planes[0], covered.firstX, y));
        BlendColor(target_.pixels + static_cast<size_t>(y) * target_.width + covered.firstX, count,
                   states_, color);
    }
    return true;
}

template <typename T>
void Rasteriser::Cover(const Point p[3], const Plane planes[6], bool linear) {
    Edge<T> edges[3] = {Edge<T>(p[0], p[1]), Edge<T>(p[1], p[2]), Edge<T>(p[2], p[0])};
    std::int64_t minY = std::min({p[0].y, p[1].y, p[2].y});
    std::int64_t maxY = std::max({p[0].y, p[1].y, p[2].y});
    int firstY = static_cast<int>(std::max<std::int64_t>(FloorDiv<std::int64_t>(minY, 256), 0));
    int lastY = static_cast<int>(
        std::min<std::int64_t>(CeilDiv<std::int64_t>(maxY, 256), target_.height - 1));
    std::uint32_t* buffer = Scratch(target_.width).data();
    const Plane &u = planes[0], &v = planes[1], &r = planes[2], &g = planes[3], &b = planes[4],
                &a = planes[5];
    bool constantColor = r.dx == 0 && r.dy == 0 && g.dx == 0 && g.dy == 0 && b.dx == 0 &&
                         b.dy == 0 && a.dx == 0 && a.dy == 0;
    auto channel = ChannelValue;
    // A plane's value is at + dx * (x - x0) + dy * (y - y0), added in that order. Where dx is
    // zero the first sum is `at` exactly for every x, so the value depends on y alone, and where
    // dy is zero on x alone: untextured quads with such colours (gradients along an axis) need
    // one colour a row, or one row of colours for the whole triangle.
    bool alongY = !hasTexture_ && fastPaths_ && !constantColor && r.dx == 0 && g.dx == 0 &&
                  b.dx == 0 && a.dx == 0;
    bool alongX = !hasTexture_ && fastPaths_ && !constantColor && !alongY && r.dy == 0 &&
                  g.dy == 0 && b.dy == 0 && a.dy == 0;
    // The texture stage's result for an untextured pixel (an opaque white texel) of a colour.
    auto shadeUntextured = [&](std::uint32_t color) {
        std::uint32_t pixel = 0xFFFFFFFFu;
        Shade(&pixel, 1, color);
        return pixel;
    };
    auto colorAt = [&](double x, double y) { return ColorAt(planes, x, y); };
    std::uint32_t* columns = nullptr;  // alongX: the shaded colour of each column
    if (alongX) {
        std::int64_t minX = std::min({p[0].x, p[1].x, p[2].x});
        std::int64_t maxX = std::max({p[0].x, p[1].x, p[2].x});
        int columnsFrom =
            static_cast<int>(std::max<std::int64_t>(FloorDiv<std::int64_t>(minX, 256), 0));
        int columnsTo = static_cast<int>(
            std::min<std::int64_t>(CeilDiv<std::int64_t>(maxX, 256), target_.width - 1));
        columns = ColumnScratch(target_.width).data();
        for (int x = columnsFrom; x <= columnsTo; ++x)
            columns[x] = shadeUntextured(colorAt(x, firstY));
    }
    for (int y = firstY; y <= lastY; ++y) {
        int first = 0, last = target_.width - 1;
        for (const Edge<T>& e : edges) e.Clip(y, first, last);
        if (first > last) continue;
        int count = last - first + 1;
        std::uint32_t* out = target_.pixels + static_cast<size_t>(y) * target_.width + first;
        if (alongY) {
            BlendColor(out, count, states_, shadeUntextured(colorAt(first, y)));
            continue;
        }
        if (alongX) {
            BlendSpan(out, columns + first, count, states_);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            double x = first + i;
            std::uint32_t texel = 0xFFFFFFFFu;
            if (hasTexture_) {
                double tu = u.Value(x, y), tv = v.Value(x, y);
                texel = linear ? SampleLinear(tu, tv) : SamplePoint(tu, tv);
            }
            buffer[i] = texel;
        }
        if (constantColor) {
            std::uint32_t color =
                channel(b.at) | channel(g.at) << 8 | channel(r.at) << 16 | channel(a.at) << 24;
            Shade(buffer, count, color);
        } else {
            for (int i = 0; i < count; ++i) Shade(&buffer[i], 1, colorAt(first + i, y));
        }
        if (fastPaths_)
            BlendSpan(out, buffer, count, states_);
        else
            BlendSpanPerPixel(out, buffer, count, states_);
    }
}

// Clips a triangle with vertices beyond the guard band to it, then covers the pieces. The
// attributes keep the planes of the whole triangle.
void Rasteriser::ClipAndCover(const Vertex* tri[3], const Plane planes[6], bool linear) {
    struct P {
        double x, y;
    };
    std::vector<P> polygon = {
        {tri[0]->x, tri[0]->y}, {tri[1]->x, tri[1]->y}, {tri[2]->x, tri[2]->y}};
    auto clip = [&](auto inside, auto cross) {
        std::vector<P> out;
        for (size_t i = 0; i < polygon.size(); ++i) {
            P a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        polygon.swap(out);
    };
    const double g = kGuardBand;
    auto atX = [](P a, P b, double x) { return P{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto atY = [](P a, P b, double y) { return P{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    clip([&](P q) { return q.x >= -g; }, [&](P a, P b) { return atX(a, b, -g); });
    clip([&](P q) { return q.x <= g; }, [&](P a, P b) { return atX(a, b, g); });
    clip([&](P q) { return q.y >= -g; }, [&](P a, P b) { return atY(a, b, -g); });
    clip([&](P q) { return q.y <= g; }, [&](P a, P b) { return atY(a, b, g); });
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        Point p[3];
        const P* corners[3] = {&polygon[0], &polygon[i], &polygon[i + 1]};
        for (int k = 0; k < 3; ++k)
            p[k] = Point{std::llround(corners[k]->x * kSubpixel),
                         std::llround(corners[k]->y * kSubpixel)};
        Wide area = static_cast<Wide>(p[1].x - p[0].x) * (p[2].y - p[0].y) -
                    static_cast<Wide>(p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (area == 0) continue;
        if (area < 0) std::swap(p[1], p[2]);
        Cover<Wide>(p, planes, linear);
    }
}

void Rasteriser::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex* tri[3] = {&a, &b, &c};
    bool finite = true, small = true, guarded = true;
    for (const Vertex* v : tri) {
        if (!std::isfinite(v->x) || !std::isfinite(v->y)) finite = false;
        if (!(std::fabs(v->x) < kSmallRange && std::fabs(v->y) < kSmallRange)) small = false;
        if (!(std::fabs(v->x) < kGuardBand && std::fabs(v->y) < kGuardBand)) guarded = false;
    }
    if (!finite) return;

    Point p[3];
    Setup setup;
    for (int i = 0; i < 3; ++i) {
        if (guarded) {
            p[i] = Point{std::llround(tri[i]->x * kSubpixel), std::llround(tri[i]->y * kSubpixel)};
            setup.x[i] = p[i].x / kSubpixel;
            setup.y[i] = p[i].y / kSubpixel;
        } else {
            setup.x[i] = tri[i]->x;
            setup.y[i] = tri[i]->y;
        }
    }
    setup.area = (setup.x[1] - setup.x[0]) * (setup.y[2] - setup.y[0]) -
                 (setup.x[2] - setup.x[0]) * (setup.y[1] - setup.y[0]);
    if (setup.area == 0 || !std::isfinite(setup.area)) return;

    Plane planes[6];
    PlanesOf(setup, a, b, c, planes);

    bool linear = false;
    if (hasTexture_) {
        double sx = std::hypot(planes[0].dx * texture_.width, planes[1].dx * texture_.height);
        double sy = std::hypot(planes[0].dy * texture_.width, planes[1].dy * texture_.height);
        linear = LinearFor(std::max(sx, sy));
    }

    if (!guarded) {
        ClipAndCover(tri, planes, linear);
        return;
    }
    Wide area = static_cast<Wide>(p[1].x - p[0].x) * (p[2].y - p[0].y) -
                static_cast<Wide>(p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (area == 0) return;
    if (area < 0) std::swap(p[1], p[2]);
    if (small)
        Cover<std::int64_t>(p, planes, linear);
    else
        Cover<Wide>(p, planes, linear);
}

constexpr int kBlock = 8;

struct BlockTraits {
    bool opaque, clear, same, keyed;
};

// What holds for every texel of a block: alpha 255, alpha 0, equal to the first, alpha one of
// the two.
BlockTraits TraitsOf(const TextureView& texture, int left, int top, int right, int bottom) {
    const std::uint32_t first = texture.texels[static_cast<size_t>(top) * texture.width + left];
#if defined(__SSE2__)
    if (right - left == kBlock) {
        // Eight texels a row in two halves; the lanes are folded together at the end.
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i zero = _mm_setzero_si128(), firsts = _mm_set1_epi32(static_cast<int>(first));
        __m128i all = _mm_set1_epi32(-1), any = zero, same = all, keyed = all;
        for (int y = top; y < bottom; ++y) {
            const auto* texels = reinterpret_cast<const __m128i*>(
                texture.texels + static_cast<size_t>(y) * texture.width + left);
            for (const __m128i four : {_mm_loadu_si128(texels), _mm_loadu_si128(texels + 1)}) {
                all = _mm_and_si128(all, four);
                any = _mm_or_si128(any, four);
                same = _mm_and_si128(same, _mm_cmpeq_epi32(four, firsts));
                const __m128i a = _mm_and_si128(four, alpha);
                keyed = _mm_and_si128(
                    keyed, _mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(a, alpha)));
            }
        }
        auto everyLane = [](__m128i lanes) { return _mm_movemask_epi8(lanes) == 0xFFFF; };
        return BlockTraits{everyLane(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)),
                           everyLane(_mm_cmpeq_epi32(_mm_and_si128(any, alpha), zero)),
                           everyLane(same), everyLane(keyed)};
    }
#endif
    std::uint32_t all = ~0u, any = 0;
    bool same = true, keyed = true;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* texels = texture.texels + static_cast<size_t>(y) * texture.width;
        for (int x = left; x < right; ++x) {
            all &= texels[x];
            any |= texels[x];
            same = same && texels[x] == first;
            // Alpha 255 or 0: one more is 0 or 1 in eight bits.
            keyed = keyed && static_cast<std::uint8_t>((texels[x] >> 24) + 1) <= 1;
        }
    }
    return BlockTraits{all >> 24 == 0xFF, any >> 24 == 0, same, keyed};
}

}  // namespace

void TexelBlocks::WorkOutRow(const TextureView& texture, int row) {
    const int top = row * kBlock, bottom = std::min(top + kBlock, texture.height);
    Runs* runs = runs_.data() + static_cast<size_t>(row) * columns_;
    Runs next{0, 0, 0, 0};
    std::uint32_t nextFirst = 0;
    // Right to left, so that each block's runs go on from the next one's.
    for (int column = columns_ - 1; column >= 0; --column) {
        const int left = column * kBlock, right = std::min(left + kBlock, texture.width);
        const std::uint32_t first = texture.texels[static_cast<size_t>(top) * texture.width + left];
        const BlockTraits traits = TraitsOf(texture, left, top, right, bottom);
        Runs& r = runs[column];
        r.opaque = traits.opaque ? static_cast<std::uint16_t>(next.opaque + 1) : 0;
        r.clear = traits.clear ? static_cast<std::uint16_t>(next.clear + 1) : 0;
        r.same = !traits.same ? 0 : next.same != 0 && nextFirst == first ? next.same + 1 : 1;
        r.keyed = traits.keyed ? static_cast<std::uint16_t>(next.keyed + 1) : 0;
        next = r;
        nextFirst = first;
    }
    rowsKnown_[static_cast<size_t>(row)] = 1;
}

unsigned TexelBlocks::Classify(const TextureView& texture, int left, int top, int right,
                               int bottom) {
    const int columns = (texture.width + kBlock - 1) / kBlock;
    if (rowsKnown_.empty() || columns_ != columns) {
        columns_ = columns;
        const size_t rows = static_cast<size_t>((texture.height + kBlock - 1) / kBlock);
        runs_.resize(rows * static_cast<size_t>(columns));
        rowsKnown_.assign(rows, 0);
        answers_.fill(Answer{0, 0});
    }
    // Sides below 2^14 (textures are at most 8192 texels a side), and right > left: never 0.
    const std::uint64_t rectangle =
        static_cast<std::uint64_t>(left) | static_cast<std::uint64_t>(right) << 14 |
        static_cast<std::uint64_t>(top) << 28 | static_cast<std::uint64_t>(bottom) << 42;
    Answer& answer = answers_[(rectangle * 0x9E3779B97F4A7C15u) >> 58];
    if (answer.rectangle != rectangle)
        answer = Answer{rectangle, Look(texture, left, top, right, bottom)};
    return answer.holds;
}

unsigned TexelBlocks::Look(const TextureView& texture, int left, int top, int right, int bottom) {
    const int column = left / kBlock;
    const unsigned wide = static_cast<unsigned>((right - 1) / kBlock - column + 1);
    const std::uint32_t first = texture.texels[static_cast<size_t>(top) * texture.width + left];
    unsigned holds = kOpaque | kClear | kSame | kKeyed;
    for (int row = top / kBlock; row <= (bottom - 1) / kBlock; ++row) {
        if (rowsKnown_[static_cast<size_t>(row)] == 0) WorkOutRow(texture, row);
        const Runs& r = runs_[static_cast<size_t>(row) * columns_ + column];
        // A run of one colour holds its first block's first texel throughout.
        const bool same =
            r.same >= wide && texture.texels[static_cast<size_t>(row) * kBlock * texture.width +
                                             static_cast<size_t>(column) * kBlock] == first;
        holds &= (r.opaque >= wide ? kOpaque : 0u) | (r.clear >= wide ? kClear : 0u) |
                 (same ? kSame : 0u) | (r.keyed >= wide ? kKeyed : 0u);
        if (holds == 0) return 0;
    }
    return holds;
}

void PendingFill::Carry(const Target& target) {
    if (!active) return;
    active = false;
    if (left >= right || top >= bottom) return;
    // Whole rows are one run.
    if (left == 0 && right == target.width) {
        FillPixels(target.pixels + static_cast<size_t>(top) * target.width,
                   static_cast<size_t>(bottom - top) * target.width, color);
        return;
    }
    for (int y = top; y < bottom; ++y)
        FillPixels(target.pixels + static_cast<size_t>(y) * target.width + left,
                   static_cast<size_t>(right - left), color);
}

void Draw(const Target& target, const TextureView& texture, const States& states,
          D3DPRIMITIVETYPE type, const Vertex* vertices, int count, bool fastPaths,
          PendingFill* pending) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
    // Every vertex a pixel or more beyond the same side of the target (snapping moves them by
    // 1/512 at most): no triangle of them covers a pixel centre. NaN is beyond no side.
    bool left = true, right = true, above = true, below = true;
    const float width = static_cast<float>(target.width),
                height = static_cast<float>(target.height);
    auto beyond = [&](const Vertex& v) {
        left &= v.x < -1.0f;
        right &= v.x > width;
        above &= v.y < -1.0f;
        below &= v.y > height;
    };
    if (count == 4) {  // a quad, as nearly every draw is
        for (int i = 0; i < 4; ++i) beyond(vertices[i]);
    } else {
        for (int i = 0; i < count; ++i) beyond(vertices[i]);
    }
    if (left || right || above || below) return;
    Rasteriser raster(target, texture, states, fastPaths, pending);
    switch (type) {
        case D3DPT_TRIANGLESTRIP:
            if (fastPaths && count == 4 &&
                (raster.DrawAxisAlignedQuad(vertices) || raster.DrawVerticalGradientQuad(vertices)))
                return;
            raster.SettleAll();
            for (int i = 0; i + 2 < count; ++i)
                raster.DrawTriangle(vertices[i], vertices[i + 1], vertices[i + 2]);
            return;
        case D3DPT_TRIANGLELIST:
            raster.SettleAll();
            for (int i = 0; i + 2 < count; i += 3)
                raster.DrawTriangle(vertices[i], vertices[i + 1], vertices[i + 2]);
            return;
        case D3DPT_TRIANGLEFAN:
            raster.SettleAll();
            for (int i = 1; i + 1 < count; ++i)
                raster.DrawTriangle(vertices[0], vertices[i], vertices[i + 1]);
            return;
        default:
            return;  // points and lines are not drawn by this device
    }
}

}  // namespace platform::d3d9::raster
