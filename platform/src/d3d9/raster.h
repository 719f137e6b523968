// The software rasteriser behind DrawPrimitiveUP: pre-transformed, Gouraud-shaded, textured
// triangles into an ARGB8888 target, with the fill rule, sampling, texture stage and blending
// that Direct3D 9 defines for the states the framework uses.
#pragma once

#include <cstdint>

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

// Level 0 of the bound texture; texels == nullptr means no texture (opaque white).
struct TextureView {
    const std::uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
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
};

// Draws `count` vertices as a triangle list, strip or fan. Culling is off; the target clips.
// Without fast paths every triangle is drawn and blended pixel by pixel: the same picture,
// slower.
void Draw(const Target& target, const TextureView& texture, const States& states,
          D3DPRIMITIVETYPE type, const Vertex* vertices, int count, bool fastPaths = true);

// The product of two 8-bit channels, rounded: what modulation and blending use.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace platform::d3d9::raster
