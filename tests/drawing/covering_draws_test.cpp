// What the rasteriser learns of a texture's texels (blocks all opaque, all clear, keyed or one
// colour) and the clear it puts off until a draw shows its pixels: with these, sprites and
// frames must come out exactly as the general path draws them, every quad as two triangles
// pixel by pixel after a clear carried out at once.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "drawing_fixture.h"
#include "framework/d3d.h"
#include "platform/testing.h"

namespace drawingtest {
namespace {

IDirect3DDevice9* Device() {
    return CXD3D::g_pDevice;
}

constexpr std::uint32_t kClearColor = 0xFF102030;

// A sprite as the sprite drawer sends it: a srcW x srcH texel rectangle to a width x height
// rectangle at (x, y).
struct Sprite {
    // Borrowed: the test fixture holds the reference and releases it.
    IDirect3DTexture9* sheet;
    // Side of the square texture in texels, by which the texel positions are divided.
    int sheetSize;
    int x, y, width, height, srcX, srcY, srcW, srcH;
    int flip = 0;
    std::uint32_t color = 0xFFFFFFFFu;
    int blend = BLEND_ALPHA;
};

// Leaves no texture bound and the blend mode at BLEND_ALPHA, so the next drawing in the frame does
// not inherit this sprite's state.
void DrawSprite(const Sprite& s) {
    g_Graphics.SetBlendMode(s.blend);
    const float size = static_cast<float>(s.sheetSize);
    // Texel edges become fractions of the sheet: the 320 columns of the backdrop end at 320 / 512
    // = 0.625.
    float uL = s.srcX / size, uR = (s.srcX + s.srcW) / size;
    float vT = s.srcY / size, vB = (s.srcY + s.srcH) / size;
    // A flip swaps only the texture edges. The corners stay in place, so the triangles keep their
    // winding.
    if (s.flip & FLIP_H) std::swap(uL, uR);
    if (s.flip & FLIP_V) std::swap(vT, vB);
    // Direct3D 9 has pixel centres at whole coordinates, so the edges are moved by half a pixel.
    // At one texel a pixel, a sprite at x = 0 then samples texel 0 at its centre, not on the
    // border between two texels.
    const float l = s.x - 0.5f, r = s.x + s.width - 0.5f, t = s.y - 0.5f, b = s.y + s.height - 0.5f;
    // In strip order the two triangles share the diagonal from the top right to the bottom left
    // corner.
    const SpriteVertex quad[4] = {{l, t, 0.5f, 1, s.color, uL, vT},
                                  {r, t, 0.5f, 1, s.color, uR, vT},
                                  {l, b, 0.5f, 1, s.color, uL, vB},
                                  {r, b, 0.5f, 1, s.color, uR, vB}};
    Device()->SetTexture(0, s.sheet);
    Device()->SetFVF(SPRITE_FVF);
    Device()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
    Device()->SetTexture(0, nullptr);
    g_Graphics.SetBlendMode(BLEND_ALPHA);
}

class CoveringDrawsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // As the game draws: one texel a pixel is then a copy of texels.
        g_Graphics.SetFilter(FILTER_POINT);
    }

    void TearDown() override {
        // A test makes only the sheets it needs, so some may be null. They are released before the
        // base class tears down.
        for (IDirect3DTexture9* sheet : {bands, backdrop, mask})
            if (sheet) sheet->Release();
        // The switch outlives the test, so it is put back on for the tests that follow.
        platform::testing::SetRasterFastPaths(true);
        DrawingTest::TearDown();
    }

    IDirect3DTexture9* MakeTexture(int size, const std::function<std::uint32_t(int, int)>& texel) {
        IDirect3DTexture9* texture = nullptr;
        // An ASSERT cannot be used in a function that returns a value, hence the separate null
        // check before the texels are written.
        EXPECT_EQ(Device()->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                          &texture, nullptr),
                  D3D_OK);
        if (texture == nullptr) return nullptr;
        Write(texture, 0, 0, size, size, texel);
        return texture;
    }

    // Rewrites a rectangle of a texture's texels through a lock of that rectangle.
    static void Write(IDirect3DTexture9* texture, int left, int top, int right, int bottom,
                      const std::function<std::uint32_t(int, int)>& texel) {
        // Right and bottom are exclusive: 10, 33, 11, 34 is a single texel.
        const RECT rect{left, top, right, bottom};
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
        auto* bytes = static_cast<unsigned char*>(locked.pBits);
        for (int y = top; y < bottom; ++y) {
            // The locked pointer is at the rectangle's top-left corner, so rows and columns are
            // counted from there, while texel gets positions in the whole texture. Pitch is in
            // bytes and need not equal the width times four.
            auto* row = reinterpret_cast<std::uint32_t*>(bytes + (y - top) * locked.Pitch);
            for (int x = left; x < right; ++x) row[x - left] = texel(x, y);
        }
        texture->UnlockRect(0);
    }

    // A 64x64 sheet in bands of rows: opaque texels (0-15, translucent from column 56), clear
    // ones (16-31), one opaque colour (32-39, another from column 48), one translucent colour
    // (40-47), and keyed texels, opaque or clear (48-63).
    void MakeBands() {
        bands = MakeTexture(64, [](int x, int y) -> std::uint32_t {
            if (y < 16) return x < 56 ? Distinct(x, y) : Distinct(x, y) & 0x80FFFFFF;
            // Only the alpha is cleared; the colour bits stay, unlike the cleared texels of the
            // keyed band, which are wholly zero.
            if (y < 32) return Distinct(x, y) & 0x00FFFFFF;
            if (y < 40) return x < 48 ? 0xFF336699u : 0xFF996633u;
            if (y < 48) return 0x80FFFFFFu;
            // Leaves clear runs of three texels in every twelve, shifted by three from row to row:
            // columns 0-2 and 12-14 in row 48, columns 9-11 in row 49.
            return (x / 3 + y) % 4 == 0 ? 0u : Distinct(x, y);
        });
    }

    // The stage backdrop's shape: a 320x240 opaque image in a 512x512 texture, clear around;
    // and the overlays' mask, opaque white in the same shape.
    void MakeBackdrop() {
        backdrop =
            MakeTexture(512, [](int x, int y) { return x < 320 && y < 240 ? Distinct(x, y) : 0u; });
        mask = MakeTexture(512, [](int x, int y) { return x < 320 && y < 240 ? ~0u : 0u; });
    }

    // The source and the target have the same size, so a band is drawn at one texel a pixel.
    Sprite Band(int x, int y, int width, int height, int srcX, int srcY) const {
        return Sprite{bands, 64, x, y, width, height, srcX, srcY, width, height};
    }
    // Also one texel a pixel. A test that wants scaling changes srcW and srcH afterwards.
    Sprite Backdrop(int x, int y, int width = 320, int height = 240, int srcX = 0,
                    int srcY = 0) const {
        return Sprite{backdrop, 512, x, y, width, height, srcX, srcY, width, height};
    }

    // The frame drawn with the fast paths on, and as the general path draws it; `under` is
    // drawn first, the same way in both.
    std::pair<Frame, Frame> BothWays(
        const std::function<void()>& draw, const std::function<void()>& under = [] {}) {
        // Each frame starts from the clear colour and draws under with the fast paths on; only
        // draw runs with the switch as given. The switch is back on before the callback returns.
        auto frame = [&](bool fast) {
            return Draw(
                [&] {
                    under();
                    platform::testing::SetRasterFastPaths(fast);
                    draw();
                    platform::testing::SetRasterFastPaths(true);
                },
                kClearColor);
        };
        // draw runs twice, once for each frame, so it must make the same calls both times. Texels
        // are rewritten between calls to BothWays, not inside draw.
        Frame fast = frame(true);
        return {std::move(fast), frame(false)};
    }

    IDirect3DTexture9* bands = nullptr;
    IDirect3DTexture9* backdrop = nullptr;
    IDirect3DTexture9* mask = nullptr;
};

TEST_F(CoveringDrawsTest, SpritesOfOpaqueClearKeyedAndOneColourTexelsDrawAsTheGeneralPath) {
    MakeBands();
    struct Source {
        const char* name;
        int srcX, srcY, width, height;
    };
    // The names refer to the bands of MakeBands. The sources called "into" or "beside" cross a
    // border between two kinds of texel: rows 8-23 cross from opaque to clear at 16, columns 44-63
    // reach the translucent part at 56, and rows 36-43 leave the one opaque colour at 40.
    const Source sources[] = {
        {"opaque, on whole blocks", 8, 0, 32, 16},
        {"opaque, across blocks", 3, 5, 29, 9},
        {"opaque, inside one block", 16, 8, 5, 4},
        {"clear", 5, 17, 40, 14},
        {"one opaque colour", 0, 32, 48, 8},
        {"one colour beside another", 37, 32, 20, 8},
        {"one translucent colour", 9, 41, 33, 6},
        {"opaque into clear", 0, 8, 24, 16},
        {"opaque into translucent", 44, 2, 20, 10},
        {"one colour into another", 3, 36, 24, 8},
        {"keyed", 0, 50, 37, 12},
    };
    // No tint, an opaque tint and a translucent one. The last makes even opaque texels blend with
    // what lies below.
    const std::uint32_t colors[] = {0xFFFFFFFFu, 0xFF80C040u, 0x80FF8040u};
    const int blends[] = {BLEND_ALPHA, BLEND_ADD, BLEND_INVERSE, 0};
    // The second place cuts sprites at the left edge and the taller ones at the bottom too. The
    // source 5 pixels wide ends at x = -3 there, so nothing of it is on screen.
    const std::pair<int, int> places[] = {{30, 40}, {-7, 230}};
    for (const Source& s : sources)
        for (int flip : {0, FLIP_H, FLIP_V, FLIP_H | FLIP_V})
            for (std::uint32_t color : colors)
                for (int blend : blends)
                    for (auto [x, y] : places) {
                        SCOPED_TRACE(::testing::Message()
                                     << s.name << " flip " << flip << " colour " << std::hex
                                     << color << std::dec << " blend " << blend << " at " << x
                                     << "," << y);
                        Sprite sprite = Band(x, y, s.width, s.height, s.srcX, s.srcY);
                        sprite.flip = flip;
                        sprite.color = color;
                        sprite.blend = blend;
                        // Over an uneven backdrop, so that what is kept shows.
                        auto [fast, general] = BothWays([&] { DrawSprite(sprite); },
                                                        [] {
                                                            g_Graphics.effect.FillRect(
                                                                0, 0, 320, 240, 0xFF204060,
                                                                0x80E0A020, 0xFF10C0F0, 0x40800000);
                                                        });
                        // Stops at the first combination that differs; the trace above names it.
                        ASSERT_EQ(DifferingPixels(fast, general), 0);
                    }
}

TEST_F(CoveringDrawsTest, TexelsWrittenAfterADrawAreDrawnAsTheyNowAre) {
    MakeBands();
    // Texel (x, y) of the opaque band lands on pixel (40 + x, 40 + y).
    const Sprite opaque = Band(40, 40, 32, 16, 0, 0);
    // The source starts at row 32, so texel (10, 33) lands on pixel (110, 101).
    const Sprite oneColour = Band(100, 100, 48, 8, 0, 32);
    auto both = [&] {
        DrawSprite(opaque);
        DrawSprite(oneColour);
    };
    // This draw must come before the writes: whatever the rasteriser has learnt of these texels by
    // now is out of date afterwards.
    const Frame before = BothWays(both).first;
    // The opaque band turns partly clear and partly translucent; the one-colour band changes
    // colour in one texel.
    Write(bands, 4, 2, 20, 12, [](int x, int y) {
        return x % 2 ? Distinct(x, y) & 0x00FFFFFF : (Distinct(x, y) & 0x00FFFFFF) | 0x80000000u;
    });
    // One texel is enough to end the single colour. Its neighbour at column 11 must keep the old
    // one, which is checked at pixel (111, 101).
    Write(bands, 10, 33, 11, 34, [](int, int) { return 0xFF000000u; });
    auto [fast, general] = BothWays(both);
    EXPECT_EQ(DifferingPixels(fast, general), 0);
    EXPECT_NE(fast.At(45, 42), before.At(45, 42));  // now clear: the clear colour shows
    EXPECT_EQ(fast.At(45, 42), kClearColor);
    EXPECT_EQ(fast.At(110, 101), 0xFF000000u);
    EXPECT_EQ(fast.At(111, 101), 0xFF336699u);
}

TEST_F(CoveringDrawsTest, AClearPutOffGivesThePictureOfOneCarriedOutAtOnce) {
    MakeBands();
    MakeBackdrop();
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"nothing drawn", [] {}},
        {"the backdrop whole", [&] { DrawSprite(Backdrop(0, 0)); }},
        {"the backdrop scrolled in two halves, then sprites",
         [&] {
             // The first copy shows columns 0-202 and the second starts at 203, so together they
             // cover the screen without a gap.
             DrawSprite(Backdrop(-117, 0));
             DrawSprite(Backdrop(320 - 117, 0));
             DrawSprite(Band(50, 60, 37, 12, 0, 50));
             DrawSprite(Band(150, 60, 33, 6, 9, 41));
         }},
        {"the left part only", [&] { DrawSprite(Backdrop(-200, 0)); }},
        {"the right part only", [&] { DrawSprite(Backdrop(250, 0)); }},
        {"a top band, then a bottom band",
         [&] {
             // The bands cover rows 0-39 and 190-239; rows 40-189 still need the clear colour.
             DrawSprite(Backdrop(0, -200));
             DrawSprite(Backdrop(0, 190));
         }},
        {"a top band, then one that leaves no rectangle",
         [&] {
             DrawSprite(Backdrop(0, -200));
             // The top band leaves rows 40-239 uncovered. This patch lies inside them, so what
             // remains after it is a ring and not a rectangle.
             DrawSprite(Backdrop(100, 100, 50, 50));
         }},
        {"a patch in the middle", [&] { DrawSprite(Backdrop(100, 80, 64, 48, 10, 10)); }},
        {"a translucent sprite first, then the backdrop over the rest",
         [&] {
             // The translucent texels blend with the clear colour, so it must be in place below
             // this sprite before it is drawn. The backdrop then covers only rows 100-239.
             DrawSprite(Band(10, 10, 33, 6, 9, 41));
             DrawSprite(Backdrop(0, 100, 320, 140));
         }},
        {"a keyed sprite first, then the backdrop over it",
         [&] {
             // The clear colour shows through the keyed texels here until the backdrop covers the
             // whole screen.
             DrawSprite(Band(10, 10, 37, 12, 0, 50));
             DrawSprite(Backdrop(0, 0));
         }},
        {"a sprite beside what is left, then the rest covered",
         [&] {
             DrawSprite(Backdrop(0, 0, 160, 240));
             // The sprite lies in columns 20-56, within the half already covered; the right half
             // is still waiting for its pixels when it is drawn.
             DrawSprite(Band(20, 20, 37, 12, 0, 50));
             DrawSprite(Backdrop(160, 0, 160, 240, 160, 0));
         }},
        {"the backdrop tinted translucent",
         [&] {
             Sprite s = Backdrop(0, 0);
             // The tint's alpha makes opaque texels translucent, so full cover does not hide the
             // clear colour.
             s.color = 0xC0FFFFFFu;
             DrawSprite(s);
         }},
        {"the backdrop added",
         [&] {
             Sprite s = Backdrop(0, 0);
             // Adding keeps what lies below, so the clear colour is part of each pixel's result.
             s.blend = BLEND_ADD;
             DrawSprite(s);
         }},
        {"the backdrop with blending off",
         [&] {
             Sprite s = Backdrop(0, 0);
             // With blending off a tint alpha of zero does not make the sprite vanish: its colours
             // replace what is there.
             s.blend = 0;
             s.color = 0x00FFFFFFu;
             DrawSprite(s);
         }},
        {"the backdrop scaled",
         [&] {
             Sprite s = Backdrop(0, 0);
             // 160 x 120 texels are stretched to 320 x 240 pixels, two pixels a texel each way, so
             // this is no plain copy of texels.
             s.srcW = 160;
             s.srcH = 120;
             DrawSprite(s);
         }},
        {"an opaque gradient over everything",
         [] {
             g_Graphics.effect.FillRect(0, 0, 320, 240, 0xFF3A6EA5, 0xFF3A6EA5, 0xFFF0E0C0,
                                        0xFFF0E0C0);
         }},
        {"a translucent gradient over everything",
         [] {
             // Two of the four corner colours have alpha 0x80, so the clear colour shows through
             // part of the rectangle although it spans the whole screen.
             g_Graphics.effect.FillRect(0, 0, 320, 240, 0xFF3A6EA5, 0xFF3A6EA5, 0x80F0E0C0,
                                        0x80F0E0C0);
         }},
        {"a flat rectangle on the right",
         [] {
             // Covers columns 200-319, so the clear colour must remain in columns 0-199.
             g_Graphics.effect.FillRect(200, 0, 120, 240, 0xFF808080, 0xFF808080, 0xFF808080,
                                        0xFF808080);
         }},
        {"an opaque white mask tinted opaque, then tinted translucent",
         [&] {
             Sprite s{mask, 512, 0, 0, 320, 240, 0, 0, 320, 240};
             // White texels take on the tint, so the first draw covers the screen in one flat
             // colour; the second, black at alpha 0x60, darkens it.
             s.color = 0xFF204080u;
             DrawSprite(s);
             s.color = 0x60000000u;
             DrawSprite(s);
         }},
        {"the backdrop, then the mask tinted clear and translucent",
         [&] {
             DrawSprite(Backdrop(0, 0));
             Sprite s{mask, 512, 0, 0, 320, 240, 0, 0, 320, 240};
             // A tint of zero makes the whole mask clear, so this draw must leave the backdrop as
             // it is. The next one lays blue over it at alpha 0x40.
             s.color = 0x00000000u;
             DrawSprite(s);
             s.color = 0x40000080u;
             DrawSprite(s);
         }},
        {"a turned quad first",
         [&] {
             // The corners form a shape with slanting edges, so it covers no upright rectangle,
             // and the clear colour shows around it until the backdrop is drawn.
             const SpriteVertex quad[4] = {{160, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                           {300, 120, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                           {20, 120, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                           {160, 230, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
             Device()->SetTexture(0, bands);
             Device()->SetFVF(SPRITE_FVF);
             Device()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
             Device()->SetTexture(0, nullptr);
             DrawSprite(Backdrop(0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [fast, general] = BothWays(c.draw);
        ASSERT_EQ(DifferingPixels(fast, general), 0);
    }
    // What the backdrop leaves uncovered keeps the clear colour.
    const Frame left = BothWays([&] { DrawSprite(Backdrop(-200, 0)); }).first;
    EXPECT_EQ(left.At(119, 5), Distinct(319, 5));
    EXPECT_EQ(left.At(120, 5), kClearColor);
    EXPECT_EQ(left.At(319, 239), kClearColor);
}

TEST_F(CoveringDrawsTest, TheBackBufferLockedAfterAClearHoldsTheClearColourWhereNothingCovers) {
    MakeBackdrop();
    // Calls the device directly, so that the lock follows EndScene with no other step between.
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kClearColor, 1.0f, 0);
    ASSERT_EQ(Device()->BeginScene(), D3D_OK);
    // Shows the backdrop's columns 160-319 on pixels 0-159; the right half is left to the clear.
    DrawSprite(Backdrop(-160, 0));
    Device()->EndScene();
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface), D3D_OK);
    D3DLOCKED_RECT locked{};
    // The lock gives direct access to the pixels, so a clear still put off must be carried out by
    // now.
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    const auto* pixels = static_cast<const std::uint32_t*>(locked.pBits);
    // The index is y * 320 + x, counting on rows of exactly 320 pixels. Columns 159 and 160 lie on
    // either side of the backdrop's edge.
    EXPECT_EQ(pixels[10 * 320 + 159], Distinct(319, 10));
    EXPECT_EQ(pixels[10 * 320 + 160], kClearColor);
    EXPECT_EQ(pixels[239 * 320 + 319], kClearColor);
    surface->UnlockRect();
    // GetBackBuffer adds a reference, which is given back here.
    surface->Release();
}

}  // namespace
}  // namespace drawingtest
