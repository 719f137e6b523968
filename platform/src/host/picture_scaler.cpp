/*
 * Fits a 32-bit picture into a window's pixels by copying whole pixels. Scale is called for each
 * picture and first has Plan work out the shown rectangle and, for each shown column and row, the
 * picture column or row it comes from. That plan is kept until one of the four sizes changes, so a
 * steady window pays for it once. Scale then paints the bars and fills the rectangle from the top
 * down, which lets a repeated row be copied from the one above.
 */
#include "host/picture_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::host {
namespace {

// Each pixel twice: the usual 640x480 window.
void Double(const std::uint32_t* source, int width, std::uint32_t* to) {
    // Both loops share x, so the second finishes what the first leaves: of 10 pixels, 8 go in
    // fours and 2 singly.
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
        __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * x), _mm_unpacklo_epi32(four, four));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * x + 4),
                         _mm_unpackhi_epi32(four, four));
    }
#endif
    for (; x < width; ++x) to[2 * x] = to[2 * x + 1] = source[x];
}

}  // namespace

void PictureScaler::Plan(int width, int height, int outWidth, int outHeight) {
    if (width == width_ && height == height_ && outWidth == outWidth_ && outHeight == outHeight_)
        return;
    width_ = width;
    height_ = height;
    outWidth_ = outWidth;
    outHeight_ = outHeight;
    // For 320x240 in 1000x700 this is min(3, 2) = 2: 640x480 is shown, with 180 columns left of it
    // and 110 rows above.
    int scale = std::min(outWidth / width, outHeight / height);
    if (scale >= 1) {
        shownWidth_ = width * scale;
        shownHeight_ = height * scale;
    } else if (static_cast<long long>(outWidth) * height <=
               static_cast<long long>(outHeight) * width) {
        // The width is the tighter limit. 320x240 in 200x200 compares 48000 with 64000 and is
        // shown as 200x150.
        shownWidth_ = outWidth;
        shownHeight_ =
            std::max(1, static_cast<int>(static_cast<long long>(outWidth) * height / width));
    } else {
        shownHeight_ = outHeight;
        shownWidth_ =
            std::max(1, static_cast<int>(static_cast<long long>(outHeight) * width / height));
    }
    left_ = (outWidth - shownWidth_) / 2;
    top_ = (outHeight - shownHeight_) / 2;
    columns_.resize(static_cast<size_t>(shownWidth_));
    rows_.resize(static_cast<size_t>(shownHeight_));
    for (int x = 0; x < shownWidth_; ++x)
        columns_[x] = static_cast<int>(static_cast<long long>(x) * width / shownWidth_);
    for (int y = 0; y < shownHeight_; ++y)
        rows_[y] = static_cast<int>(static_cast<long long>(y) * height / shownHeight_);
}

void PictureScaler::Scale(const std::uint32_t* picture, int width, int height, std::uint32_t* out,
                          int outPitch, int outWidth, int outHeight) {
    // Plan divides by the picture's width and height, so sizes of zero or less must stop here.
    if (picture == nullptr || out == nullptr || width <= 0 || height <= 0 || outWidth <= 0 ||
        outHeight <= 0)
        return;
    Plan(width, height, outWidth, outHeight);
    const std::uint32_t black = 0xFF000000u;
    auto row = [&](int y) { return out + static_cast<size_t>(y) * outPitch; };
    for (int y = 0; y < top_; ++y) std::fill(row(y), row(y) + outWidth, black);
    for (int y = top_ + shownHeight_; y < outHeight; ++y)
        std::fill(row(y), row(y) + outWidth, black);
    for (int y = 0; y < shownHeight_; ++y) {
        std::uint32_t* line = row(top_ + y);
        std::fill(line, line + left_, black);
        std::fill(line + left_ + shownWidth_, line + outWidth, black);
        // A picture row shown on several window rows is widened once and copied.
        if (y > 0 && rows_[y] == rows_[y - 1]) {
            std::memcpy(line + left_, row(top_ + y - 1) + left_,
                        static_cast<size_t>(shownWidth_) * 4);
            continue;
        }
        const std::uint32_t* source = picture + static_cast<size_t>(rows_[y]) * width;
        std::uint32_t* to = line + left_;
        // Any enlargement is a whole multiple of the width, so the column table is read only when
        // the picture is shrunk.
        if (shownWidth_ == 2 * width) {
            Double(source, width, to);
        } else if (shownWidth_ % width == 0) {
            const int scale = shownWidth_ / width;
            for (int x = 0; x < width; ++x, to += scale) std::fill(to, to + scale, source[x]);
        } else {
            for (int x = 0; x < shownWidth_; ++x) to[x] = source[columns_[x]];
        }
    }
}

}  // namespace platform::host
