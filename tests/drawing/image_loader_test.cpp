// The texture loader on its own: every bitmap layout, PNG and JPEG, placement, keying,
// cropping, and the results of bad files.
#include <algorithm>

#include "bmp_writer.h"
#include "drawing_fixture.h"
#include "framework/d3d.h"
#include "platform/d3dx9.h"

namespace drawingtest {
namespace {

// Encodes images in memory, writes them to one file, loads that file as a texture and compares
// single texels with the formula the image was made from. Load replaces both the file and the held
// texture, so one test can run through many images. Texel reads whichever texture the last Load
// left, and texels the image does not reach are expected to be 0. The texture belongs to the
// fixture and is released before the base class tears down.
class ImageLoaderTest : public DrawingTest {
protected:
    // Releasing first keeps the old reference from being lost when the pointer is overwritten. It
    // also leaves the pointer null, so a failed load can be checked for having stored nothing. A
    // level count of 0 asks D3DX for the full mipmap chain, and a key of 0 turns keying off.
    HRESULT Load(const std::string& bytes, UINT width, UINT height, D3DCOLOR key = 0) {
        Write("image.bin", bytes);
        release();
        return D3DXCreateTextureFromFileExA(CXD3D::g_pDevice, "image.bin", width, height, 0, 0,
                                            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                            D3DX_FILTER_LINEAR, key, nullptr, nullptr, &texture);
    }
    // Returns 1 when there is no texture or the lock fails, so that a failure is not mistaken for
    // a transparent texel, which the tests expect as 0.
    std::uint32_t Texel(int x, int y) {
        D3DLOCKED_RECT locked{};
        if (texture == nullptr || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return 1;
        // Pitch is in bytes, hence the division by four to step over rows of 32-bit texels.
        std::uint32_t value =
            static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x];
        texture->UnlockRect(0);
        return value;
    }
    void release() {
        if (texture) texture->Release();
        texture = nullptr;
    }
    void TearDown() override {
        release();
        DrawingTest::TearDown();
    }
    IDirect3DTexture9* texture = nullptr;
};

// Drops the top byte, as the bitmaps are given plain colours. Results are compared with the
// unmasked Distinct, whose top byte must therefore be the opaque alpha the loader fills in.
std::uint32_t Pattern(int x, int y) {
    return Distinct(x, y) & 0xFFFFFF;
}

// A width of 13 makes the stored rows need padding to four bytes: 39 bytes become 40 at 24 bits, 7
// become 8 at 4 bits, and 2 become 4 at 1 bit. A reader that skips the padding shears the picture.
TEST_F(ImageLoaderTest, EveryBitmapLayoutDecodesToTheSamePicture) {
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(0x010101u * i);
    // Texel (12, 6) has index 36 + 66 = 102 and so must come out as 0xFF666666.
    auto index = [](int x, int y) { return (x * 3 + y * 11) % 256; };
    auto grey = [&](int x, int y) { return 0xFF000000u | 0x010101u * index(x, y); };
    BmpOptions topDown;
    topDown.topDown = true;
    struct Case {
        const char* name;
        std::string bytes;
        std::function<std::uint32_t(int, int)> expected;
    };
    // The 16-bit case uses channels that are full or empty: 0xF8 is 31 in five bits and must widen
    // to 0xFF, not stay 0xF8. In the RLE8 case row y is filled with index y + 1.
    Case cases[] = {
        {"24 bits", Bmp24(13, 7, Pattern), [](int x, int y) { return Distinct(x, y); }},
        {"24 bits top-down", Bmp24(13, 7, Pattern, topDown),
         [](int x, int y) { return Distinct(x, y); }},
        {"32 bits", Bmp32(13, 7, Pattern), [](int x, int y) { return Distinct(x, y); }},
        {"8 bits", BmpIndexed(8, 13, 7, palette, index), grey},
        {"4 bits", BmpIndexed(4, 13, 7, palette, [](int x, int y) { return (x + y) % 16; }),
         [](int x, int y) { return 0xFF000000u | 0x010101u * ((x + y) % 16); }},
        {"1 bit",
         BmpIndexed(1, 13, 7, {0x000000, 0xFFFFFF}, [](int x, int y) { return (x ^ y) & 1; }),
         [](int x, int y) { return (x ^ y) & 1 ? 0xFFFFFFFFu : 0xFF000000u; }},
        {"16 bits", Bmp16(13, 7, [](int x, int) { return x % 2 ? 0xF80000u : 0x0000F8u; }),
         [](int x, int) { return x % 2 ? 0xFFFF0000u : 0xFF0000FFu; }},
        {"RLE8", BmpRle8(13, 7, palette, {1, 2, 3, 4, 5, 6, 7}),
         [](int, int y) { return 0xFF000000u | 0x010101u * (y + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Load(c.bytes, 16, 16), D3D_OK);
        // The whole 16x16 texture is read, so stray texels right of or below the 13x7 image fail
        // too.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(Texel(x, y), x < 13 && y < 7 ? c.expected(x, y) : 0u) << x << "," << y;
    }
}

TEST_F(ImageLoaderTest, PngAndJpegDecode) {
    ASSERT_EQ(Load(Png(5, 4, [](int x, int y) { return (0x40u * y) << 24 | 0x00FF00u * x; }), 8, 8),
              D3D_OK);
    // Row 2 has alpha 0x40 * 2 = 0x80 and column 1 has full green, which must not be scaled by the
    // alpha.
    EXPECT_EQ(Texel(1, 2), 0x8000FF00u);
    EXPECT_EQ(Texel(5, 0), 0u);

    ASSERT_EQ(Load(Jpeg(24, 24, 0x3366CC), 32, 32), D3D_OK);
    // JPEG is lossy, so the colours may be off by up to 4, but it has no alpha, which must be
    // exactly opaque.
    std::uint32_t texel = Texel(10, 10);
    EXPECT_EQ(texel >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((texel >> 16) & 0xFF), 0x33, 4);
    EXPECT_NEAR(static_cast<int>((texel >> 8) & 0xFF), 0x66, 4);
    EXPECT_NEAR(static_cast<int>(texel & 0xFF), 0xCC, 4);
    EXPECT_EQ(Texel(24, 0), 0u);
}

TEST_F(ImageLoaderTest, SixteenBitPngWithoutGammaIsTakenAsSrgb) {
    // Opaque greys and a faint red, as 16-bit samples: each decodes to its top byte, unchanged.
    const std::vector<std::uint16_t> rgba = {
        0x2020, 0x2020, 0x2020, 0xFFFF,  // dark grey
        0x8080, 0x8080, 0x8080, 0xFFFF,  // middle grey
        0xC0C0, 0x4040, 0x1010, 0xFFFF,  // a colour
        0xFFFF, 0x0000, 0x0000, 0x0808,  // faint red
    };
    ASSERT_EQ(Load(Png16(4, 1, rgba), 4, 1), D3D_OK);
    EXPECT_EQ(Texel(0, 0), 0xFF202020u);
    EXPECT_EQ(Texel(1, 0), 0xFF808080u);
    EXPECT_EQ(Texel(2, 0), 0xFFC04010u);
    // Red stays 0xFF beside an alpha of 0x08: colour is not multiplied by alpha.
    EXPECT_EQ(Texel(3, 0), 0x08FF0000u);
}

TEST_F(ImageLoaderTest, TheImageIsCroppedToASmallerTextureAndTheKeyIsTransparent) {
    ASSERT_EQ(Load(Bmp24(40, 30, Pattern), 16, 8, Distinct(3, 2)), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Height, 8u);
    // Shows cropping rather than shrinking: a scaled picture would have a texel from near (39, 29)
    // in this corner.
    EXPECT_EQ(Texel(15, 7), Distinct(15, 7));
    EXPECT_EQ(Texel(3, 2), 0u);
    EXPECT_GT(texture->GetLevelCount(), 1u);  // the full mipmap chain
}

TEST_F(ImageLoaderTest, LowerLevelsAverageTheImageAsLoadedEvenWhenWrittenAfter) {
    ASSERT_EQ(Load(Bmp24(8, 8, Pattern), 8, 8), D3D_OK);
    std::uint32_t loaded[64];
    // The averages are computed from this copy, because the level itself is about to be
    // overwritten with white.
    for (int i = 0; i < 64; ++i) loaded[i] = Texel(i % 8, i / 8);
    // The first level written over before any lower level has been looked at.
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    std::fill_n(static_cast<std::uint32_t*>(locked.pBits), 64, 0xFFFFFFFFu);
    texture->UnlockRect(0);

    // Sides of 8, 4, 2 and 1 make four levels.
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3D_OK);
    const auto* level1 = static_cast<const std::uint32_t*>(locked.pBits);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Texel (1, 2) of the lower level averages entries 34, 35, 42 and 43 of the copy.
            const std::uint32_t four[4] = {loaded[2 * y * 8 + 2 * x], loaded[2 * y * 8 + 2 * x + 1],
                                           loaded[(2 * y + 1) * 8 + 2 * x],
                                           loaded[(2 * y + 1) * 8 + 2 * x + 1]};
            std::uint32_t expected = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Starting at 2 rounds the quarter to nearest: a sum of 43 becomes 45 / 4 = 11,
                // where 43 / 4 would give 10.
                std::uint32_t sum = 2;
                for (std::uint32_t t : four) sum += (t >> shift) & 0xFF;
                expected |= (sum / 4) << shift;
            }
            EXPECT_EQ(level1[y * (locked.Pitch / 4) + x], expected) << x << "," << y;
        }
    }
    texture->UnlockRect(1);
}

TEST_F(ImageLoaderTest, BadFilesFailWithInvalidData) {
    std::string good = Bmp24(8, 8, Pattern);
    std::string zero = good;
    // Offset 18 of a bitmap file holds the width and offset 30 the compression.
    Put32(zero, 18, 0);
    std::string unknownCompression = good;
    Put32(unknownCompression, 30, 4);
    std::string tooLarge = good;
    Put32(tooLarge, 18, 9000);
    // The PNG is cut at 40 bytes, after its signature and header chunk (8 + 25 = 33), so its size
    // is readable but its pixels are not.
    const std::string cases[] = {"",       "BM",
                                 "GIF89a", good.substr(0, 30),
                                 zero,     unknownCompression,
                                 tooLarge, Png(4, 4, [](int, int) { return 0u; }).substr(0, 40)};
    for (const std::string& bytes : cases) {
        EXPECT_EQ(Load(bytes, 8, 8), D3DXERR_INVALIDDATA) << bytes.size();
        EXPECT_EQ(texture, nullptr);
    }
    EXPECT_EQ(D3DXCreateTextureFromFileExA(CXD3D::g_pDevice, "missing.bmp", 8, 8, 0, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                           D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &texture),
              D3DXERR_INVALIDDATA);
    // The file is good here; the requested texture size is at fault, which gives a different
    // error.
    EXPECT_EQ(Load(good, 8193, 8), D3DERR_INVALIDCALL);
    // Opening a pipe for reading can wait for a writer, so the loader has to refuse it rather than
    // hang.
    ASSERT_TRUE(testsupport::MakeNamedPipe("pipe.bmp"));
    EXPECT_EQ(D3DXCreateTextureFromFileExA(CXD3D::g_pDevice, "pipe.bmp", 8, 8, 0, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                           D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &texture),
              D3DXERR_INVALIDDATA);
}

TEST_F(ImageLoaderTest, ATruncatedBitmapLoadsTheRowsItHolds) {
    std::string bytes = Bmp24(8, 8, Pattern);
    // Rows are 24 bytes with no padding. Rows 7, 6 and 5 are whole, and the 10 spare bytes hold
    // three pixels of row 4 plus one byte, so (2, 4) is the last complete pixel.
    bytes.resize(54 + 24 * 3 + 10);  // three rows and a bit of the fourth
    ASSERT_EQ(Load(bytes, 8, 8), D3D_OK);
    EXPECT_EQ(Texel(0, 7), Distinct(0, 7));  // the bottom rows are stored first
    EXPECT_EQ(Texel(2, 4), Distinct(2, 4));
    EXPECT_EQ(Texel(4, 4), 0u);
    EXPECT_EQ(Texel(0, 0), 0u);
}

}  // namespace
}  // namespace drawingtest
