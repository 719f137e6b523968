// The pixels of sprites, rectangles and blends, read back from the presented back buffer and
// compared with what Direct3D 9 draws for the same quads and states.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "bmp_writer.h"
#include "drawing_fixture.h"
#include "framework/d3d.h"

namespace drawingtest {
namespace {

// Draws quads through the sprite drawer or straight through the device, then checks the frame that
// Draw returns against colours worked out from the same formula the textures were made from.
// ExpectFrame compares a whole frame exactly, and ExpectSprite builds on it for unscaled sprites;
// ExpectNear allows one step where blending rounds. SetUp loads two sheets and selects point
// filtering, which the exact comparisons need. Tests that change a slot's colour, the blend mode
// or the filter set it back before drawing something that expects the default.
constexpr std::uint32_t kBackground = 0xFF102030;
constexpr int kSheet = 6;  // 64x64, Distinct texels
constexpr int kGrey = 7;   // 64x64, all 0x808080

class SpritePixelsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // With point filtering a pixel shows one texel unmixed, so it can be compared for
        // equality.
        g_Graphics.SetFilter(FILTER_POINT);
        Write("sheet.bmp", Bmp24(64, 64, [](int x, int y) { return Distinct(x, y) & 0xFFFFFF; }));
        Write("grey.bmp", Bmp24(64, 64, [](int, int) { return 0x808080u; }));
        ASSERT_EQ(g_Graphics.CreateTexture(kSheet, "./sheet.bmp", 0), 0);
        ASSERT_EQ(g_Graphics.CreateTexture(kGrey, "./grey.bmp", 0), 0);
    }

    // Every pixel of the frame: `inside` says what the sprite put there, or nothing.
    void ExpectFrame(const Frame& frame,
                     const std::function<bool(int x, int y, std::uint32_t& expected)>& inside) {
        int wrong = 0;
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                std::uint32_t expected = kBackground;
                // The callback's return value is not read. It reports a covered pixel by writing
                // to expected, and must leave it alone elsewhere so that the background is
                // demanded there.
                inside(x, y, expected);
                // Mismatches are all counted, but only the first five are printed, so a wholly
                // wrong frame does not flood the log.
                if (frame.At(x, y) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << frame.At(x, y) << ", expected " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // A sprite of the sheet drawn 1:1 at (left, top) from (srcX, srcY), flips applied.
    void ExpectSprite(const Frame& frame, int left, int top, int srcX, int srcY, int w, int h,
                      int flip) {
        ExpectFrame(frame, [&](int x, int y, std::uint32_t& expected) {
            int dx = x - left, dy = y - top;
            if (dx < 0 || dy < 0 || dx >= w || dy >= h) return false;
            // A horizontal flip of a 16-wide sprite makes its first column read source column 15.
            // The flip stays within the source rectangle and does not move the sprite.
            int sx = flip & FLIP_H ? w - 1 - dx : dx, sy = flip & FLIP_V ? h - 1 - dy : dy;
            int tx = srcX + sx, ty = srcY + sy;
            // Source positions off the 64x64 sheet are transparent, so the background shows
            // through.
            expected = tx < 0 || ty < 0 || tx >= 64 || ty >= 64 ? kBackground : Distinct(tx, ty);
            return true;
        });
    }
};

TEST_F(SpritePixelsTest, ASixteenBySixteenSpriteCoversExactlyItsPixelsOneTexelEach) {
    Frame frame =
        Draw([] { g_Graphics.effect.DrawSprite(kSheet, 10, 20, 32, 16, 16, 16, 0); }, kBackground);
    ExpectSprite(frame, 10, 20, 32, 16, 16, 16, 0);
}

TEST_F(SpritePixelsTest, FlipsMirrorTheSourceHorizontallyVerticallyAndBoth) {
    // The last value, 5, sets a bit beyond the two flips. It must draw the same as 1, which is why
    // the expectation masks with 3.
    for (int flip : {1, 2, 3, 4 | 1}) {
        SCOPED_TRACE(flip);
        Frame frame =
            Draw([&] { g_Graphics.effect.DrawSprite(kSheet, 100, 60, 8, 24, 16, 32, flip); },
                 kBackground);
        ExpectSprite(frame, 100, 60, 8, 24, 16, 32, flip & 3);
    }
}

TEST_F(SpritePixelsTest, AScaledSpriteStretchesEachTexelOverWholePixels) {
    Frame frame =
        Draw([] { g_Graphics.effect.DrawSpriteScaled(kSheet, 100, 50, 32, 48, 8, 8, 16, 16, 0); },
             kBackground);
    ExpectFrame(frame, [](int x, int y, std::uint32_t& expected) {
        int dx = x - 100, dy = y - 50;
        if (dx < 0 || dy < 0 || dx >= 32 || dy >= 48) return false;
        // 16 texels over 32 by 48 pixels make each texel 2 wide and 3 high. Pixel (105, 58) is 5
        // and 8 into the sprite, so it shows texel (10, 10).
        expected = Distinct(8 + dx / 2, 8 + dy / 3);
        return true;
    });
}

TEST_F(SpritePixelsTest, FillRectInterpolatesTheFourCornerColours) {
    // Blue grows with x and red with y, one step a pixel, so every pixel is known exactly.
    Frame frame = Draw(
        [] {
            g_Graphics.effect.FillRect(0, 0, 255, 255, 0xFF000000, 0xFF0000FF, 0xFFFF0000,
                                       0xFFFF00FF);
        },
        kBackground);
    ExpectFrame(frame, [](int x, int y, std::uint32_t& expected) {
        // Only x needs a bound: the rectangle is 255 high and the 240-row frame ends inside it.
        if (x >= 255) return false;
        expected =
            0xFF000000u | static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x);
        return true;
    });

    // A rectangle covers exactly its pixels, its top-left pixel exactly the top-left colour.
    frame = Draw(
        [] {
            g_Graphics.effect.FillRect(5, 7, 100, 50, 0xFF112233, 0xFF445566, 0xFF778899,
                                       0xFFAABBCC);
        },
        kBackground);
    EXPECT_EQ(frame.At(5, 7), 0xFF112233u);
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            // Being covered can be read off as differing from the background, because the lowest
            // red in this gradient is 0x11 and the background's is 0x10.
            bool inside = x >= 5 && x < 105 && y >= 7 && y < 57;
            ASSERT_EQ(frame.At(x, y) != kBackground, inside) << x << "," << y;
        }
}

std::uint32_t Channel(std::uint32_t c, int shift) {
    return (c >> shift) & 0xFF;
}

// Each colour channel of the frame within one step of `expected`.
void ExpectNear(std::uint32_t actual, const std::function<double(int shift)>& expected,
                const std::string& where) {
    // The alpha of the target is left out; only blue, green and red are compared.
    for (int shift : {0, 8, 16}) {
        // Clamping lets an additive mix that passes 255 be written as the plain formula.
        double want = std::clamp(expected(shift), 0.0, 255.0);
        EXPECT_NEAR(static_cast<double>(Channel(actual, shift)), want, 1.0)
            << where << " channel " << shift << " of " << std::hex << actual;
    }
}

// Two triangles share the diagonal of a quad. A translucent fill shows both faults there: a missed
// pixel keeps the background, and one drawn twice is blended twice. For white at alpha 128 over
// red 0x10, one layer gives 136 and two give about 196.
TEST_F(SpritePixelsTest, TranslucentFullScreenQuadsHaveNoSeamAndNoDoubleDrawnDiagonal) {
    auto over = [](std::uint32_t src, double alpha) {
        // Captures by copy, because the returned function is called after over's parameters are
        // gone.
        return [=](int shift) {
            return Channel(src, shift) * alpha + Channel(kBackground, shift) * (1 - alpha);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::function<double(int)> expected;
    };
    Case cases[] = {
        {"one colour",
         [] {
             g_Graphics.effect.FillRect(0, 0, 320, 240, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF,
                                        0x80FFFFFF);
         },
         over(0xFFFFFF, 128 / 255.0)},
        // Corners that differ take the triangle path; the difference is below one step.
        {"corner colours",
         [] {
             g_Graphics.effect.FillRect(0, 0, 320, 240, 0x40808080, 0x40808080, 0x40808080,
                                        0x40808081);
         },
         over(0x808080, 64 / 255.0)},
        // Linear filtering takes the triangle path with a texture.
        {"filtered texture",
         [] {
             g_Graphics.SetFilter(FILTER_LINEAR);
             g_Graphics.effect.SetColor(kGrey, 0x80FFFFFF);
             // The source rectangle runs from 8 to 24, away from the sheet's edges, so linear
             // filtering mixes grey only with grey.
             g_Graphics.effect.DrawSpriteScaled(kGrey, 0, 0, 320, 240, 8, 8, 16, 16, 0);
             g_Graphics.effect.SetColor(kGrey, 0xFFFFFFFF);
             g_Graphics.SetFilter(FILTER_POINT);
         },
         over(0x808080, 128 / 255.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame = Draw(c.draw, kBackground);
        // The first pixel is checked against the formula, and the rest of the frame against the
        // first pixel.
        std::uint32_t first = frame.At(0, 0);
        ExpectNear(first, c.expected, "(0, 0)");
        // Channels are unsigned, so they are cast to int below before subtracting; a small
        // negative difference would otherwise wrap to a huge one.
        int differing = 0;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>(Channel(frame.At(x, y), shift)) -
                                 static_cast<int>(Channel(first, shift))) > 1)
                        ++differing;
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(SpritePixelsTest, EachBlendModeMixesSourceAndTargetAsItsFactorsSay) {
    constexpr std::uint32_t kSource = 0x80C08040;
    // The fraction that the source alpha 0x80 stands for.
    const double a = 128 / 255.0;
    struct Case {
        int mode;
        std::function<double(double s, double d)> mix;
    };
    // The inverse mode takes no account of the source alpha. In blue, a source of 64 over 96 gives
    // 96 * (1 - 64 / 255), about 71.9. Mode 0 writes the source colour unblended, translucent or
    // not.
    Case cases[] = {
        {BLEND_ALPHA, [&](double s, double d) { return s * a + d * (1 - a); }},
        {BLEND_ADD, [&](double s, double d) { return s * a + d; }},
        {BLEND_INVERSE, [](double s, double d) { return d * (1 - s / 255); }},
        {0, [](double s, double) { return s; }},
        // The first set bit decides.
        {BLEND_ADD | BLEND_INVERSE, [&](double s, double d) { return s * a + d; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Frame frame = Draw(
            [&] {
                g_Graphics.SetBlendMode(c.mode);
                g_Graphics.effect.FillRect(0, 0, 8, 8, kSource, kSource, kSource, kSource);
                g_Graphics.SetBlendMode(BLEND_ALPHA);
            },
            0xFF204060);
        ExpectNear(
            frame.At(3, 3),
            [&](int shift) { return c.mix(Channel(kSource, shift), Channel(0xFF204060, shift)); },
            "blended");
        // The rectangle covers 0 to 7 both ways, so this is the first pixel past its corner.
        EXPECT_EQ(frame.At(8, 8), 0xFF204060u);
    }
}

// White times a tint is the tint itself, so both ways of drawing have the same source colour and
// must agree to the last bit, even where blending rounds.
TEST_F(SpritePixelsTest, AWhiteTextureTintedDrawsExactlyAsAFilledRectangle) {
    Write("white.bmp", Bmp24(64, 64, [](int, int) { return 0xFFFFFFu; }));
    ASSERT_EQ(g_Graphics.CreateTexture(10, "./white.bmp", 0), 0);
    for (int mode : {BLEND_ALPHA, BLEND_ADD, BLEND_INVERSE, 0}) {
        // The alphas are half, zero, full and 1, the last being where rounding matters most. The
        // second colour is invisible under alpha blending but still has an effect in the inverse
        // mode and in mode 0.
        for (std::uint32_t color : {0x80C08040u, 0x00FFFFFFu, 0xFF102030u, 0x01FEFEFEu}) {
            SCOPED_TRACE(::testing::Message() << mode << " " << std::hex << color);
            // Both variants run with the same mode, colour and background, so the shape drawn is
            // the only difference.
            auto draw = [&](bool sprite) {
                return Draw(
                    [&] {
                        g_Graphics.SetBlendMode(mode);
                        g_Graphics.effect.SetColor(10, color);
                        if (sprite)
                            g_Graphics.effect.DrawSprite(10, 0, 0, 0, 0, 37, 5, 0);
                        else
                            g_Graphics.effect.FillRect(0, 0, 37, 5, color, color, color, color);
                        g_Graphics.effect.SetColor(10, 0xFFFFFFFF);
                        g_Graphics.SetBlendMode(BLEND_ALPHA);
                    },
                    0xFF8090A0);
            };
            Frame a = draw(true), b = draw(false);
            // Column 37 is the first past the right edge, so the two widths are compared as well.
            for (int x = 0; x < 38; ++x) ASSERT_EQ(a.At(x, 2), b.At(x, 2)) << x;
        }
    }
}

TEST_F(SpritePixelsTest, TheCornerColourModulatesEveryTexel) {
    g_Graphics.effect.SetColor(kSheet, 0xFF80FF40);
    Frame frame =
        Draw([] { g_Graphics.effect.DrawSprite(kSheet, 0, 0, 0, 0, 16, 16, 0); }, kBackground);
    // The colour belongs to the slot, not to one draw, so it is set back to white.
    g_Graphics.effect.SetColor(kSheet, 0xFFFFFFFF);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint32_t texel = Distinct(x, y);
            ExpectNear(
                frame.At(x, y),
                [&](int shift) {
                    // With this tint red is about halved, green is kept and blue is about
                    // quartered: a red of 200 becomes 200 * 128 / 255, about 100.4.
                    return Channel(texel, shift) * Channel(0xFF80FF40, shift) / 255.0;
                },
                "modulated");
        }
}

TEST_F(SpritePixelsTest, VerticesAreReadWhateverTheirAlignmentAndSpacing) {
    // A 1:1 sprite of the sheet at (40, 30) from (8, 4), 20x12, as the sprite drawer sends it.
    const float l = 39.5f, r = 59.5f, t = 29.5f, b = 41.5f;
    // The coordinates span 20 by 12 texels, the size of the quad in pixels, which keeps the
    // mapping one to one.
    const float uL = 8 / 64.0f, uR = 28 / 64.0f, vT = 4 / 64.0f, vB = 16 / 64.0f;
    const SpriteVertex quad[4] = {{l, t, 0.5f, 1, 0xFFFFFFFF, uL, vT},
                                  {r, t, 0.5f, 1, 0xFFFFFFFF, uR, vT},
                                  {l, b, 0.5f, 1, 0xFFFFFFFF, uL, vB},
                                  {r, b, 0.5f, 1, 0xFFFFFFFF, uR, vB}};
    // The stride passed to DrawPrimitiveUP may exceed the size of a vertex, and the start may lie
    // at any byte. Both have to be honoured when vertices are fetched.
    struct Layout {
        const char* name;
        std::size_t offset, stride;  // bytes
    };
    const Layout layouts[] = {{"packed", 0, sizeof(SpriteVertex)},
                              {"one byte off", 1, sizeof(SpriteVertex)},
                              {"spaced out", 0, sizeof(SpriteVertex) + 12},
                              {"spaced out and off", 3, sizeof(SpriteVertex) + 5}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // The buffer itself is aligned to 16, so that offsets of 1 and 3 are certain to misalign
        // the vertices. The zeros between them would show up as wrong corners if the stride were
        // ignored.
        alignas(16) unsigned char bytes[4 * 64 + 16] = {};
        for (int i = 0; i < 4; ++i)
            std::memcpy(bytes + layout.offset + i * layout.stride, &quad[i], sizeof quad[i]);
        Frame frame = Draw(
            [&] {
                IDirect3DDevice9* device = CXD3D::g_pDevice;
                device->SetTexture(0, g_Graphics.texture[kSheet]);
                device->SetFVF(SPRITE_FVF);
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, bytes + layout.offset,
                                        static_cast<UINT>(layout.stride));
                device->SetTexture(0, nullptr);
            },
            kBackground);
        ExpectSprite(frame, 40, 30, 8, 4, 20, 12, 0);
    }
}

TEST_F(SpritePixelsTest, SpritesAreClippedAtEveryEdgeAndFarOffScreen) {
    struct Case {
        int x, y;
    };
    // The positions sit on both sides of each limit: at x = -15 one column of the sprite is left
    // and at -16 none, and (319, 239) leaves a single pixel. The million-pixel ones are far
    // outside in one direction.
    Case cases[] = {{-8, 50},     {312, 50},     {50, -8},    {50, 232},  {-8, -8},
                    {312, 232},   {-15, 100},    {319, 239},  {-16, 100}, {320, 100},
                    {100, 240},   {100, -16},    {100, -15},  {100, 239}, {-1000000, 5},
                    {1000000, 5}, {5, -1000000}, {5, 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        Frame frame =
            Draw([&] { g_Graphics.effect.DrawSprite(kSheet, c.x, c.y, 16, 16, 16, 16, 0); },
                 kBackground);
        // No clipping is needed in the expectation, since only pixels of the frame are visited.
        ExpectSprite(frame, c.x, c.y, 16, 16, 16, 16, 0);
    }
}

TEST_F(SpritePixelsTest, AQuadReachingFarBeyondTheScreenStillMapsItsTexels) {
    Frame frame = Draw(
        [] {
            g_Graphics.effect.DrawSpriteScaled(kSheet, -1000000, -1000000, 2000320, 2000240, 0, 0,
                                               64, 64, 0);
        },
        kBackground);
    ExpectFrame(frame, [](int x, int y, std::uint32_t& expected) {
        // A texel is more than 31000 pixels wide here, so a small error in the mapping moves an
        // edge visibly. The texture's middle falls at (160, 120): x = 159 is still in texel column
        // 31 and x = 160 is in column 32, and the frame shows just the four texels meeting there.
        double u = (x + 1000000.0) / 2000320.0 * 64, v = (y + 1000000.0) / 2000240.0 * 64;
        expected = Distinct(static_cast<int>(u), static_cast<int>(v));
        return true;
    });
}

TEST_F(SpritePixelsTest, VerticesAtExtremeOrInvalidPositionsDrawSafely) {
    // Goes straight to the device, since positions like these have to be given as floats. The
    // colour is opaque, so a covered pixel is plain green.
    auto strip = [](float left, float top, float right, float bottom) {
        SpriteVertex v[4] = {{left, top, 0.5f, 1, 0xFF00FF00, 0, 0},
                             {right, top, 0.5f, 1, 0xFF00FF00, 0, 0},
                             {left, bottom, 0.5f, 1, 0xFF00FF00, 0, 0},
                             {right, bottom, 0.5f, 1, 0xFF00FF00, 0, 0}};
        CXD3D::g_pDevice->SetFVF(SPRITE_FVF);
        CXD3D::g_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(SpriteVertex));
    };
    // At the largest finite float the width, far minus -far, overflows to infinity although both
    // ends are finite. That case must still fill the screen, unlike the truly infinite one after
    // it.
    for (float far : {1e5f, 1e9f, 1e20f, std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(far);
        Frame frame = Draw([&] { strip(-far, -far, far, far); }, kBackground);
        bool infinite = std::isinf(far);
        // Infinite positions make no triangle; every finite size covers the whole screen.
        ExpectFrame(frame, [&](int, int, std::uint32_t& expected) {
            if (infinite) return false;
            expected = 0xFF00FF00;
            return true;
        });
    }
    // A NaN corner drops the triangle it belongs to; the strip's other triangle still draws.
    Frame frame = Draw(
        [&] {
            // A strip of four vertices makes triangles 0-1-2 and 1-2-3, and only the first uses
            // the NaN corner.
            SpriteVertex v[4] = {
                {std::numeric_limits<float>::quiet_NaN(), 0, 0.5f, 1, 0xFF00FF00, 0, 0},
                {320, 0, 0.5f, 1, 0xFF00FF00, 0, 0},
                {0, 240, 0.5f, 1, 0xFF00FF00, 0, 0},
                {320, 240, 0.5f, 1, 0xFF00FF00, 0, 0}};
            CXD3D::g_pDevice->SetFVF(SPRITE_FVF);
            CXD3D::g_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(SpriteVertex));
        },
        kBackground);
    // The top-left pixel lies in the dropped triangle and the bottom-right one in the triangle
    // that remains.
    EXPECT_EQ(frame.At(0, 0), kBackground);
    EXPECT_EQ(frame.At(319, 239), 0xFF00FF00u);
}

TEST_F(SpritePixelsTest, TexelsOutsideTheTextureOrTheImageAreTransparent) {
    // Past the texture's right edge, before its left edge.
    Frame frame =
        Draw([] { g_Graphics.effect.DrawSprite(kSheet, 100, 100, 56, 0, 16, 16, 0); }, kBackground);
    // Source columns 56 to 63 exist and 64 to 71 do not, so only the left half of the sprite
    // appears.
    ExpectSprite(frame, 100, 100, 56, 0, 16, 16, 0);
    // Here the first eight columns lie before the texture and rows 64 to 75 below it, which leaves
    // 8 by 4 visible pixels starting at (108, 100).
    frame = Draw([] { g_Graphics.effect.DrawSprite(kSheet, 100, 100, -8, 60, 16, 16, 0); },
                 kBackground);
    ExpectSprite(frame, 100, 100, -8, 60, 16, 16, 0);

    // A 40x40 image sits in a 64x64 texture: the texels right of it are transparent.
    Write("small.bmp", Bmp24(40, 40, [](int x, int y) { return Distinct(x, y) & 0xFFFFFF; }));
    ASSERT_EQ(g_Graphics.CreateTexture(8, "./small.bmp", 0), 0);
    EXPECT_EQ(g_Graphics.textureWidth[8], 64);
    frame = Draw([] { g_Graphics.effect.DrawSprite(8, 0, 0, 32, 0, 16, 16, 0); }, kBackground);
    // The sprite is drawn 16 wide but expected 8 wide: texels 32 to 39 belong to the image, while
    // 40 to 47 are in the texture but beyond the image.
    ExpectSprite(frame, 0, 0, 32, 0, 8, 16, 0);
}

TEST_F(SpritePixelsTest, NoTextureStaysBoundAfterAnyDraw) {
    IDirect3DDevice9* device = CXD3D::g_pDevice;
    // GetTexture adds a reference, which has to be given back. Afterwards the pointer is only
    // compared with null.
    auto bound = [&] {
        IDirect3DBaseTexture9* texture = nullptr;
        device->GetTexture(0, &texture);
        if (texture) texture->Release();
        return texture != nullptr;
    };
    // The second sprite is wholly off screen, so a draw that puts nothing on the screen is held to
    // the same rule.
    std::function<void()> draws[] = {
        [] { g_Graphics.effect.DrawSprite(kSheet, 0, 0, 0, 0, 16, 16, 0); },
        [] { g_Graphics.effect.DrawSprite(kSheet, -16, 0, 0, 0, 16, 16, 0); },  // off screen
        [] { g_Graphics.effect.DrawSpriteScaled(kSheet, 0, 0, 32, 32, 0, 0, 16, 16, 3); },
        [] { g_Graphics.effect.FillRect(0, 0, 10, 10, 0xFFFFFFFF, 0, 0, 0); },
    };
    for (auto& draw : draws) {
        // A texture is bound beforehand, so a draw that merely leaves the binding as it found it
        // fails; even FillRect, which uses no texture, has to clear it.
        device->SetTexture(0, g_Graphics.texture[kGrey]);
        Draw(draw, kBackground);
        EXPECT_FALSE(bound());
    }
}

TEST_F(SpritePixelsTest, SlotsOutsideTheTableDrawNothingAndEmptySlotsDrawTheirColour) {
    Frame frame = Draw(
        [] {
            // Slot 32 is the first past the end of the table and -1 lies before its start. Both
            // are refused with -1, as is a huge slot number in the scaled call.
            EXPECT_EQ(g_Graphics.effect.DrawSprite(-1, 0, 0, 0, 0, 16, 16, 0), -1);
            EXPECT_EQ(g_Graphics.effect.DrawSprite(32, 0, 0, 0, 0, 16, 16, 0), -1);
            EXPECT_EQ(g_Graphics.effect.DrawSpriteScaled(1 << 30, 0, 0, 8, 8, 0, 0, 16, 16, 0), -1);
            // Setting a colour for such a slot has to be ignored without harm to the slots that
            // exist.
            g_Graphics.effect.SetColor(32, 0);
            g_Graphics.effect.SetColor(-1, 0);
        },
        kBackground);
    // The callback never writes to expected, so the whole frame must still be background.
    ExpectFrame(frame, [](int, int, std::uint32_t&) { return false; });

    // A slot that holds no texture draws opaque white times its corner colour.
    g_Graphics.effect.SetColor(9, 0xFF336699);
    frame = Draw([] { g_Graphics.effect.DrawSprite(9, 4, 4, 0, 0, 8, 8, 0); }, kBackground);
    g_Graphics.effect.SetColor(9, 0xFFFFFFFF);
    ExpectFrame(frame, [](int x, int y, std::uint32_t& expected) {
        if (x < 4 || y < 4 || x >= 12 || y >= 12) return false;
        // White times the corner colour leaves it unchanged, and its alpha is full, so the
        // comparison can be exact.
        expected = 0xFF336699;
        return true;
    });
}

}  // namespace
}  // namespace drawingtest
