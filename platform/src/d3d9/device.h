// The rendering device: a 320x240 (or as asked) ARGB back buffer, the render states, and the
// hand-over of the finished picture to the host.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "com/ref_counted.h"
#include "d3d9/raster.h"
#include "platform/direct3d9.h"

namespace platform::d3d9 {

class Device;

// A surface that shows one of the device's buffers; it keeps the device alive.
class Surface final : public com::RefCounted<IDirect3DSurface9> {
public:
    Surface(Device* device, bool depth);
    ~Surface() override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

private:
    Device* device_;
    bool depth_;
};

class Device final : public com::RefCounted<IDirect3DDevice9> {
public:
    Device(D3DDEVTYPE type, const D3DPRESENT_PARAMETERS& params, const D3DCAPS9& caps);
    ~Device() override;

    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND overrideWindow,
                    const void* dirtyRegion) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT TestCooperativeLevel() override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                            UINT stride) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The back buffer's pixels for reading or writing, with a clear put off carried out.
    std::uint32_t* Pixels() {
        CarryPendingClear();
        return BackBuffer();
    }
    DWORD RenderState(DWORD state) const { return state < 256 ? renderStates_[state] : 0; }
    DWORD TextureStageState(DWORD type) const { return type < 33 ? stageStates_[type] : 0; }
    DWORD SamplerState(DWORD type) const { return type < 14 ? samplerStates_[type] : 0; }
    IDirect3DBaseTexture9* BoundTexture() const { return texture_; }
    DWORD Fvf() const { return fvf_; }

private:
    void Allocate(const D3DPRESENT_PARAMETERS& params);
    // The back buffer's pixels, made current first when they were handed to the front.
    std::uint32_t* BackBuffer();
    void FillRect(int left, int top, int right, int bottom, std::uint32_t color);
    void CarryPendingClear() {
        if (pendingClear_.active)
            pendingClear_.Carry(raster::Target{BackBuffer(), width_, height_});
    }
    void ClearDepth(int left, int top, int right, int bottom, float z);

    D3DDEVTYPE type_;
    D3DCAPS9 caps_;
    D3DPRESENT_PARAMETERS params_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> backBuffer_;
    // Present swaps the buffers rather than copying: the front buffer holds the picture last
    // presented and stays unchanged until the next Present, while the back buffer's memory
    // holds an older one. Its contents are the front buffer's until something is drawn: the
    // game's full clear at the start of each frame makes the copy back unneeded.
    std::vector<std::uint32_t> frontBuffer_;
    bool backBufferInFront_ = false;
    // A clear of the whole back buffer is put off until something needs its pixels: the
    // draws after it that cover pixels whatever they held (the backdrop behind a stage) make
    // filling those needless.
    raster::PendingFill pendingClear_;
    // Nothing draws with a depth test, so the depth buffer is one value for every pixel until
    // a clear of part of it makes it uneven; only then is it held pixel by pixel.
    bool hasDepth_ = false;
    float depthValue_ = 1.0f;
    std::vector<float> depthBuffer_;
    bool inScene_ = false;
    std::array<DWORD, 256> renderStates_{};
    std::array<DWORD, 33> stageStates_{};
    std::array<DWORD, 14> samplerStates_{};
    IDirect3DBaseTexture9* texture_ = nullptr;
    // The states a draw hands the rasteriser, gathered again only after one has changed.
    bool drawStatesStale_ = true;
    raster::States drawStates_;
    DWORD fvf_ = 0;
    D3DVIEWPORT9 viewport_{};
};

}  // namespace platform::d3d9
