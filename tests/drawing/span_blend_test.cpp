// Alpha and additive blending of runs whose alpha changes from pixel to pixel (inside every
// group of four the blend works on at once) and whose width and start are not multiples of
// four, with and without a tinting vertex colour, read forwards and mirrored: each pixel
// blended on its own.
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "drawing_fixture.h"
#include "framework/d3d.h"

namespace drawingtest {
namespace {

// Draws one-row runs of a 64x1 texture over an opaque background and recomputes the result of each
// pixel in floating point. SetUp fills the texture from Texel, DrawRun sends a textured strip
// straight to the device, and the test calls Texel again for the expected colour, so picture and
// expectation share one formula. DrawRun puts back the blend states it changes, since hundreds of
// runs share one device.
constexpr std::uint32_t kBackground = 0xFF3C7AB4;
// Must exceed the furthest texel read, 7 + 37 = 44. Up to 85 the blue term of Texel, 255 - x * 3,
// also stays non-negative.
constexpr int kTextureWidth = 64;

// Every alpha from 0 to 255 turns up, neighbours far apart, with runs of 0 and of 255 inside
// groups of mixed ones.
std::uint32_t Texel(int x) {
    // The first four alphas already mix clear, opaque and partial pixels in one group. Texel 1
    // works out as 0xFF3CE5FC: alpha 255, red 60, green 229, blue 252.
    static constexpr std::uint8_t kAlphas[8] = {0, 255, 17, 128, 255, 255, 0, 201};
    std::uint32_t alpha = x < 8 ? kAlphas[x] : static_cast<std::uint32_t>(x * 97 + 31) & 0xFF;
    return alpha << 24 | static_cast<std::uint32_t>(x * 53 + 7) % 256 << 16 |
           static_cast<std::uint32_t>(x * 29 + 200) % 256 << 8 |
           static_cast<std::uint32_t>(255 - x * 3);
}

// Returns a double so that the expected blend carries no rounding of its own.
double Channel(std::uint32_t color, int shift) {
    return static_cast<double>((color >> shift) & 0xFF);
}

// The field order must match the FVF set in DrawRun: transformed position with rhw, then diffuse
// colour, then one texture coordinate pair.
struct SpriteVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};

class SpanBlendTest : public DrawingTest {
protected:
    void SetUp() override {
        // The base class goes first, as the device used below comes from it.
        DrawingTest::SetUp();
        IDirect3DDevice9* device = CXD3D::g_pDevice;
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->CreateTexture(kTextureWidth, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                        &texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        auto* texels = static_cast<std::uint32_t*>(locked.pBits);
        for (int x = 0; x < kTextureWidth; ++x) texels[x] = Texel(x);
        texture->UnlockRect(0);
    }
    void TearDown() override {
        // The pointer is still null if SetUp stopped at a failed assertion.
        if (texture) texture->Release();
        DrawingTest::TearDown();
    }

    // One row of `width` texels from `first`, 1:1 at (left, 10), mirrored or not.
    Frame DrawRun(int left, int first, int width, DWORD destBlend, std::uint32_t tint,
                  bool mirrored) {
        return Draw(
            [&] {
                IDirect3DDevice9* device = CXD3D::g_pDevice;
                DWORD oldSrc = 0, oldDest = 0, oldEnable = 0;
                device->GetRenderState(D3DRS_SRCBLEND, &oldSrc);
                device->GetRenderState(D3DRS_DESTBLEND, &oldDest);
                device->GetRenderState(D3DRS_ALPHABLENDENABLE, &oldEnable);
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
                device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
                device->SetRenderState(D3DRS_DESTBLEND, destBlend);
                float u0 = static_cast<float>(first) / kTextureWidth;
                float u1 = static_cast<float>(first + width) / kTextureWidth;
                // Swapping the two ends of u makes the texture read from right to left while the
                // quad stays in place.
                if (mirrored) std::swap(u0, u1);
                // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift
                // makes each pixel sample the centre of one texel. In the same way, 9.5 to 10.5
                // covers row 10 alone.
                const float l = static_cast<float>(left) - 0.5f, r = l + static_cast<float>(width);
                const SpriteVertex quad[4] = {{l, 9.5f, 0.5f, 1, tint, u0, 0},
                                              {r, 9.5f, 0.5f, 1, tint, u1, 0},
                                              {l, 10.5f, 0.5f, 1, tint, u0, 1},
                                              {r, 10.5f, 0.5f, 1, tint, u1, 1}};
                device->SetTexture(0, texture);
                device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
                // A bound texture is kept referenced by the device, so it is unbound before the
                // test releases it.
                device->SetTexture(0, nullptr);
                device->SetRenderState(D3DRS_SRCBLEND, oldSrc);
                device->SetRenderState(D3DRS_DESTBLEND, oldDest);
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, oldEnable);
            },
            kBackground);
    }

    IDirect3DTexture9* texture = nullptr;
};

TEST_F(SpanBlendTest, EveryPixelOfARunIsBlendedWithItsOwnAlpha) {
    struct Case {
        DWORD destBlend;
        std::uint32_t tint;
    };
    const Case cases[] = {{D3DBLEND_INVSRCALPHA, 0xFFFFFFFF},
                          {D3DBLEND_INVSRCALPHA, 0xC0FF8040},
                          {D3DBLEND_ONE, 0xFFFFFFFF},
                          {D3DBLEND_ONE, 0x80FFFFFF}};
    // The widths lie below, on and just past multiples of four, and the starts shift the run
    // against any grouping by four.
    for (const Case& c : cases)
        for (int width : {1, 2, 3, 4, 5, 7, 8, 13, 37})
            for (int left : {0, 1, 2, 3, 6})
                for (bool mirrored : {false, true}) {
                    // Gives 0, 5, 2, 7 and 6 for the five starts, so the alpha pattern also moves
                    // relative to the run.
                    const int first = (left * 5) % 8;
                    SCOPED_TRACE(::testing::Message()
                                 << "blend " << c.destBlend << " tint " << std::hex << c.tint
                                 << std::dec << " width " << width << " left " << left
                                 << (mirrored ? " mirrored" : ""));
                    Frame frame = DrawRun(left, first, width, c.destBlend, c.tint, mirrored);
                    // Each product rounds once; a tint adds one rounding more.
                    const double slack = c.tint == 0xFFFFFFFF ? 1.0 : 2.0;
                    // The furthest run ends at 6 + 37 = 43, so 48 columns include background on
                    // its right.
                    for (int x = 0; x < 48; ++x) {
                        const std::uint32_t got = frame.At(x, 10);
                        if (x < left || x >= left + width) {
                            ASSERT_EQ(got, kBackground) << "outside the run at " << x;
                            continue;
                        }
                        // For a mirrored run of width 5, the leftmost pixel shows column 4.
                        const int column = mirrored ? width - 1 - (x - left) : x - left;
                        const std::uint32_t texel = Texel(first + column);
                        // Dividing twice by 255 brings the product into 0 to 1: texel alpha 128
                        // under tint alpha 0xC0 gives about 0.378.
                        const double alpha =
                            Channel(texel, 24) * Channel(c.tint, 24) / 255.0 / 255.0;
                        for (int shift = 0; shift < 24; shift += 8) {
                            const double s = Channel(texel, shift) * Channel(c.tint, shift) / 255.0;
                            const double d = Channel(kBackground, shift);
                            double want = c.destBlend == D3DBLEND_ONE ? s * alpha + d
                                                                      : s * alpha + d * (1 - alpha);
                            // Additive blending can pass the top of the range, as 255 + 60 does in
                            // red, and must saturate instead of wrapping.
                            if (want > 255) want = 255;
                            ASSERT_NEAR(Channel(got, shift), want, slack)
                                << "pixel " << x << " channel " << shift << " got " << std::hex
                                << got;
                        }
                    }
                }
}

}  // namespace
}  // namespace drawingtest
