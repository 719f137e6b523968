// The back buffer enlarged to a window: the largest whole-number scale that fits, centred
// with black bars; a window smaller than the picture gets it shrunk to fit, keeping its
// shape. Every window pixel is one picture pixel (nearest), so nothing is smoothed.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::host {

class PictureScaler {
public:
    // `out` has `outWidth` x `outHeight` pixels, rows `outPitch` pixels apart.
    void Scale(const std::uint32_t* picture, int width, int height, std::uint32_t* out,
               int outPitch, int outWidth, int outHeight);

private:
    void Plan(int width, int height, int outWidth, int outHeight);

    int width_ = 0, height_ = 0, outWidth_ = 0, outHeight_ = 0;
    int left_ = 0, top_ = 0, shownWidth_ = 0, shownHeight_ = 0;
    std::vector<int> columns_;  // picture column of each shown column
    std::vector<int> rows_;     // picture row of each shown row
};

}  // namespace platform::host
