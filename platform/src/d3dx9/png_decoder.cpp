// PNG through libpng's simplified reader: every colour type and depth to 8-bit BGRA, which in
// memory is our ARGB word.
#include <png.h>

#include <new>
#include <vector>

#include "d3dx9/image_decoder.h"

namespace platform::d3dx9 {

DecodeResult DecodePng(const std::uint8_t* data, std::size_t size, ImageWriter& writer,
                       int maxSize) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return DecodeResult::InvalidData;
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSize) ||
        image.height > static_cast<png_uint_32>(maxSize)) {
        png_image_free(&image);
        return DecodeResult::InvalidData;
    }
    image.format = PNG_FORMAT_BGRA;
    // 16-bit samples without a gamma chunk are sRGB like every other picture, not linear light
    // (set after the header read, which clears the flags).
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<std::uint32_t> pixels;
    try {
        pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return DecodeResult::OutOfMemory;
    }
    int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return DecodeResult::InvalidData;
    }
    if (!writer.Begin(width, height)) return DecodeResult::Stopped;
    for (int y = 0; y < height; ++y)
        writer.Put(0, y, pixels.data() + static_cast<std::size_t>(y) * width, width);
    return DecodeResult::Ok;
}

}  // namespace platform::d3dx9
