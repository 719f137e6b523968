// The graphics object's texture slots, its log lines and the states it sets.
#include <cstring>

#include "bmp_writer.h"
#include "drawing_fixture.h"
#include "framework/d3d.h"
#include "platform/testing.h"

namespace drawingtest {
namespace {

using platform::testing::Fault;
using testsupport::Cp932;

// Writes small generated images, loads them into slots of the shared g_Graphics object, and
// compares the texels, recorded sizes, colour key, file name and log lines with what the load
// should leave behind. The helpers read the texture itself, while the tests read the object's
// public fields directly, so both views of a slot are checked. A slot keeps its contents between
// calls, and several tests load the same one twice to see what a later call replaces and what it
// leaves. The last tests check the render states, the size rounding and the final release.
class TextureSlotsTest : public DrawingTest {
protected:
    // The texel (x, y) of level 0 of the slot's texture.
    std::uint32_t Texel(int slot, int x, int y) {
        D3DLOCKED_RECT locked{};
        IDirect3DTexture9* texture = g_Graphics.texture[slot];
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded here and the next line leaves by hand.
        EXPECT_NE(texture, nullptr);
        if (texture == nullptr || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return 0;
        // Pitch is the row length in bytes, and dividing by 4 turns it into 32-bit texels. With a
        // pitch of 512, texel (99, 39) is at index 39 * 128 + 99 = 5091.
        std::uint32_t value =
            static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x];
        // pBits is valid only while the level is locked, so the texel is copied out before this
        // call.
        texture->UnlockRect(0);
        return value;
    }
    UINT TextureWidth(int slot) {
        // Asks Direct3D for the real width, independent of g_Graphics.textureWidth. The slot must
        // hold a texture, since the pointer is used unchecked.
        D3DSURFACE_DESC desc{};
        g_Graphics.texture[slot]->GetLevelDesc(0, &desc);
        return desc.Width;
    }
    bool Logged(const std::string& utf8) {
        // The log holds code page 932 text, so the UTF-8 literal is converted before comparing.
        // The whole line must match, not a part of it.
        for (const std::string& line : LogLines())
            if (line == Cp932(utf8)) return true;
        return false;
    }
};

const std::uint32_t kMagenta = 0xFF00FF;

TEST_F(TextureSlotsTest, ABitmapLoadsIntoASquarePowerOfTwoTextureAndLogsIt) {
    Write("wide.bmp", Bmp24(100, 40, [](int x, int y) { return Distinct(x, y) & 0xFFFFFF; }));
    ASSERT_EQ(g_Graphics.CreateTexture(2, "./wide.bmp", 0), 0);
    // The larger side decides both dimensions: 100 rounds up to 128, and the height of 40 becomes
    // 128 too, not 64.
    EXPECT_EQ(g_Graphics.textureWidth[2], 128);
    EXPECT_EQ(g_Graphics.textureHeight[2], 128);
    EXPECT_EQ(TextureWidth(2), 128u);
    // The last pixel of the image sits at its own coordinates, so the picture is placed in the
    // corner and not stretched over the square.
    EXPECT_EQ(Texel(2, 99, 39), Distinct(99, 39));
    EXPECT_EQ(Texel(2, 100, 0), 0u);  // right of the image: transparent
    EXPECT_EQ(Texel(2, 0, 40), 0u);   // below it
    EXPECT_STREQ(g_Graphics.textureFile[2], "./wide.bmp");
    EXPECT_EQ(g_Graphics.colorKey[2], 0u);
    EXPECT_TRUE(Logged("CXGraphics::CreateTexture\t: Succeeded. / texfile ./wide.bmp"));
}

TEST_F(TextureSlotsTest, TheTopLeftKeyTakesTheFirstPixelAndMakesItsColourTransparent) {
    std::vector<std::uint32_t> palette(256, 0);
    palette[0] = kMagenta;
    palette[1] = 0x00FF00;
    palette[2] = 0xFF0000;
    // Pixels with an even x + y get index 0, magenta. The odd ones are green left of column 3 and
    // red from there on, so (1, 0) is green and (3, 2) is red.
    Write("keyed.bmp", BmpIndexed(8, 5, 3, palette, [](int x, int y) {
              return x == 0 && y == 0 ? 0 : (x + y) % 2 == 0 ? 0 : (x < 3 ? 1 : 2);
          }));
    ASSERT_EQ(g_Graphics.CreateTexture(6, "./keyed.bmp", COLORKEY_TOPLEFT), 0);
    // The recorded key has alpha 0xFF, which the palette entry 0xFF00FF lacks.
    EXPECT_EQ(g_Graphics.colorKey[6], 0xFFFF00FFu);
    EXPECT_EQ(Texel(6, 0, 0), 0u);
    // This pixel is not the one the key was taken from, but it has the same colour, so keying
    // works by colour and not by position.
    EXPECT_EQ(Texel(6, 2, 0), 0u);
    EXPECT_EQ(Texel(6, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(Texel(6, 3, 2), 0xFFFF0000u);

    // Key 0 keys nothing.
    ASSERT_EQ(g_Graphics.CreateTexture(6, "./keyed.bmp", 0), 0);
    EXPECT_EQ(Texel(6, 0, 0), 0xFFFF00FFu);
    EXPECT_EQ(g_Graphics.colorKey[6], 0u);
}

TEST_F(TextureSlotsTest, APngKeepsItsExactSizeAndIsKeyedOnOpaqueBlack) {
    Write("pic.png", Png(20, 12, [](int x, int) { return x < 10 ? 0xFF000000u : 0x80FF0000u; }));
    ASSERT_EQ(g_Graphics.CreateTexture(3, "./pic.png", COLORKEY_TOPLEFT), 0);
    // A bitmap of this width would have been rounded up to 32.
    EXPECT_EQ(g_Graphics.textureWidth[3], 20);
    EXPECT_EQ(g_Graphics.textureHeight[3], 12);
    EXPECT_EQ(g_Graphics.colorKey[3], 0xFF000000u);
    EXPECT_EQ(Texel(3, 0, 0), 0u);
    // The half-transparent red does not match the key and keeps its alpha of 0x80.
    EXPECT_EQ(Texel(3, 15, 5), 0x80FF0000u);
}

TEST_F(TextureSlotsTest, OtherNamesLoadAOneTexelTexture) {
    Write("photo.jpg", Jpeg(16, 16, 0x2080C0));
    ASSERT_EQ(g_Graphics.CreateTexture(4, "./photo.jpg", COLORKEY_TOPLEFT), 0);
    EXPECT_EQ(g_Graphics.textureWidth[4], 1);
    EXPECT_EQ(TextureWidth(4), 1u);
    // The single-colour picture shrinks to one texel. JPEG is lossy, so red and blue are compared
    // with a tolerance of 4.
    std::uint32_t texel = Texel(4, 0, 0);
    EXPECT_NEAR(static_cast<int>((texel >> 16) & 0xFF), 0x20, 4);
    EXPECT_NEAR(static_cast<int>(texel & 0xFF), 0xC0, 4);
}

TEST_F(TextureSlotsTest, AMissingBitmapLogsTheOpenErrorAndTheInvalidDataFailure) {
    EXPECT_EQ(g_Graphics.CreateTexture(1, "./bg/none.bmp", 0), -1);
    EXPECT_EQ(g_Graphics.texture[1], nullptr);
    EXPECT_EQ(g_Graphics.textureWidth[1], 1);
    auto lines = LogLines();
    // Guards the index size() - 2 below, which would wrap around with fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "CBmp::LoadBmp bmpfile ./bg/none.bmp open error");
    EXPECT_EQ(lines.back(), Cp932("CXGraphics::CreateTexture\t: Failed. / texfile ./bg/none.bmp "
                                  "※データが無効です。正しいファイルかどうか確かめてください"));
}

TEST_F(TextureSlotsTest, EachLoaderFailureIsLoggedWithItsExplanation) {
    Write("ok.bmp", Bmp24(8, 8, [](int, int) { return 0x123456u; }));
    // Gives the slot a texture and a file name first, so the loop can show that a failed load
    // drops the former and keeps the latter.
    ASSERT_EQ(g_Graphics.CreateTexture(5, "./ok.bmp", 0), 0);
    struct Case {
        HRESULT result;
        const char* explanation;  // null: no known explanation
    };
    const Case cases[] = {
        {D3DERR_OUTOFVIDEOMEMORY, " ※ディスプレイメモリが足りません"},
        {E_OUTOFMEMORY, " ※システムメモリが足りません。不要なソフトウェアは閉じてください。"},
        {D3DERR_NOTAVAILABLE, " ※デバイスがD3DXCreateTextureFromFileExをサポートしていません。"},
        {D3DERR_INVALIDCALL, " ※メソッドの呼び出しが無効です。パラメータを確認してください"},
        {D3DXERR_INVALIDDATA, " ※データが無効です。正しいファイルかどうか確かめてください"},
        // Any other negative result fails as well, without an explanation.
        {E_FAIL, ""},
        {static_cast<HRESULT>(0x80001234), ""},
    };
    platform::testing::SetFault(Fault::TextureLoad);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        platform::testing::SetFaultResult(Fault::TextureLoad, c.result);
        EXPECT_EQ(g_Graphics.CreateTexture(5, "./other.bmp", 0), -1);
        EXPECT_EQ(g_Graphics.texture[5], nullptr);
        EXPECT_EQ(LogLines().back(),
                  Cp932(std::string("CXGraphics::CreateTexture\t: Failed. / texfile ./other.bmp") +
                        c.explanation));
        // The earlier load's key and file name stay.
        EXPECT_STREQ(g_Graphics.textureFile[5], "./ok.bmp");
    }
    // A positive result is a success.
    platform::testing::SetFaultResult(Fault::TextureLoad, S_FALSE);
    EXPECT_EQ(g_Graphics.CreateTexture(5, "./ok.bmp", 0), 0);
    platform::testing::SetFault(Fault::TextureLoad, false);
}

TEST_F(TextureSlotsTest, SizesAboveTheLimitAreRefused) {
    // 9000 is not rounded; the loader refuses a texture that large.
    std::string wide = Bmp24(2, 1, [](int, int) { return 0u; });
    // Offset 18 is the width field of the BMP header. The pixel data stays that of a 2 x 1 image;
    // the header alone claims 9000.
    Put32(wide, 18, 9000);
    Write("huge.bmp", wide);
    EXPECT_EQ(g_Graphics.CreateTexture(2, "./huge.bmp", 0), -1);
    EXPECT_EQ(g_Graphics.textureWidth[2], 9000);
    // The image is one pixel high, but the square takes the larger side. Both sizes stay recorded
    // although the load failed.
    EXPECT_EQ(g_Graphics.textureHeight[2], 9000);
    EXPECT_EQ(LogLines().back(),
              Cp932("CXGraphics::CreateTexture\t: Failed. / texfile ./huge.bmp "
                    "※メソッドの呼び出しが無効です。パラメータを確認してください"));
}

TEST_F(TextureSlotsTest, SlotsOutsideTheTableAreRefusedWithoutALogLine) {
    Write("ok.bmp", Bmp24(8, 8, [](int, int) { return 0u; }));
    size_t before = LogLines().size();
    // 32 is the first index past the table, whose last slot is 31. The smallest int is written as
    // a subtraction because 2147483648 does not fit an int literal.
    for (int slot : {32, -1, 1000, -2147483647 - 1}) {
        EXPECT_EQ(g_Graphics.CreateTexture(slot, "./ok.bmp", 0), -1);
        EXPECT_EQ(g_Graphics.ReleaseTexture(slot), -1);
    }
    EXPECT_EQ(LogLines().size(), before);
}

TEST_F(TextureSlotsTest, ReloadingASlotReleasesTheOldTextureFirst) {
    Write("a.bmp", Bmp24(8, 8, [](int, int) { return 0x111111u; }));
    Write("b.bmp", Bmp24(16, 16, [](int, int) { return 0x222222u; }));
    ASSERT_EQ(g_Graphics.CreateTexture(2, "./a.bmp", 0), 0);
    IDirect3DTexture9* first = g_Graphics.texture[2];
    // The extra reference keeps the old texture alive, so the new one cannot reuse its address and
    // the comparison below means something.
    first->AddRef();
    ASSERT_EQ(g_Graphics.CreateTexture(2, "./b.bmp", 0), 0);
    EXPECT_NE(g_Graphics.texture[2], first);
    // Release returns the remaining count, so 0 shows that the slot had given up its own
    // reference.
    EXPECT_EQ(first->Release(), 0u);  // ours was the last reference
    EXPECT_EQ(Texel(2, 15, 15), 0xFF222222u);

    EXPECT_EQ(g_Graphics.ReleaseTexture(2), 0);
    EXPECT_EQ(g_Graphics.texture[2], nullptr);
    EXPECT_EQ(g_Graphics.textureWidth[2], 16);  // sizes stay
}

TEST_F(TextureSlotsTest, InitSetsTheFixedStatesAndBlendModesSetTheirFactors) {
    auto* device = CXD3D::g_pDevice;
    auto render = [&](D3DRENDERSTATETYPE state) {
        DWORD value = 0;
        device->GetRenderState(state, &value);
        return value;
    };
    // No state has been set in this test yet, so these values come from the setup. With depth
    // testing and culling off, drawing order decides what is on top and mirrored quads stay
    // visible.
    EXPECT_EQ(render(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_ALWAYS));
    EXPECT_EQ(render(D3DRS_ZENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(render(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(render(D3DRS_LIGHTING), static_cast<DWORD>(FALSE));

    struct Case {
        int mode;
        DWORD enable, source, dest;
    };
    // Alpha wins when combined with add, and 8 gives the same states as 0. Without blending the
    // factors are still written, as one and zero, so nothing remains from the mode before. The
    // inverse mode leaves dest * (1 - source): white turns the target black.
    const Case cases[] = {
        {BLEND_ALPHA, TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {BLEND_ADD, TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        {BLEND_INVERSE, TRUE, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
        {0, FALSE, D3DBLEND_ONE, D3DBLEND_ZERO},
        {BLEND_ALPHA | BLEND_ADD, TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {8, FALSE, D3DBLEND_ONE, D3DBLEND_ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(g_Graphics.SetBlendMode(c.mode), 0);
        EXPECT_EQ(render(D3DRS_ALPHABLENDENABLE), c.enable);
        EXPECT_EQ(render(D3DRS_SRCBLEND), c.source);
        EXPECT_EQ(render(D3DRS_DESTBLEND), c.dest);
    }
}

TEST_F(TextureSlotsTest, RoundUpPow2StopsAt8192) {
    // The smallest result is 2, even for 0 and negative input. Above 8192 the value comes back
    // unchanged instead of clamped, which is how 9000 reaches the loader in the oversized bitmap
    // test.
    const int cases[][2] = {{0, 2},     {1, 2},       {2, 2},       {3, 4},
                            {100, 128}, {8192, 8192}, {8193, 8193}, {-5, 2}};
    for (const auto& c : cases) EXPECT_EQ(CXGraphics::RoundUpPow2(c[0]), c[1]) << c[0];
}

TEST_F(TextureSlotsTest, DestroyReleasesEveryTexture) {
    Write("a.bmp", Bmp24(8, 8, [](int, int) { return 0u; }));
    ASSERT_EQ(g_Graphics.CreateTexture(0, "./a.bmp", 0), 0);
    // Slots 0 and 31 are the two ends of the table, so a release loop that stops short at either
    // end would show.
    ASSERT_EQ(g_Graphics.CreateTexture(31, "./a.bmp", 0), 0);
    IDirect3DTexture9* kept = g_Graphics.texture[31];
    kept->AddRef();
    g_Graphics.Destroy();
    EXPECT_EQ(g_Graphics.texture[0], nullptr);
    EXPECT_EQ(g_Graphics.texture[31], nullptr);
    EXPECT_EQ(g_Graphics.backBuffer, nullptr);
    // A count of 0 proves that Destroy released the texture and did not merely clear the pointer.
    EXPECT_EQ(kept->Release(), 0u);
}

}  // namespace
}  // namespace drawingtest
