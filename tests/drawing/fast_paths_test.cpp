// Quads drawn with the rasteriser's fast paths and without them (every quad as two triangles,
// pixel by pixel) must give the same picture, pixel for pixel: untextured rectangles with
// interpolated corner colours (gradients along either axis, four-corner ones) whatever the
// size, clipping, alpha, blend and texture stage; sprites plain, mirrored, tinted, clipped
// and scaled.
#include <cstdint>
#include <utility>

#include "drawing_fixture.h"
#include "framework/d3d.h"
#include "platform/testing.h"

namespace drawingtest {
namespace {

// Corner colours as 0xAARRGGBB, in the order FillRect takes them; the name shows up in the failure
// trace.
struct Corners {
    const char* name;
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

// Top-left corner and size in pixels; it may lie partly off the screen or far exceed it.
struct Rect {
    int x, y, width, height;
};

class FastPathsTest : public DrawingTest {
protected:
    // The sheet goes first, while the device that made it is still up; it is null in tests that
    // never call MakeSheet. The switch is put back for the tests that follow.
    void TearDown() override {
        if (sheet) sheet->Release();
        platform::testing::SetRasterFastPaths(true);
        DrawingTest::TearDown();
    }

    // A 64x64 sheet of distinct colours whose alpha runs through opaque, clear and between.
    void MakeSheet() {
        ASSERT_EQ(CXD3D::g_pDevice->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                  &sheet, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(sheet->LockRect(0, &locked, nullptr, 0), D3D_OK);
        auto* texels = static_cast<std::uint32_t*>(locked.pBits);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The pattern shifts by two from row to row: (0, 0) is opaque, (1, 0) clear, (3,
                // 0) half, and (1, 1) has index 3, so it is half as well.
                static constexpr std::uint32_t kAlphas[5] = {255, 0, 255, 128, 255};
                texels[y * 64 + x] = (Distinct(x, y) & 0xFFFFFF) | kAlphas[(x + 2 * y) % 5] << 24;
            }
        sheet->UnlockRect(0);
    }

    // A sprite as the sprite drawer sends it, to a width x height rectangle at (x, y).
    Frame DrawSprite(int x, int y, int width, int height, int srcX, int srcY, int srcW, int srcH,
                     int flip, std::uint32_t color, int blend, bool fast) {
        return Draw([&] {
            // As the game draws: the sprite paths take point sampling only.
            g_Graphics.SetFilter(FILTER_POINT);
            g_Graphics.SetBlendMode(blend);
            platform::testing::SetRasterFastPaths(fast);
            // Source pixels become fractions of the 64-pixel sheet: srcX 16 with srcW 32 gives
            // 0.25 to 0.75, and srcX 40 with srcW 40 runs past the edge to 1.25.
            float uL = srcX / 64.0f, uR = (srcX + srcW) / 64.0f;
            float vT = srcY / 64.0f, vB = (srcY + srcH) / 64.0f;
            // Mirroring swaps texture coordinates and leaves the corners alone, so a flipped
            // sprite covers the same pixels.
            if (flip & FLIP_H) std::swap(uL, uR);
            if (flip & FLIP_V) std::swap(vT, vB);
            // Direct3D 9 has pixel centres at whole coordinates, so the half-pixel shift puts the
            // edges between pixels: x 10 and width 32 run from 9.5 to 41.5 and cover pixels 10 to
            // 41.
            const float l = x - 0.5f, r = x + width - 0.5f, t = y - 0.5f, b = y + height - 0.5f;
            const SpriteVertex quad[4] = {{l, t, 0.5f, 1, color, uL, vT},
                                          {r, t, 0.5f, 1, color, uR, vT},
                                          {l, b, 0.5f, 1, color, uL, vB},
                                          {r, b, 0.5f, 1, color, uR, vB}};
            IDirect3DDevice9* device = CXD3D::g_pDevice;
            device->SetTexture(0, sheet);
            device->SetFVF(SPRITE_FVF);
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
            // The texture is unbound and the switch and blend mode put back, because device state
            // outlives the callback and would reach the next picture.
            device->SetTexture(0, nullptr);
            platform::testing::SetRasterFastPaths(true);
            g_Graphics.SetBlendMode(BLEND_ALPHA);
        });
    }

    // Owned by the fixture: filled by MakeSheet, which a test calls before DrawSprite, and
    // released in TearDown.
    IDirect3DTexture9* sheet = nullptr;

    // An uneven backdrop (always drawn the same way), then the rectangle with the fast paths
    // on or off.
    Frame DrawRect(const Rect& r, const Corners& c, int blend, DWORD colorOp, bool fast) {
        return Draw([&] {
            IDirect3DDevice9* device = CXD3D::g_pDevice;
            platform::testing::SetRasterFastPaths(true);
            g_Graphics.SetBlendMode(0);
            // Four different corner colours make the destination vary across the screen, so a
            // blending error shows that a flat backdrop could hide.
            g_Graphics.effect.FillRect(0, 0, 320, 240, 0xFF204060, 0xFFE0A020, 0xFF10C0F0,
                                       0xFF800000);
            g_Graphics.SetBlendMode(blend);
            // Set after the backdrop and put back below: the next call draws its backdrop before
            // it sets the stage, so a leftover D3DTOP_MODULATE2X could make the two backdrops
            // differ.
            device->SetTextureStageState(0, D3DTSS_COLOROP, colorOp);
            platform::testing::SetRasterFastPaths(fast);
            g_Graphics.effect.FillRect(r.x, r.y, r.width, r.height, c.topLeft, c.topRight,
                                       c.bottomLeft, c.bottomRight);
            platform::testing::SetRasterFastPaths(true);
            device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            g_Graphics.SetBlendMode(BLEND_ALPHA);
        });
    }
};

TEST_F(FastPathsTest, GradientsDrawTheSamePictureAsTheGeneralPath) {
    // Colours run top left, top right, bottom left, bottom right, and equal pairs make a gradient
    // along one axis. "one corner differs" is one blue level from flat (0x80 against 0x81), so a
    // check that skips that corner would take it for a plain fill.
    const Corners corners[] = {
        {"vertical", 0xFF3A6EA5, 0xFF3A6EA5, 0xFFF0E0C0, 0xFFF0E0C0},
        {"vertical translucent", 0x10FF0000, 0x10FF0000, 0xF00000FF, 0xF00000FF},
        {"vertical alpha only", 0x00808080, 0x00808080, 0xFF808080, 0xFF808080},
        {"horizontal", 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF},
        {"horizontal translucent", 0x80102030, 0x20F0E0D0, 0x80102030, 0x20F0E0D0},
        {"four corners", 0xFF000000, 0x80FF0000, 0x4000FF00, 0xFF0000FF},
        {"one corner differs", 0xC0808080, 0xC0808080, 0xC0808080, 0xC0808081},
        {"flat", 0x80C08040, 0x80C08040, 0x80C08040, 0x80C08040},
        {"flat opaque", 0xFFC08040, 0xFFC08040, 0xFFC08040, 0xFFC08040},
        {"flat clear", 0x00C08040, 0x00C08040, 0x00C08040, 0x00C08040},
    };
    // Sizes go from one pixel to millions. The last rectangle spans x -3000000 to 3000320, so the
    // 320 visible columns are a sliver of the gradient, where rounding or overflow in clipping
    // would show.
    const Rect rects[] = {
        {0, 0, 320, 240},    {13, 21, 97, 55},           {5, 7, 3, 2},
        {-40, -30, 100, 80}, {250, 200, 100, 100},       {0, 0, 1, 240},
        {0, 100, 320, 1},    {-100000, -5, 200320, 250}, {-3000000, -3000000, 6000320, 6000240},
    };
    const int blends[] = {BLEND_ALPHA, BLEND_ADD, BLEND_INVERSE, 0};
    const DWORD colorOps[] = {D3DTOP_MODULATE, D3DTOP_MODULATE2X};
    // 10 colour sets, 9 rectangles, 4 blends and 2 operations make 720 pairs of pictures; the
    // assertion stops at the first pair that differs.
    for (const Corners& c : corners)
        for (const Rect& r : rects)
            for (int blend : blends)
                for (DWORD op : colorOps) {
                    SCOPED_TRACE(::testing::Message()
                                 << c.name << " at " << r.x << "," << r.y << " size " << r.width
                                 << "x" << r.height << " blend " << blend << " op " << op);
                    Frame fast = DrawRect(r, c, blend, op, true);
                    Frame general = DrawRect(r, c, blend, op, false);
                    ASSERT_EQ(DifferingPixels(fast, general), 0);
                }
}

TEST_F(FastPathsTest, QuadsAtFractionalPlacesCoverTheSamePixelsAsTheGeneralPath) {
    struct Place {
        float left, top, right, bottom;
    };
    // Half a snapping step either side of a pixel centre, below zero, at the ends of the range
    // where vertices snap in small integers, and past it.
    const float step = 1.0f / 256, half = step / 2;
    // With centres at whole coordinates the first place covers x 11 to 50 and y 21 to 60. Near
    // 65535 a float resolves just 1/256, one snapping step, so -65535.99f is itself rounded to
    // such a step.
    const Place places[] = {
        {10.25f, 20.75f, 50.5f, 60.5f},
        {10.5f - half, 20.5f + half, 50.5f - half, 60.5f + half},
        {10.0f + half, 20.0f + half, 50.0f + half, 60.0f + half},
        {-half, -half, 5.0f - half, 5.0f + half},
        {-3.75f, -2.25f, 4.125f, 3.875f},
        {-65535.99f, 100.0f - step, 65535.5f, 140.0f + step},
        {-70000.5f, 10.5f, 70000.5f, 30.5f},
        {300.5f, 230.5f, 320.5f, 240.5f},
    };
    for (const Place& p : places)
        for (std::uint32_t color : {0xFF80C040u, 0x80FF8040u}) {
            SCOPED_TRACE(::testing::Message() << p.left << "," << p.top << " to " << p.right << ","
                                              << p.bottom << std::hex << " colour " << color);
            auto draw = [&](bool fast) {
                return Draw([&] {
                    platform::testing::SetRasterFastPaths(fast);
                    const SpriteVertex quad[4] = {{p.left, p.top, 0.5f, 1, color, 0, 0},
                                                  {p.right, p.top, 0.5f, 1, color, 0, 0},
                                                  {p.left, p.bottom, 0.5f, 1, color, 0, 0},
                                                  {p.right, p.bottom, 0.5f, 1, color, 0, 0}};
                    IDirect3DDevice9* device = CXD3D::g_pDevice;
                    device->SetTexture(0, nullptr);
                    device->SetFVF(SPRITE_FVF);
                    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
                    platform::testing::SetRasterFastPaths(true);
                });
            };
            // C++ leaves the order of the two draw calls open. The result does not depend on it,
            // as each call clears the buffer, sets the switch itself and turns it back on.
            ASSERT_EQ(DifferingPixels(draw(true), draw(false)), 0);
        }
}

TEST_F(FastPathsTest, AVerticalGradientStepsOneLevelPerRow) {
    // Red climbs one level a row from 16 at the top, so each row's colour is known.
    const Corners c{"", 0xFF100000, 0xFF100000, 0xFFAA0000, 0xFFAA0000};
    // Red goes from 0x10 (16) to 0xAA (170), 154 levels over 154 rows, so row 40 must be 16 and
    // row 193 must be 169; 170 belongs to the bottom edge. The fast path is checked here against
    // known numbers, not against the general path.
    Frame frame = DrawRect({30, 40, 200, 154}, c, BLEND_ALPHA, D3DTOP_MODULATE, true);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            if (x < 30 || x >= 230 || y < 40 || y >= 194) continue;
            ASSERT_EQ(frame.At(x, y), 0xFF000000u | static_cast<std::uint32_t>(16 + y - 40) << 16)
                << x << "," << y;
        }
}

TEST_F(FastPathsTest, SpritesDrawTheSamePictureAsTheGeneralPath) {
    MakeSheet();
    struct Case {
        const char* name;
        int x, y, width, height, srcX, srcY, srcW, srcH;
    };
    // Equal source and target sizes map one texel to one pixel; "scaled up" stretches 16 x 16 by 3
    // across and 5 down. Clipping at x -9 hides nine columns, so unflipped the first visible texel
    // column is 16 + 9 = 25.
    const Case cases[] = {
        {"plain", 10, 20, 32, 32, 0, 0, 32, 32},
        {"odd widths", 101, 33, 13, 7, 5, 9, 13, 7},
        {"one pixel", 200, 200, 1, 1, 3, 3, 1, 1},
        {"clipped left and top", -9, -5, 32, 32, 16, 16, 32, 32},
        {"clipped right and bottom", 301, 229, 32, 32, 0, 0, 32, 32},
        {"reaching past the sheet", 50, 50, 40, 40, 40, 40, 40, 40},
        {"scaled up", 60, 70, 48, 80, 8, 8, 16, 16},
        {"whole screen", 0, 0, 320, 240, 0, 0, 64, 64},
    };
    for (const Case& c : cases)
        for (int flip : {0, 1, 2, 3})
            for (std::uint32_t color : {0xFFFFFFFFu, 0x80FF8040u})
                for (int blend : {BLEND_ALPHA, BLEND_ADD}) {
                    SCOPED_TRACE(::testing::Message() << c.name << " flip " << flip << " colour "
                                                      << std::hex << color << " blend " << blend);
                    auto draw = [&](bool fast) {
                        return DrawSprite(c.x, c.y, c.width, c.height, c.srcX, c.srcY, c.srcW,
                                          c.srcH, flip, color, blend, fast);
                    };
                    ASSERT_EQ(DifferingPixels(draw(true), draw(false)), 0);
                }
}

}  // namespace
}  // namespace drawingtest
