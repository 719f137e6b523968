// Image file decoders for the texture loader: Windows bitmaps of every common kind, PNG and
// JPEG. They read from memory, trust nothing in the file, and hand the picture over in runs of
// ARGB pixels so that the caller keeps only the part it wants.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::d3dx9 {

// The largest width or height of an image that is decoded.
constexpr int kMaxImageSize = 8192;

class ImageWriter {
public:
    virtual ~ImageWriter() = default;
    // The image's size, before any pixel; false stops the decoding.
    virtual bool Begin(int width, int height) = 0;
    // `count` pixels of row y from column x on, 0xAARRGGBB; always inside the image.
    virtual void Put(int x, int y, const std::uint32_t* argb, int count) = 0;
};

enum class DecodeResult { Ok, InvalidData, OutOfMemory, Stopped };

// Decodes by the file's first bytes (not its name). maxSize caps width and height.
DecodeResult DecodeImage(const std::uint8_t* data, std::size_t size, ImageWriter& writer,
                         int maxSize = kMaxImageSize);

DecodeResult DecodeBmp(const std::uint8_t* data, std::size_t size, ImageWriter& writer,
                       int maxSize);
DecodeResult DecodePng(const std::uint8_t* data, std::size_t size, ImageWriter& writer,
                       int maxSize);
DecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size, ImageWriter& writer,
                        int maxSize);

}  // namespace platform::d3dx9
