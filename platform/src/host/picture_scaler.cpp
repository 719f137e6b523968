#include "host/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace platform::host {

void PictureScaler::Plan(int width, int height, int outWidth, int outHeight) {
    if (width == width_ && height == height_ && outWidth == outWidth_ && outHeight == outHeight_)
        return;
    width_ = width;
    height_ = height;
    outWidth_ = outWidth;
    outHeight_ = outHeight;
    int scale = std::min(outWidth / width, outHeight / height);
    if (scale >= 1) {
        shownWidth_ = width * scale;
        shownHeight_ = height * scale;
    } else if (static_cast<long long>(outWidth) * height <=
               static_cast<long long>(outHeight) * width) {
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
        for (int x = 0; x < shownWidth_; ++x) to[x] = source[columns_[x]];
    }
}

}  // namespace platform::host
