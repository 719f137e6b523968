/*
 * Chooses a decoder by the signature at the start of the data and hands it the same buffer, writer
 * and size cap; data that matches no signature is InvalidData.
 */
#include "d3dx9/image_decoder.h"

#include <cstring>

namespace platform::d3dx9 {

DecodeResult DecodeImage(const std::uint8_t* data, std::size_t size, ImageWriter& writer,
                         int maxSize) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data == nullptr) return DecodeResult::InvalidData;
    // Each length test stands before the bytes it guards.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return DecodeBmp(data, size, writer, maxSize);
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return DecodePng(data, size, writer, maxSize);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJpeg(data, size, writer, maxSize);
    return DecodeResult::InvalidData;
}

}  // namespace platform::d3dx9
