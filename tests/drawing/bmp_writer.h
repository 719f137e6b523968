// Windows bitmap files written by tests, byte for byte as the format lays them out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace drawingtest {

using PixelFn = std::function<std::uint32_t(int x, int y)>;  // 0xRRGGBB of image pixel (x, y)
using IndexFn = std::function<int(int x, int y)>;

struct BmpOptions {
    bool topDown = false;
    std::uint32_t offBitsOverride = 0;  // 0: the true offset
    std::int32_t heightOverride = 0;    // 0: the true height (signed for top-down)
};

// 24 bits per pixel, rows bottom-up (or top-down), each padded to four bytes.
std::string Bmp24(int width, int height, const PixelFn& pixel, const BmpOptions& options = {});
// 32 bits per pixel, no masks (the fourth byte is unused).
std::string Bmp32(int width, int height, const PixelFn& pixel);
// 16 bits per pixel, 5-5-5.
std::string Bmp16(int width, int height, const PixelFn& pixel);
// 1, 4 or 8 bits per pixel with a palette of 0xRRGGBB entries.
std::string BmpIndexed(int bits, int width, int height, const std::vector<std::uint32_t>& palette,
                       const IndexFn& index, const BmpOptions& options = {});
// 8 bits per pixel, run-length encoded, one run per row of the given index.
std::string BmpRle8(int width, int height, const std::vector<std::uint32_t>& palette,
                    const std::vector<int>& rowIndex);
// A PNG of 8-bit RGBA pixels (0xAARRGGBB) through libpng.
std::string Png(int width, int height, const std::function<std::uint32_t(int, int)>& argb);
// A PNG of 16-bit RGBA pixels (red, green, blue, alpha), row by row, with no gamma chunk.
std::string Png16(int width, int height, const std::vector<std::uint16_t>& rgba);
// A baseline JPEG of one colour (0xRRGGBB), quality 95, through libjpeg.
std::string Jpeg(int width, int height, std::uint32_t rgb);

void Put16(std::string& s, std::size_t at, std::uint32_t v);
void Put32(std::string& s, std::size_t at, std::uint32_t v);

}  // namespace drawingtest
