#include "framework/bmp.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/regular_file.h"

namespace {

// An uncompressed 8192 x 8192 picture of 32 bits; no bitmap the program loads is larger.
constexpr long kMaxPixelBytes = 8192L * 8192L * 4L;

long FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(file);
    return size < 0 ? 0 : size;
}

// Reads `count` bytes at `offset`; what the file lacks reads as zero.
void ReadAt(std::FILE* file, long offset, void* out, std::size_t count) {
    std::memset(out, 0, count);
    if (std::fseek(file, offset, SEEK_SET) == 0) std::fread(out, 1, count, file);
}

}  // namespace

CBmp::CBmp()
    : infoHeader{},
      palette{},
      fileHeader{},
      width(0),
      stride(0),
      height(0),
      dataSize(0),
      pixels(nullptr),
      paletteCount(0),
      topDown(false) {}

CBmp::~CBmp() {
    FreePixels();
}

void CBmp::FreePixels() {
    delete[] pixels;
    pixels = nullptr;
    dataSize = 0;
}

int CBmp::LoadBmp(const char* file) {
    std::FILE* in = platform::OpenRegularFileForRead(file);
    if (in == nullptr) {
        Log("CBmp::LoadBmp bmpfile %s open error", file ? file : "");
        return 1;
    }
    std::memset(&infoHeader, 0, sizeof infoHeader);
    std::memset(palette, 0, sizeof palette);
    long fileSize = FileSize(in);
    ReadAt(in, 0, &fileHeader, sizeof fileHeader);
    if (fileHeader.bfType != 0x4D42) {
        std::fclose(in);
        return 2;
    }
    ReadAt(in, 14, &infoHeader, sizeof infoHeader);
    width = infoHeader.biWidth;
    // Negative heights are top-down bitmaps of that many rows.
    topDown = infoHeader.biHeight < 0;
    height = topDown ? (infoHeader.biHeight == INT32_MIN ? 0 : -infoHeader.biHeight)
                     : infoHeader.biHeight;
    int bits = infoHeader.biBitCount;
    long long rowBytes = (static_cast<long long>(width) * bits + 31) / 32 * 4;
    stride = width > 0 && bits > 0 && rowBytes <= kMaxPixelBytes ? static_cast<int>(rowBytes) : 0;

    // The colour table follows the information header, as long as its size says.
    paletteCount = 0;
    if (bits <= 8) {
        long long entries = infoHeader.biClrUsed != 0 ? infoHeader.biClrUsed : 1LL << bits;
        paletteCount = static_cast<int>(entries > 256 ? 256 : entries);
        long headerSize = infoHeader.biSize >= 40 && infoHeader.biSize < 1024
                              ? static_cast<long>(infoHeader.biSize)
                              : 40;
        ReadAt(in, 14 + headerSize, palette, static_cast<std::size_t>(paletteCount) * 4);
    }

    // The pixel data starts where the file header says, when that lies inside the file.
    long offset = static_cast<long>(fileHeader.bfOffBits);
    if (fileHeader.bfOffBits < 54 || offset >= fileSize) offset = 54 + paletteCount * 4L;
    long long wanted = static_cast<long long>(stride) * (height > 0 ? height : 0);
    long long present = fileSize > offset ? fileSize - offset : 0;
    long long bytes = wanted < present ? wanted : present;
    if (bytes > kMaxPixelBytes) bytes = kMaxPixelBytes;

    FreePixels();
    if (bytes > 0) {
        pixels = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)];
        if (pixels != nullptr) {
            dataSize = static_cast<int>(bytes);
            ReadAt(in, offset, pixels, static_cast<std::size_t>(dataSize));
        }
    }
    std::fclose(in);
    return 0;
}

D3DCOLOR CBmp::GetPixel(int x, int y) const {
    if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    // Compressed pixels cannot be read by position.
    if (infoHeader.biCompression != BI_RGB) return 0xFFFFFFFF;
    long long row = topDown ? y : static_cast<long long>(height) - 1 - y;
    long long start = row * stride;
    int bits = infoHeader.biBitCount;
    auto byteAt = [&](long long offset, std::uint8_t& out) {
        if (offset < 0 || offset >= dataSize) return false;
        out = pixels[offset];
        return true;
    };
    auto fromPalette = [&](int index) {
        const RGBQUAD& e = palette[index & 0xFF];
        return 0xFF000000u | e.rgbRed << 16 | e.rgbGreen << 8 | e.rgbBlue;
    };
    std::uint8_t b0 = 0, b1 = 0, b2 = 0;
    switch (bits) {
        case 1:
            if (!byteAt(start + x / 8, b0)) return 0xFFFFFFFF;
            return fromPalette((b0 >> (7 - x % 8)) & 1);
        case 4:
            if (!byteAt(start + x / 2, b0)) return 0xFFFFFFFF;
            return fromPalette(x % 2 ? b0 & 15 : b0 >> 4);
        case 8:
            if (!byteAt(start + x, b0)) return 0xFFFFFFFF;
            return fromPalette(b0);
        case 16: {
            if (!byteAt(start + 2LL * x, b0) || !byteAt(start + 2LL * x + 1, b1)) return 0xFFFFFFFF;
            unsigned value = b0 | b1 << 8;  // 5-5-5
            auto scale = [](unsigned v) { return (v * 255 + 15) / 31; };
            return 0xFF000000u | scale((value >> 10) & 31) << 16 | scale((value >> 5) & 31) << 8 |
                   scale(value & 31);
        }
        case 24:
        case 32: {
            long long at = start + static_cast<long long>(x) * (bits / 8);
            if (!byteAt(at, b0) || !byteAt(at + 1, b1) || !byteAt(at + 2, b2)) return 0xFFFFFFFF;
            return 0xFF000000u | b2 << 16 | b1 << 8 | b0;
        }
        default:
            return 0xFFFFFFFF;
    }
}

int CBmp::GetWidth() const {
    return infoHeader.biWidth;
}

int CBmp::GetHeight() const {
    return height;
}

int CBmp::RowPadding(int n) {
    return n < 0 ? 0 : (4 - n % 4) % 4;
}

int ReadPngSize(const char* file, int* width, int* height) {
    static const unsigned char kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    std::FILE* in = platform::OpenRegularFileForRead(file);
    if (in == nullptr) return 1;
    unsigned char head[25];
    std::size_t got = std::fread(head, 1, sizeof head, in);
    std::fclose(in);
    if (got < sizeof head) return 1;
    if (std::memcmp(head, kSignature, 8) != 0) return 2;
    auto bigEndian = [&](int at) {
        return static_cast<int>(static_cast<std::uint32_t>(head[at]) << 24 | head[at + 1] << 16 |
                                head[at + 2] << 8 | head[at + 3]);
    };
    if (width) *width = bigEndian(16);
    if (height) *height = bigEndian(20);
    return 0;
}
