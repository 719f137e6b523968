// The software rasteriser behind DrawPrimitiveUP: pre-transformed, Gouraud-shaded, textured
// triangles into an ARGB8888 target, with the fill rule, sampling, texture stage and blending
// that Direct3D 9 defines for the states the framework uses.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/direct3d9.h"

namespace platform::d3d9::raster {

// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28 bytes.
struct Vertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(Vertex) == 28);

struct Target {
    std::uint32_t* pixels;
    int width;
    int height;  // rows are `width` pixels apart
};

struct TextureView;

// What is known of a texture's first level in blocks of 8x8 texels: whether every texel of a
// block is opaque, clear (alpha 0), one or the other (keyed), or the same. A row of blocks is
// worked out when first asked for; the owner forgets them all whenever the texels may have
// changed.
class TexelBlocks {
public:
    static constexpr unsigned kOpaque = 1, kClear = 2, kSame = 4, kKeyed = 8;

    void Forget() { rowsKnown_.clear(); }
    // What holds for every texel of columns [left, right) and rows [top, bottom), a non-empty
    // rectangle inside the texture: kOpaque, kClear, kSame (all equal) and kKeyed as they apply.
    unsigned Classify(const TextureView& texture, int left, int top, int right, int bottom);

private:
    // From a block rightwards, how many blocks in a row are opaque, clear, all one colour with
    // it, or keyed: a rectangle's row of blocks is then one look-up.
    struct Runs {
        std::uint16_t opaque, clear, same, keyed;
    };
    void WorkOutRow(const TextureView& texture, int row);
    unsigned Look(const TextureView& texture, int left, int top, int right, int bottom);

    std::vector<Runs> runs_;               // one a block, row by row
    std::vector<std::uint8_t> rowsKnown_;  // one a row of blocks; empty when nothing is known
    int columns_ = 0;
    // The latest answers by rectangle (its four sides packed; 0 is none): sprites and tiles ask
    // the same ones frame after frame.
    struct Answer {
        std::uint64_t rectangle;
        unsigned holds;
    };
    std::array<Answer, 64> answers_{};
};

// Level 0 of the bound texture; texels == nullptr means no texture (opaque white).
struct TextureView {
    const std::uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    TexelBlocks* blocks = nullptr;  // what is known of the texels, when the owner keeps it
};

// A fill of a rectangle of the target put off (a clear that the draws after it may cover):
// the rectangle still to be filled, right and bottom excluded.
struct PendingFill {
    bool active = false;
    std::uint32_t color = 0;
    int left = 0, top = 0, right = 0, bottom = 0;

    // Fills what is left of it now.
    void Carry(const Target& target);
};

struct States {
    bool blend = false;
    DWORD srcBlend = D3DBLEND_ONE;
    DWORD destBlend = D3DBLEND_ZERO;
    DWORD blendOp = D3DBLENDOP_ADD;
    DWORD colorOp = D3DTOP_MODULATE, colorArg1 = D3DTA_TEXTURE, colorArg2 = D3DTA_DIFFUSE;
    DWORD alphaOp = D3DTOP_MODULATE, alphaArg1 = D3DTA_TEXTURE, alphaArg2 = D3DTA_DIFFUSE;
    DWORD addressU = D3DTADDRESS_BORDER, addressV = D3DTADDRESS_BORDER;
    std::uint32_t borderColor = 0;
    bool linearMag = false;  // magnification filter: point or linear (anisotropic = linear)
    bool linearMin = false;  // minification filter; level 0 is sampled either way
    // The stage is texel x diffuse for colour and alpha alike (StageIsModulate of the states
    // above), worked out once when they change: the fast paths apply only then.
    bool modulate = false;
};

// Draws `count` vertices as a triangle list, strip or fan. Culling is off; the target clips.
// Without fast paths every triangle is drawn and blended pixel by pixel: the same picture,
// slower. A pending fill is carried out before any pixel it holds is drawn over, except where
// the draw replaces every pixel whatever the target held: there it is left out.
void Draw(const Target& target, const TextureView& texture, const States& states,
          D3DPRIMITIVETYPE type, const Vertex* vertices, int count, bool fastPaths = true,
          PendingFill* pending = nullptr);

// The product of two 8-bit channels, rounded: what modulation and blending use.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace platform::d3d9::raster
