// A plain RGB raster: the working surface of every generated picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Magenta marks transparency on keyed sheets; no drawn pixel may use it.
inline constexpr Rgb kKeyColor{255, 0, 255};

Rgb MixRgb(Rgb a, Rgb b, double t);
Rgb ScaleRgb(Rgb c, double factor);
// Any colour that happens to equal the key is nudged off it.
Rgb AvoidKey(Rgb c);

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgb fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgb At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void Set(int x, int y, Rgb c) {
        if (Contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = c;
    }
    void FillRect(int x, int y, int w, int h, Rgb c);
    // Copies `src` to (x, y); pixels of `src` equal to the key are skipped when `keyed`.
    void Blit(const Image& src, int x, int y, bool keyed);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace assetgen
