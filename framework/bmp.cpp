/*
 * Reads a Windows bitmap into memory and answers for the colour of single pixels; also reads the
 * size from a PNG header. LoadBmp brings old and new headers into one infoHeader, derives stride,
 * palette and pixel offset, and keeps the stored bytes undecoded. GetPixel decodes on demand from
 * that state, so it needs a load first; run-length pictures are walked from their first byte at
 * each call. Files may be shorter than their headers claim: missing header bytes read as zero, and
 * dataSize, the count of bytes held, bounds the pixel reads.
 */
#include "framework/bmp.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/regular_file.h"

namespace {

// An uncompressed 8192 x 8192 picture of 32 bits; no bitmap the program loads is larger.
constexpr long kMaxPixelBytes = 8192L * 8192L * 4L;

// Leaves the file position at the end, which does not matter to ReadAt, as it seeks for itself.
// Zero on failure makes LoadBmp find no pixel data.
long FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(file);
    return size < 0 ? 0 : size;
}

constexpr std::uint32_t kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr std::uint32_t kCoreHeaderSize = 12;

// One colour channel of a bit-field pixel scaled to 8 bits, as the texture loader scales it.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    // Shifts by the mask's lowest set bit; a zero mask has none and returned above. Mask 0x07E0
    // gives shift 5 and max 63, so a field of 32 becomes (32 * 255 + 31) / 63 = 130.
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    // 64 bits, since value * 255 overflows 32 for a wide mask.
    const std::uint64_t max = mask >> shift, value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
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

// Clears dataSize along with the pointer, so that the bounds tests do not admit an offset into a
// freed buffer.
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
    long paletteEntryBytes = 4;
    // A size outside 40 to 1023 is not believed and counts as 40, which keeps the offsets built on
    // it small.
    long headerSize = infoHeader.biSize >= 40 && infoHeader.biSize < 1024
                          ? static_cast<long>(infoHeader.biSize)
                          : 40;
    if (infoHeader.biSize == kCoreHeaderSize) {
        // An OS/2 bitmap: 16-bit sizes, no compression, colours of three bytes.
        std::uint8_t core[kCoreHeaderSize];
        ReadAt(in, 14, core, sizeof core);
        // The first read spread the 16-bit fields over 32-bit members, so all are cleared and set
        // again from `core`.
        std::memset(&infoHeader, 0, sizeof infoHeader);
        infoHeader.biSize = kCoreHeaderSize;
        infoHeader.biWidth = core[4] | core[5] << 8;
        infoHeader.biHeight = core[6] | core[7] << 8;
        infoHeader.biPlanes = static_cast<WORD>(core[8] | core[9] << 8);
        infoHeader.biBitCount = static_cast<WORD>(core[10] | core[11] << 8);
        headerSize = kCoreHeaderSize;
        paletteEntryBytes = 3;
    }
    // Bit-field masks: in a version 2 or later header, or right after a plain one; either way
    // at the same place.
    long masksAfterHeader = 0;
    std::memset(masks, 0, sizeof masks);
    if (infoHeader.biCompression == kBitFields || infoHeader.biCompression == kAlphaBitFields) {
        ReadAt(in, 54, masks, sizeof masks);
        // A header of 52 bytes or more contains the masks. A shorter one is followed by three of
        // them (12 bytes) or four (16), which pushes the pixel data back.
        if (headerSize < 52) masksAfterHeader = infoHeader.biCompression == kBitFields ? 12 : 16;
    }
    width = infoHeader.biWidth;
    // Negative heights are top-down bitmaps of that many rows.
    topDown = infoHeader.biHeight < 0;
    // Negating INT32_MIN would overflow, so that height counts as no rows.
    height = topDown ? (infoHeader.biHeight == INT32_MIN ? 0 : -infoHeader.biHeight)
                     : infoHeader.biHeight;
    int bits = infoHeader.biBitCount;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
    // bytes. The 64-bit product cannot overflow.
    long long rowBytes = (static_cast<long long>(width) * bits + 31) / 32 * 4;
    stride = width > 0 && bits > 0 && rowBytes <= kMaxPixelBytes ? static_cast<int>(rowBytes) : 0;

    // The colour table follows the information header, as long as its size says.
    paletteCount = 0;
    if (bits <= 8) {
        // Zero means a full table, 16 entries for 4 bits. The cut to 256 keeps the read inside
        // `table` and `palette`.
        long long entries = infoHeader.biClrUsed != 0 ? infoHeader.biClrUsed : 1LL << bits;
        paletteCount = static_cast<int>(entries > 256 ? 256 : entries);
        std::uint8_t table[256 * 4];
        ReadAt(in, 14 + headerSize, table,
               static_cast<std::size_t>(paletteCount * paletteEntryBytes));
        for (int i = 0; i < paletteCount; ++i) {
            palette[i].rgbBlue = table[i * paletteEntryBytes];
            palette[i].rgbGreen = table[i * paletteEntryBytes + 1];
            palette[i].rgbRed = table[i * paletteEntryBytes + 2];
        }
    }

    // The pixel data starts where the file header says, when that lies inside the file.
    long offset = static_cast<long>(fileHeader.bfOffBits);
    const long tablesEnd = 14 + headerSize + masksAfterHeader;
    if (offset < tablesEnd || offset >= fileSize)
        offset = tablesEnd + paletteCount * paletteEntryBytes;
    long long wanted = static_cast<long long>(stride) * (height > 0 ? height : 0);
    // Run-length data has no fixed size: all of it up to the end of the file.
    if (IsRunLength()) wanted = kMaxPixelBytes;
    long long present = fileSize > offset ? fileSize - offset : 0;
    // A truncated file yields fewer bytes than stride * height; the picture keeps its full size
    // and GetPixel answers 0xFFFFFFFF for the rest.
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
    // Bottom-up files store the last row first: with height 10, y 0 is stored row 9.
    long long row = topDown ? y : static_cast<long long>(height) - 1 - y;
    long long start = row * stride;
    int bits = infoHeader.biBitCount;
    auto byteAt = [&](long long offset, std::uint8_t& out) {
        if (offset < 0 || offset >= dataSize) return false;
        out = pixels[offset];
        return true;
    };
    // Entries past paletteCount stay zero from LoadBmp, so such an index gives opaque black.
    auto fromPalette = [&](int index) {
        const RGBQUAD& e = palette[index & 0xFF];
        return 0xFF000000u | e.rgbRed << 16 | e.rgbGreen << 8 | e.rgbBlue;
    };
    if (IsRunLength()) {
        const int index = RunLengthIndex(x, row);
        return index < 0 ? 0xFFFFFFFF : fromPalette(index);
    }
    const bool bitFields =
        infoHeader.biCompression == kBitFields || infoHeader.biCompression == kAlphaBitFields;
    if (infoHeader.biCompression != BI_RGB && !bitFields) return 0xFFFFFFFF;
    std::uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    if (bitFields) {
        if (bits != 16 && bits != 32) return 0xFFFFFFFF;
        const long long at = start + static_cast<long long>(x) * (bits / 8);
        if (!byteAt(at, b0) || !byteAt(at + 1, b1)) return 0xFFFFFFFF;
        if (bits == 32 && (!byteAt(at + 2, b2) || !byteAt(at + 3, b3))) return 0xFFFFFFFF;
        // `b3` is widened before its shift, as 0x80 << 24 does not fit an int.
        const std::uint32_t value = static_cast<std::uint32_t>(b0 | b1 << 8 | b2 << 16) |
                                    static_cast<std::uint32_t>(b3) << 24;
        return 0xFF000000u | Channel(value, masks[0]) << 16 | Channel(value, masks[1]) << 8 |
               Channel(value, masks[2]);
    }
    switch (bits) {
        case 1:
            if (!byteAt(start + x / 8, b0)) return 0xFFFFFFFF;
            // The leftmost pixel sits in the top bit: x = 10 reads byte 1 and shifts by 5.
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
            // Rounds to nearest: 16 becomes (16 * 255 + 15) / 31 = 132, and 31 becomes 255.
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

bool CBmp::IsRunLength() const {
    return (infoHeader.biCompression == kRle8 && infoHeader.biBitCount == 8) ||
           (infoHeader.biCompression == kRle4 && infoHeader.biBitCount == 4);
}

// Walks the runs up to pixel `x` of stored row `row`: its palette index, or -1 when the runs
// skip it or end before it.
int CBmp::RunLengthIndex(int x, long long row) const {
    // Tracks the drawing position in (cx, cy), rows in stored order, while `at` steps through the
    // bytes. Needs IsRunLength to be true, because any compression but RLE4 is taken as RLE8.
    const bool four = infoHeader.biCompression == kRle4;
    long long cx = 0, cy = 0;
    int at = 0;
    auto next = [&](int& out) {
        if (at >= dataSize) return false;
        out = pixels[at++];
        return true;
    };
    int count = 0, value = 0;
    while (cy <= row && next(count) && next(value)) {
        if (count > 0) {  // a run of one index (two alternating ones in RLE4)
            if (cy == row && x >= cx && x < cx + count) {
                const long long n = x - cx;
                return four ? (n % 2 ? value & 15 : value >> 4) : value;
            }
            cx += count;
        } else if (value == 0) {  // end of the row
            cx = 0;
            ++cy;
        } else if (value == 1) {  // end of the picture
            return -1;
        } else if (value == 2) {  // move right and down
            int dx = 0, dy = 0;
            if (!next(dx) || !next(dy)) return -1;
            // With dy 0 the row goes on; if x was jumped over, cx is then past it, no later run
            // matches and the walk ends at -1.
            if (cy == row && dy > 0 && x >= cx) return -1;  // skipped
            cx += dx;
            cy += dy;
        } else {  // `value` indices as they are, padded to a whole word
            const int bytes = four ? (value + 1) / 2 : value;
            if (cy == row && x >= cx && x < cx + value) {
                const long long n = x - cx;
                const int offset = static_cast<int>(four ? n / 2 : n);
                if (at + offset >= dataSize) return -1;
                const int byte = pixels[at + offset];
                return four ? (n % 2 ? byte & 15 : byte >> 4) : byte;
            }
            cx += value;
            // Five RLE4 indices take 3 bytes and one of padding, so `at` moves on by 4.
            at += bytes + (bytes % 2);
        }
    }
    return -1;
}

int CBmp::GetWidth() const {
    return infoHeader.biWidth;
}

int CBmp::GetHeight() const {
    return height;
}

// The outer remainder turns 4 into 0: n = 5 needs 3 bytes, n = 8 none.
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
    // The signature's 8 bytes and the first chunk's length and type, 4 each, put the width at 16
    // and the height at 20. Either pointer may be null.
    if (width) *width = bigEndian(16);
    if (height) *height = bigEndian(20);
    return 0;
}
