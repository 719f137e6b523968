// Texture creation and drawing: the states of the device handed to the rasteriser.
#include <array>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "d3d9/device.h"
#include "d3d9/raster.h"
#include "d3d9/raster_spans.h"
#include "d3d9/texture.h"
#include "host/faults.h"

namespace platform::d3d9 {
namespace {

// Turns a DrawPrimitiveUP call into one call of the rasteriser. The arguments and the scene state
// are checked first, then the vertices are put in a form the rasteriser can read, the bound
// texture is described by a view, and the cached states are gathered again if they were marked
// stale. Texture creation filters the format and leaves the rest to Texture::Create. A vertex
// layout other than this one is refused by the draw.
constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// More than any caller draws at once; keeps a wrong count from reading far past the array.
constexpr UINT kMaxPrimitives = 1u << 20;

// Anisotropic filtering is treated as plain linear; every other value means point sampling.
bool IsLinear(DWORD filter) {
    return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC;
}

raster::States StatesOf(const Device& device) {
    raster::States s;
    s.blend = device.RenderState(D3DRS_ALPHABLENDENABLE) != FALSE;
    s.srcBlend = device.RenderState(D3DRS_SRCBLEND);
    s.destBlend = device.RenderState(D3DRS_DESTBLEND);
    s.blendOp = device.RenderState(D3DRS_BLENDOP);
    s.colorOp = device.TextureStageState(D3DTSS_COLOROP);
    s.colorArg1 = device.TextureStageState(D3DTSS_COLORARG1);
    s.colorArg2 = device.TextureStageState(D3DTSS_COLORARG2);
    s.alphaOp = device.TextureStageState(D3DTSS_ALPHAOP);
    s.alphaArg1 = device.TextureStageState(D3DTSS_ALPHAARG1);
    s.alphaArg2 = device.TextureStageState(D3DTSS_ALPHAARG2);
    s.addressU = device.SamplerState(D3DSAMP_ADDRESSU);
    s.addressV = device.SamplerState(D3DSAMP_ADDRESSV);
    s.borderColor = device.SamplerState(D3DSAMP_BORDERCOLOR);
    s.linearMag = IsLinear(device.SamplerState(D3DSAMP_MAGFILTER));
    s.linearMin = IsLinear(device.SamplerState(D3DSAMP_MINFILTER));
    // Needs the filled-in states as its argument, so it stays after the assignments above.
    s.modulate = raster::StageIsModulate(s);
    return s;
}

// Two primitives need 6 vertices as a list but 4 as a strip or fan, whose triangles share corners.
// Zero marks a type that is not drawn, which the caller turns into an error.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
    switch (type) {
        case D3DPT_TRIANGLELIST:
            return primitives * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return primitives + 2;
        default:
            return 0;
    }
}

}  // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
    Texture* created = nullptr;
    // The usage and the shared handle are ignored; size, levels and pool are for Create to judge.
    HRESULT result = Texture::Create(width, height, levels, pool, &created);
    *texture = created;
    return result;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                UINT stride) {
    // A stride shorter than a vertex would make each read run into the next one. The limit of 2^20
    // primitives keeps the count at 3145728 or less, so it fits the int passed to the rasteriser.
    if (vertices == nullptr || stride < sizeof(raster::Vertex) || primitiveCount == 0 ||
        primitiveCount > kMaxPrimitives)
        return D3DERR_INVALIDCALL;
    if (!inScene_ || fvf_ != kSpriteFvf) return D3DERR_INVALIDCALL;
    UINT count = VertexCount(type, primitiveCount);
    if (count == 0) return D3DERR_INVALIDCALL;
    // Comes after the checks, so a bad call still fails while drawing is off.
    if (!DrawingOn()) return D3D_OK;

    // The caller's array need not be aligned for floats, nor packed: then it is copied out.
    std::array<raster::Vertex, 16> local;
    // Used only above 16 vertices. Both buffers are declared out here because `copy` may point
    // into them until the draw is done.
    std::vector<raster::Vertex> heap;
    const raster::Vertex* copy = static_cast<const raster::Vertex*>(vertices);
    if (stride != sizeof(raster::Vertex) ||
        reinterpret_cast<std::uintptr_t>(vertices) % alignof(raster::Vertex) != 0) {
        raster::Vertex* out = local.data();
        if (count > local.size()) {
            heap.resize(count);
            out = heap.data();
        }
        const auto* bytes = static_cast<const unsigned char*>(vertices);
        // The offset is worked out in size_t so that it cannot wrap at 32 bits; with a stride of
        // 32, vertex 3 is read from byte 96.
        for (UINT i = 0; i < count; ++i)
            std::memcpy(&out[i], bytes + static_cast<size_t>(i) * stride, sizeof(raster::Vertex));
        copy = out;
    }

    // Texture is final: its type alone tells, without the search of a dynamic_cast.
    raster::TextureView view;
    // The null test must come first, since typeid of a dereferenced null pointer throws.
    if (texture_ != nullptr && typeid(*texture_) == typeid(Texture)) {
        const auto* bound = static_cast<const Texture*>(texture_);
        view.texels = bound->Texels();
        view.width = bound->Width();
        view.height = bound->Height();
        view.blocks = bound->Blocks();
    }
    if (drawStatesStale_) {
        drawStates_ = StatesOf(*this);
        drawStatesStale_ = false;
    }
    // BackBuffer is used rather than Pixels, which would carry out the waiting clear at once; the
    // rasteriser gets that clear and may shrink or drop it.
    raster::Draw(raster::Target{BackBuffer(), width_, height_}, view, drawStates_, type, copy,
                 static_cast<int>(count), RasterFastPathsOn(), &pendingClear_);
    return D3D_OK;
}

}  // namespace platform::d3d9
