// Windows bitmaps: core (OS/2) and info headers up to version 5; 1, 4 and 8 bits with a
// palette, 16, 24 and 32 bits, RLE4, RLE8 and bit-field masks; bottom-up and top-down rows.
// Every field is checked against the file: rows or runs that the file does not hold are
// left as they are (transparent), and nothing is read outside the data.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "d3dx9/image_decoder.h"

namespace platform::d3dx9 {
namespace {

// The values are those of the file's compression field; any other, such as 4 or 5, makes
// ReadHeader fail.
enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

// Reads little-endian numbers from the file's bytes without owning them. A byte past the end reads
// as 0, so callers that must tell missing data from zero ask Has() first.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Subtracting instead of adding keeps a huge offset or count from wrapping round: with 10
    // bytes, offset 8 and count 3 fail because 3 > 10 - 8.
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
    std::uint16_t U16(std::size_t offset) const {
        return static_cast<std::uint16_t>(U8(offset) | U8(offset + 1) << 8);
    }
    std::uint32_t U32(std::size_t offset) const {
        return static_cast<std::uint32_t>(U16(offset)) | static_cast<std::uint32_t>(U16(offset + 2))
                                                             << 16;
    }
    std::size_t Size() const { return size_; }
    // The bytes from `offset` on; only for ranges that Has() admits.
    const std::uint8_t* At(std::size_t offset) const { return data_ + offset; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Mask {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;

    explicit Mask(std::uint32_t m = 0) : mask(m) {
        if (mask == 0) return;
        while (((mask >> shift) & 1u) == 0) ++shift;
        // The largest value the channel can hold, which Of() maps to 255: 0x7C00 gives shift 10
        // and max 31.
        max = mask >> shift;
    }
    std::uint32_t Of(std::uint32_t pixel, std::uint32_t absent) const {
        // A channel without a mask takes the caller's value; this also keeps a max of 0 from being
        // divided by.
        if (mask == 0) return absent;
        std::uint64_t value = (pixel & mask) >> shift;
        // Scales with rounding: 16 out of 31 gives (4080 + 15) / 31 = 132. The sum is 64-bit
        // because a wide channel times 255 does not fit in 32.
        return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
    }
};

struct Header {
    // Wider than the file's fields, so that negating the lowest 32-bit height cannot overflow.
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kRgb;
    std::size_t paletteOffset = 0;
    int paletteEntrySize = 4;
    std::uint32_t paletteCount = 0;
    std::size_t pixelOffset = 0;
    Mask red, green, blue, alpha;
};

// Fills h from the headers and returns false for a layout or a mix of depth and compression that
// is not handled. The size of the image and the pixel offset are left for DecodeBmp to check.
bool ReadHeader(const Reader& file, Header& h) {
    if (!file.Has(0, 18)) return false;
    std::uint32_t headerSize = file.U32(14);
    std::size_t afterHeader = 14 + static_cast<std::size_t>(headerSize);
    if (headerSize == 12) {  // OS/2 core header
        if (!file.Has(14, 12)) return false;
        h.width = file.U16(18);
        h.height = file.U16(20);
        h.bits = file.U16(24);
        h.paletteEntrySize = 3;
    } else if (headerSize >= 40 && file.Has(14, headerSize)) {
        // Read as signed: a negative height marks top-down rows and is turned positive below.
        h.width = static_cast<std::int32_t>(file.U32(18));
        h.height = static_cast<std::int32_t>(file.U32(22));
        h.bits = file.U16(28);
        h.compression = file.U32(30);
        h.paletteCount = file.U32(46);
        if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
            // Version 2 and later headers hold the masks; a plain info header is followed by them.
            bool inHeader = headerSize >= 52;
            // The masks start at 14 + 40 = 54 in both layouts. What differs is where the palette
            // would start: after a 40-byte header with three masks it is 54 + 12 = 66.
            std::size_t at = 54;
            int count = h.compression == kAlphaBitFields ? 4 : 3;
            if (!inHeader) afterHeader += static_cast<std::size_t>(count) * 4;
            h.red = Mask(file.U32(at));
            h.green = Mask(file.U32(at + 4));
            h.blue = Mask(file.U32(at + 8));
            if (count == 4 || headerSize >= 56) h.alpha = Mask(file.U32(at + 12));
        }
    } else {
        return false;
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    switch (h.bits) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    switch (h.compression) {
        case kRgb:
            break;
        case kRle8:
            if (h.bits != 8) return false;
            break;
        case kRle4:
            if (h.bits != 4) return false;
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (h.bits != 16 && h.bits != 32) return false;
            break;
        default:
            return false;
    }
    // No alpha mask is set, so Masked() makes these pixels opaque.
    if (h.compression == kRgb && h.bits == 16) {  // 5-5-5
        h.red = Mask(0x7C00);
        h.green = Mask(0x03E0);
        h.blue = Mask(0x001F);
    }
    if (h.bits <= 8) {
        std::uint32_t full = 1u << h.bits;
        // Zero stands for a full palette, and a larger count is cut to what the depth can index:
        // 300 at 4 bits becomes 16.
        h.paletteCount = h.paletteCount == 0 ? full : std::min(h.paletteCount, full);
        h.paletteCount = std::min<std::uint32_t>(h.paletteCount, 256);
    } else {
        h.paletteCount = 0;
    }
    h.paletteOffset = afterHeader;
    // For 8 bits, a 40-byte header and a full palette this is 54 + 256 * 4 = 1078.
    std::size_t standard =
        afterHeader + static_cast<std::size_t>(h.paletteCount) * h.paletteEntrySize;
    std::uint32_t offBits = file.U32(10);
    // Writers that leave the offset zero (or point it into the headers) mean the usual place.
    h.pixelOffset = offBits >= afterHeader ? offBits : standard;
    return true;
}

// Turns the stored pixels into rows of 32-bit colour and passes them to the writer. It keeps
// references to the reader, header and writer, so they must outlive it, and it relies on DecodeBmp
// having bounded the size.
class Decoder {
public:
    Decoder(const Reader& file, const Header& h, ImageWriter& writer)
        : file_(file), h_(h), writer_(writer) {}

    DecodeResult Run() {
        width_ = static_cast<int>(h_.width);
        height_ = static_cast<int>(h_.height);
        try {
            row_.assign(static_cast<std::size_t>(width_), 0);
            // All 256 entries exist whatever the file's count, so any index byte can be looked up
            // without a check.
            palette_.assign(256, 0xFF000000u);
        } catch (const std::bad_alloc&) {
            return DecodeResult::OutOfMemory;
        }
        for (std::uint32_t i = 0; i < h_.paletteCount; ++i) {
            std::size_t at = h_.paletteOffset + static_cast<std::size_t>(i) * h_.paletteEntrySize;
            if (!file_.Has(at, 3)) break;  // entries the file lacks stay black
            // Stored as blue, green, red; a fourth byte is skipped and alpha set to 255.
            palette_[i] =
                0xFF000000u | file_.U8(at + 2) << 16 | file_.U8(at + 1) << 8 | file_.U8(at);
        }
        if (!writer_.Begin(width_, height_)) return DecodeResult::Stopped;
        if (h_.compression == kRle8 || h_.compression == kRle4)
            DecodeRunLengths();
        else
            DecodeRows();
        return DecodeResult::Ok;
    }

private:
    // Image row of the n-th stored row.
    int ImageRow(std::int64_t stored) const {
        // With 10 rows stored bottom-up, stored row 0 is image row 9.
        return static_cast<int>(h_.topDown ? stored : h_.height - 1 - stored);
    }

    std::uint32_t Pixel(std::size_t rowStart, int x) const {
        switch (h_.bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 5.
                return palette_[(file_.U8(rowStart + x / 8) >> (7 - x % 8)) & 1];
            case 4:
                return palette_[(file_.U8(rowStart + x / 2) >> (x % 2 ? 0 : 4)) & 15];
            case 8:
                return palette_[file_.U8(rowStart + x)];
            case 24: {
                std::size_t at = rowStart + static_cast<std::size_t>(x) * 3;
                return 0xFF000000u | file_.U8(at + 2) << 16 | file_.U8(at + 1) << 8 | file_.U8(at);
            }
            case 16:
                return Masked(file_.U16(rowStart + static_cast<std::size_t>(x) * 2));
            default: {
                std::uint32_t value = file_.U32(rowStart + static_cast<std::size_t>(x) * 4);
                // Without masks the top byte is not taken as alpha; the pixel is made opaque.
                if (h_.compression == kRgb) return 0xFF000000u | (value & 0x00FFFFFFu);
                return Masked(value);
            }
        }
    }

    std::uint32_t Masked(std::uint32_t value) const {
        return h_.alpha.Of(value, 255) << 24 | h_.red.Of(value, 0) << 16 |
               h_.green.Of(value, 0) << 8 | h_.blue.Of(value, 0);
    }

    void DecodeRows() {
        // Rows are padded to 4 bytes: 5 pixels of 24 bits take (120 + 31) / 32 * 4 = 16.
        std::int64_t stride = (h_.width * h_.bits + 31) / 32 * 4;
        for (std::int64_t stored = 0; stored < h_.height; ++stored) {
            std::int64_t start = static_cast<std::int64_t>(h_.pixelOffset) + stored * stride;
            if (start >= static_cast<std::int64_t>(file_.Size())) break;
            // Pixels whose last byte the file holds; a short last row gives what is there.
            std::int64_t bytes = static_cast<std::int64_t>(file_.Size()) - start;
            // Ten bytes left hold 3 pixels of 24 bits; three bytes left hold 6 of 4 bits.
            int count = static_cast<int>(std::min<std::int64_t>(
                h_.width, h_.bits >= 8 ? bytes / (h_.bits / 8) : bytes * 8 / h_.bits));
            if (!FastRow(static_cast<std::size_t>(start), count))
                for (int x = 0; x < count; ++x) row_[x] = Pixel(static_cast<std::size_t>(start), x);
            if (count > 0) writer_.Put(0, ImageRow(stored), row_.data(), count);
        }
    }

    // The common uncompressed rows, read straight from the file: every byte of the `count`
    // pixels is in it. False for the other kinds, which go pixel by pixel.
    bool FastRow(std::size_t rowStart, int count) {
        if (count <= 0 || h_.compression != kRgb) return false;
        if (h_.bits == 24) {
            // At() does no checking, so this depends on the count that DecodeRows cut to the file.
            const std::uint8_t* p = file_.At(rowStart);
            for (int x = 0; x < count; ++x, p += 3)
                row_[x] = 0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
            return true;
        }
        if (h_.bits == 8) {
            const std::uint8_t* p = file_.At(rowStart);
            for (int x = 0; x < count; ++x) row_[x] = palette_[p[x]];
            return true;
        }
        return false;
    }

    // Uses the start of row_ as scratch space whatever x is, and drops or clips what falls outside
    // the image.
    void Emit(int x, std::int64_t stored, std::uint32_t color, int count) {
        if (stored < 0 || stored >= h_.height || x >= width_ || count <= 0) return;
        count = std::min(count, width_ - x);
        std::fill(row_.begin(), row_.begin() + count, color);
        writer_.Put(x, ImageRow(stored), row_.data(), count);
    }

    // Walks the byte pairs: a non-zero first byte is a run length, zero introduces a command or
    // literals. Rows are counted in file order, and ImageRow() turns them round where needed.
    // Pixels jumped over are not written.
    void DecodeRunLengths() {
        bool four = h_.compression == kRle4;
        std::size_t at = h_.pixelOffset;
        std::int64_t x = 0, stored = 0;
        while (file_.Has(at, 2) && stored < h_.height) {
            std::uint8_t first = file_.U8(at), second = file_.U8(at + 1);
            at += 2;
            if (first > 0) {  // a run of one index (two alternating indices for 4 bits)
                // Stops at the right edge, so a long run does not spill into the next row. For 4
                // bits, the pair 05 12 gives indices 1, 2, 1, 2, 1.
                for (int i = 0; i < first && x < width_; ++i, ++x) {
                    int index = four ? (i % 2 ? second & 15 : second >> 4) : second;
                    Emit(static_cast<int>(x), stored, palette_[index], 1);
                }
                continue;
            }
            if (second == 0) {  // end of line
                x = 0;
                ++stored;
            } else if (second == 1) {  // end of bitmap
                break;
            } else if (second == 2) {  // move
                if (!file_.Has(at, 2)) break;
                x += file_.U8(at);
                stored += file_.U8(at + 1);
                at += 2;
            } else {  // literal indices, padded to a 16-bit boundary
                int count = second;
                std::size_t bytes = four ? (count + 1) / 2 : count;
                for (int i = 0; i < count; ++i, ++x) {
                    std::uint8_t byte = file_.U8(at + (four ? i / 2 : i));
                    int index = four ? (i % 2 ? byte & 15 : byte >> 4) : byte;
                    // x goes on counting past the right edge; an end of line brings it back to 0.
                    if (x < width_) Emit(static_cast<int>(x), stored, palette_[index], 1);
                }
                // Five 4-bit indices take 3 bytes and one of padding, so 4 in all.
                at += bytes + (bytes & 1);
            }
        }
    }

    const Reader& file_;
    const Header& h_;
    ImageWriter& writer_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> row_;
    std::vector<std::uint32_t> palette_;
};

}  // namespace

DecodeResult DecodeBmp(const std::uint8_t* data, std::size_t size, ImageWriter& writer,
                       int maxSize) {
    Reader file(data, size);
    // Has() comes first because data is indexed directly here.
    if (!file.Has(0, 2) || data[0] != 'B' || data[1] != 'M') return DecodeResult::InvalidData;
    Header header;
    if (!ReadHeader(file, header)) return DecodeResult::InvalidData;
    // Must come before Run(), which narrows both to int and allocates a row of this width.
    if (header.width <= 0 || header.height <= 0 || header.width > maxSize ||
        header.height > maxSize)
        return DecodeResult::InvalidData;
    if (header.pixelOffset >= size) return DecodeResult::InvalidData;
    return Decoder(file, header, writer).Run();
}

}  // namespace platform::d3dx9
