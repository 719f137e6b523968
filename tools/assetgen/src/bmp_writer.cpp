/*
 * Builds the complete bitmap in a memory buffer and hands it to the file in one write. The helpers
 * emit each number low byte first, so the result does not depend on the host's byte order. Pixels
 * follow the headers in blue, green, red order, from the last row of the image to the first.
 */
#include "bmp_writer.h"

#include <cstdio>
#include <vector>

namespace assetgen {

namespace {
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
}  // namespace

bool WriteBmp24(const std::string& path, const Image& image) {
    // Rounds a row up to a multiple of four bytes, as the format demands: a width of 3 has 9 bytes
    // of pixels and a stride of 12, a width of 5 has 15 and 16.
    const uint32_t stride = (static_cast<uint32_t>(image.Width()) * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * static_cast<uint32_t>(image.Height());
    const uint32_t headerSize = 14 + 40;

    std::vector<uint8_t> out;
    out.reserve(headerSize + dataSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, headerSize + dataSize);  // bfSize: the texture loader sizes its read by it
    PutU32(out, 0);
    PutU32(out, headerSize);  // bfOffBits
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(image.Width()));
    PutU32(out, static_cast<uint32_t>(image.Height()));  // positive: rows stored bottom-up
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, dataSize);
    PutU32(out, 2835);  // 72 dpi
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            Rgb c = image.At(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (uint32_t pad = static_cast<uint32_t>(image.Width()) * 3; pad < stride; ++pad)
            out.push_back(0);
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing flushes what is still buffered and can fail too; fclose stands first so that it runs
    // even after a short write.
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

}  // namespace assetgen
