// Drawing into the back buffer. Textures and the rasteriser come with the drawing module.
#include "d3d9/device.h"

namespace platform::d3d9 {

HRESULT Device::CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                              IDirect3DTexture9** texture, HANDLE*) {
    if (texture) *texture = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void* vertices, UINT) {
    return vertices ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace platform::d3d9
