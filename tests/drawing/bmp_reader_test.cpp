// The bitmap reader and the PNG size probe, on real files: good ones of each layout and ones
// that lie about themselves.
#include <cstdio>

#include "bmp_writer.h"
#include "drawing_fixture.h"
#include "framework/bmp.h"
#include "framework/d3d.h"
#include "platform/d3dx9.h"

namespace drawingtest {
namespace {

using BmpReaderTest = DrawingTest;

TEST_F(BmpReaderTest, EightBitRowsAreStoredBottomUpAndPaddedToFourBytes) {
    // Index 0 is black and no pixel uses it, so a read that falls into the row padding shows up as
    // a wrong colour.
    std::vector<std::uint32_t> palette = {0x000000, 0x112233, 0x445566, 0x778899};
    // Top row 1 2 3, bottom row 3 2 1.
    Write("p8.bmp",
          BmpIndexed(8, 3, 2, palette, [](int x, int y) { return y == 0 ? x + 1 : 3 - x; }));
    CBmp bmp;
    ASSERT_EQ(bmp.LoadBmp("p8.bmp"), 0);
    // Three one-byte pixels are padded to 4 bytes, and two such rows make the 8 bytes of dataSize.
    EXPECT_EQ(bmp.stride, 4);
    EXPECT_EQ(bmp.dataSize, 8);
    EXPECT_EQ(bmp.pixels[4], 1);  // the first pixel of the second stored row is the top left
    EXPECT_EQ(bmp.GetWidth(), 3);
    EXPECT_EQ(bmp.GetHeight(), 2);
    // The top-left index is 1, so the colour is palette entry 0x112233 with the alpha set to 0xFF.
    EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF112233u);
    EXPECT_EQ(bmp.GetPixel(2, 0), 0xFF778899u);
    EXPECT_EQ(bmp.GetPixel(0, 1), 0xFF778899u);
    EXPECT_EQ(bmp.GetPixel(3, 0), 0xFFFFFFFFu);  // outside the image
    // 0xFFFFFFFF is also how an opaque white pixel would read, so the palette here holds no white.
    EXPECT_EQ(bmp.GetPixel(-1, 0), 0xFFFFFFFFu);
}

TEST_F(BmpReaderTest, TwentyFourBitPixelsAreBlueGreenRed) {
    // Each pixel gets its own colour: (0, 0) is 0x102030, and (2, 1) is 0x306090 plus 0x010000,
    // which is 0x316090.
    Write("p24.bmp", Bmp24(3, 2, [](int x, int y) { return 0x102030u * (x + 1) + 0x010000u * y; }));
    CBmp bmp;
    ASSERT_EQ(bmp.LoadBmp("p24.bmp"), 0);
    // Three pixels take 9 bytes, padded to 12, so the second stored row, which is the top one,
    // starts at byte 12.
    EXPECT_EQ(bmp.stride, 12);
    EXPECT_EQ(bmp.pixels[12], 0x30);  // blue of the top-left pixel
    EXPECT_EQ(bmp.pixels[13], 0x20);
    EXPECT_EQ(bmp.pixels[14], 0x10);
    EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(bmp.GetPixel(2, 1), 0xFF316090u);
}

std::string Le16(std::uint32_t v) {
    // Put16 overwrites bytes in place and does not grow the string, so both bytes must exist
    // first.
    std::string s(2, '\0');
    Put16(s, 0, v);
    return s;
}
std::string Le32(std::uint32_t v) {
    std::string s(4, '\0');
    Put32(s, 0, v);
    return s;
}
// The 40-byte information header.
std::string InfoHeader(int width, int height, int bits, std::uint32_t compression) {
    // The image size and the colour count are left zero. The format reads a zero count as the full
    // table for the bit depth, while the cases below pass only two or three entries, so the pixel
    // data has to be found through the offset in the file header.
    return Le32(40) + Le32(static_cast<std::uint32_t>(width)) +
           Le32(static_cast<std::uint32_t>(height)) + Le16(1) +
           Le16(static_cast<std::uint32_t>(bits)) + Le32(compression) + Le32(0) + Le32(2835) +
           Le32(2835) + Le32(0) + Le32(0);
}
// A bitmap file of the given header, colour table (or masks) and pixel data.
std::string BmpOf(const std::string& header, const std::string& table, const std::string& data) {
    // The file header is 14 bytes. The RLE4 case, for example, puts its pixels at 14 + 40 + 12 =
    // 66.
    const auto offset = static_cast<std::uint32_t>(14 + header.size() + table.size());
    return "BM" + Le32(static_cast<std::uint32_t>(offset + data.size())) + Le32(0) + Le32(offset) +
           header + table + data;
}

// The kinds of bitmap that the texture loader accepts beyond the plain ones: the top-left
// pixel (the colour key) and the size.
TEST_F(BmpReaderTest, CompressedBitFieldAndCoreBitmapsGiveTheTopLeftColourAndSize) {
    const std::string palette = Le32(0x111111) + Le32(0x222222) + Le32(0x333333);
    // Some expected colours, traced: 0xF81F in 5-6-5 has red and blue full and green empty, giving
    // FF00FF. With red in bits 8-15, green in 16-23 and blue in 24-31, 0x12345600 gives 563412. A
    // core header has 16-bit sizes and three-byte palette entries in blue, green, red order, so
    // index 1 is 40 50 60 and reads as 605040.
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t topLeft;
        int width, height;
    } cases[] = {
        {"RLE8", BmpRle8(5, 3, {0x111111, 0x222222, 0x333333}, {2, 0, 1}), 0xFF333333, 5, 3},
        // Bottom row: four of index 1; top row: 2 1 2 1, then a delta and the end.
        {"RLE4",
         BmpOf(InfoHeader(4, 2, 4, 2), palette, std::string("\x04\x11\0\0\x04\x21\0\0\0\1", 10)),
         0xFF333333, 4, 2},
        {"RLE8 with an absolute run",
         BmpOf(InfoHeader(4, 2, 8, 1), palette,
               std::string("\x04\x00\0\0\0\x04\x02\x01\x00\x01\0\1", 12)),
         0xFF333333, 4, 2},
        {"bit fields 5-6-5",
         BmpOf(InfoHeader(2, 1, 16, 3), Le32(0xF800) + Le32(0x07E0) + Le32(0x001F),
               Le16(0xF81F) + Le16(0)),
         0xFFFF00FF, 2, 1},
        {"bit fields 32, masks in an unusual order",
         BmpOf(InfoHeader(1, 1, 32, 3), Le32(0x0000FF00) + Le32(0x00FF0000) + Le32(0xFF000000),
               Le32(0x12345600)),
         0xFF563412, 1, 1},
        {"OS/2 core header, 8 bits",
         BmpOf(Le32(12) + Le16(3) + Le16(2) + Le16(1) + Le16(8),
               std::string("\x10\x20\x30\x40\x50\x60", 6), std::string("\0\0\0\0\x01\0\0\0", 8)),
         0xFF605040, 3, 2},
        {"OS/2 core header, 24 bits",
         BmpOf(Le32(12) + Le16(1) + Le16(1) + Le16(1) + Le16(24), "",
               std::string("\x01\x02\x03\0", 4)),
         0xFF030201, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("kind.bmp", c.bytes);
        CBmp bmp;
        ASSERT_EQ(bmp.LoadBmp("kind.bmp"), 0);
        EXPECT_EQ(bmp.GetPixel(0, 0), c.topLeft);
        EXPECT_EQ(bmp.GetWidth(), c.width);
        EXPECT_EQ(bmp.GetHeight(), c.height);
        // The texture loader sees the same colour there, so the key takes it out.
        IDirect3DTexture9* texture = nullptr;
        // The key is compared with its alpha, so it matches only if the loader also makes the
        // pixel opaque. With no filter the image is copied unscaled, and the first texel is the
        // bitmap's top-left pixel.
        ASSERT_EQ(D3DXCreateTextureFromFileExA(
                      CXD3D::g_pDevice, "kind.bmp", static_cast<UINT>(c.width),
                      static_cast<UINT>(c.height), 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                      D3DX_FILTER_NONE, D3DX_FILTER_NONE, c.topLeft, nullptr, nullptr, &texture),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // A keyed texel becomes transparent black, all four channels zero.
        EXPECT_EQ(static_cast<const std::uint32_t*>(locked.pBits)[0], 0u);
        texture->UnlockRect(0);
        // The texture was created for this test, which holds the reference and has to give it back
        // in each round.
        texture->Release();
    }
}

TEST_F(BmpReaderTest, OtherLayoutsGiveTheTopLeftColour) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t topLeft;
    };
    // In the indexed cases the top-left pixel uses one entry and the other pixels use the other,
    // so a read of the wrong corner gives the wrong colour.
    std::vector<std::uint32_t> two = {0xABCDEF, 0x010203};
    BmpOptions topDown;
    topDown.topDown = true;
    // The 32-bit writer fills the fourth byte with 0x12, and the expected alpha is still 0xFF. In
    // the 16-bit case red is 31 of 31 and must widen to 0xFF, not 0xF8. Nine pixels of 1 bit need
    // two bytes, padded to four.
    Case cases[] = {
        {"top-down 24",
         Bmp24(
             5, 3, [](int x, int y) { return x == 0 && y == 0 ? 0x0A0B0Cu : 0u; }, topDown),
         0xFF0A0B0C},
        {"32 bits", Bmp32(2, 2, [](int x, int y) { return x + y == 0 ? 0xC0FFEEu : 0u; }),
         0xFFC0FFEE},
        {"16 bits", Bmp16(2, 2, [](int x, int y) { return x + y == 0 ? 0xF80000u : 0u; }),
         0xFFFF0000},
        {"4 bits", BmpIndexed(4, 3, 2, two, [](int x, int y) { return x + y == 0 ? 1 : 0; }),
         0xFF010203},
        {"1 bit", BmpIndexed(1, 9, 2, two, [](int x, int y) { return x + y == 0 ? 0 : 1; }),
         0xFFABCDEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("layout.bmp", c.bytes);
        CBmp bmp;
        ASSERT_EQ(bmp.LoadBmp("layout.bmp"), 0);
        EXPECT_EQ(bmp.GetPixel(0, 0), c.topLeft);
    }
}

TEST_F(BmpReaderTest, RowPaddingFillsToFourBytes) {
    // Pairs of row length in bytes and padding: 5 needs 3 more to reach 8, while 8 needs none.
    // Zero and negative lengths give 0.
    const int cases[][2] = {{5, 3}, {6, 2}, {7, 1}, {8, 0}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(CBmp::RowPadding(c[0]), c[1]) << c[0];
}

TEST_F(BmpReaderTest, OpenAndFormatFailuresAreReported) {
    CBmp bmp;
    EXPECT_EQ(bmp.LoadBmp("missing.bmp"), 1);
    EXPECT_EQ(LogLines().back(), "CBmp::LoadBmp bmpfile missing.bmp open error");
    Write("ba.bmp", "BA" + std::string(60, '\0'));
    // Counted after the open error above has been logged: a file that opens but has the wrong
    // signature returns 2 and adds no line.
    size_t lines = LogLines().size();
    EXPECT_EQ(bmp.LoadBmp("ba.bmp"), 2);
    EXPECT_EQ(LogLines().size(), lines);
    Write("empty.bmp", "");
    // An empty file opens, so it fails on the signature with 2 and not on the open with 1.
    EXPECT_EQ(bmp.LoadBmp("empty.bmp"), 2);
    // A named pipe in a bitmap's place cannot be opened, rather than blocking the start.
    ASSERT_TRUE(testsupport::MakeNamedPipe("pipe.bmp"));
    EXPECT_EQ(bmp.LoadBmp("pipe.bmp"), 1);
    // A bitmap that was never loaded answers as if every position were outside the image.
    EXPECT_EQ(CBmp().GetPixel(0, 0), 0xFFFFFFFFu);
}

// Files whose headers lie: the reader loads what is there and never reads outside it.
TEST_F(BmpReaderTest, LyingHeadersLoadWhatIsThere) {
    // Four pixels of 3 bytes make 12-byte rows with no padding, so the file is 54 bytes of headers
    // and 48 of pixels.
    std::string good = Bmp24(4, 4, [](int, int) { return 0x445566u; });
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        std::uint32_t topLeft;  // top-left pixel after loading
    };
    // The offsets patched below are those of the file size (2), pixel offset (10), header size
    // (14), width (18), height (22), bit count (28) and colour count (46). Cutting after two rows
    // loses the top row, which is stored last. With an offset of zero taken at its word, the
    // top-left pixel would come from byte 36, inside the header. Read as 8 bits, the top-left byte
    // is 0x66, index 102, while the 48 bytes after the headers could hold only 12 palette entries;
    // black is expected.
    Case cases[] = {
        {"cut in the pixels", [](std::string& s) { s.resize(54 + 12 * 2); }, 0xFFFFFFFF},
        {"cut in the header", [](std::string& s) { s.resize(20); }, 0xFFFFFFFF},
        {"huge size",
         [](std::string& s) {
             Put32(s, 18, 0x7FFFFFFF);
             Put32(s, 22, 0x7FFFFFFF);
         },
         0xFFFFFFFF},
        {"negative width", [](std::string& s) { Put32(s, 18, 0xFFFFFFF0); }, 0xFFFFFFFF},
        {"zero size",
         [](std::string& s) {
             Put32(s, 18, 0);
             Put32(s, 22, 0);
         },
         0xFFFFFFFF},
        {"most negative height", [](std::string& s) { Put32(s, 22, 0x80000000); }, 0xFFFFFFFF},
        {"offset past the end", [](std::string& s) { Put32(s, 10, 0xFFFFFFF0); }, 0xFF445566},
        {"offset zero", [](std::string& s) { Put32(s, 10, 0); }, 0xFF445566},
        {"file size lies", [](std::string& s) { Put32(s, 2, 0xFFFFFFFF); }, 0xFF445566},
        {"palette count lies",
         [](std::string& s) {
             Put16(s, 28, 8);
             Put32(s, 46, 0xFFFFFFFF);
         },
         0xFF000000},
        {"odd bit count", [](std::string& s) { Put16(s, 28, 13); }, 0xFFFFFFFF},
        {"header size lies", [](std::string& s) { Put32(s, 14, 0xFFFFFFFF); }, 0xFF445566},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage is done in place, so each case starts from its own copy of the good file.
        std::string bytes = good;
        c.damage(bytes);
        Write("lying.bmp", bytes);
        CBmp bmp;
        // The "BM" signature is intact in each case, so loading reports success even when no pixel
        // can be read.
        EXPECT_EQ(bmp.LoadBmp("lying.bmp"), 0);
        EXPECT_EQ(bmp.GetPixel(0, 0), c.topLeft);
        // The stored size must follow the bytes present, not the width and height claimed.
        EXPECT_LE(bmp.dataSize, static_cast<int>(bytes.size()));
        // The values are not compared; the calls only have to stay in bounds. For x = 0x7FFFFFFF,
        // three bytes a pixel would overflow an int, so the range has to be checked before the
        // offset is computed.
        for (int y : {-1, 0, 1, 3, 1000})
            for (int x : {-1, 0, 3, 1000, 0x7FFFFFFF}) bmp.GetPixel(x, y);
    }
}

TEST_F(BmpReaderTest, ThePngProbeReadsTheSizeFromTheHeader) {
    Write("screen.png", Png(320, 240, [](int, int) { return 0xFF000000u; }));
    int width = 0, height = 0;
    EXPECT_EQ(ReadPngSize("screen.png", &width, &height), 0);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // The 8-byte signature is whole, but the width and height of a PNG sit in bytes 16 to 23,
    // which this file does not have.
    Write("short.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    EXPECT_EQ(ReadPngSize("short.png", &width, &height), 1);
    // The content decides, not the extension: a JPEG named .png gives 2, while a file that is too
    // short or missing gives 1.
    Write("photo.png", Jpeg(8, 8, 0));
    EXPECT_EQ(ReadPngSize("photo.png", &width, &height), 2);
    EXPECT_EQ(ReadPngSize("missing.png", &width, &height), 1);
}

}  // namespace
}  // namespace drawingtest
