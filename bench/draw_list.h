// A frame as the sprite drawer hands it to the device: textures, then quads (four vertices
// of a triangle strip) each with its texture and blend states, so the same frame can be
// replayed into our device and into SDL's renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/direct3d9.h"

namespace drawbench {

struct SpriteVertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};
static_assert(sizeof(SpriteVertex) == 28);

struct Sheet {
    int width = 0, height = 0;
    std::vector<std::uint32_t> texels;
    // Some texel is neither fully transparent nor fully opaque.
    bool translucent = false;
};

struct Quad {
    int sheet = -1;  // index into the sheets; -1: untextured
    bool blend = true;
    DWORD srcBlend = D3DBLEND_SRCALPHA, destBlend = D3DBLEND_INVSRCALPHA;
    SpriteVertex v[4];  // top-left, top-right, bottom-left, bottom-right
};

struct DrawList {
    std::string name;
    std::uint32_t clearColor = 0;
    std::vector<Quad> quads;
};

struct FrameSet {
    std::vector<Sheet> sheets;
    std::vector<DrawList> lists;
};

// Marks a sheet translucent when it holds a texel of partial alpha.
void MarkTranslucent(Sheet& sheet);

}  // namespace drawbench
