/*
 * Implements a Direct3D 9 device in software: colour and depth live in plain arrays, and Present
 * hands the finished picture to the host by pointer. Work is put off where possible. A full colour
 * clear is only recorded in pendingClear_, a uniform depth buffer is held as one value, and after
 * Present the back buffer's picture stays in the front buffer until BackBuffer() is asked for it.
 * Code that writes pixels must therefore carry out the pending clear first and then get its
 * pointer from BackBuffer(). State setters store values and mark the derived draw states stale.
 */
#include "d3d9/device.h"

#include <algorithm>

#include "d3d9/raster_spans.h"
#include "host/faults.h"
#include "host/host.h"

namespace platform::d3d9 {

using testing::Fault;

// A surface owns no pixels; it reads size and memory from the device. The reference taken here
// keeps the device alive until the destructor gives it back.
Surface::Surface(Device* device, bool depth) : device_(device), depth_(depth) {
    device_->AddRef();
}

Surface::~Surface() {
    device_->Release();
}

// The size is read from the device at each call, so a surface held across Reset reports the new
// one. The formats are fixed, whatever the present parameters asked for.
HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{depth_ ? D3DFMT_D16 : D3DFMT_A8R8G8B8,
                            D3DRTYPE_SURFACE,
                            depth_ ? static_cast<DWORD>(D3DUSAGE_DEPTHSTENCIL)
                                   : static_cast<DWORD>(D3DUSAGE_RENDERTARGET),
                            D3DPOOL_DEFAULT,
                            D3DMULTISAMPLE_NONE,
                            0,
                            static_cast<UINT>(device_->Width()),
                            static_cast<UINT>(device_->Height())};
    return D3D_OK;
}

// Only the whole colour surface can be locked; depth surfaces and partial rectangles are refused.
// Pitch is in bytes, so a 640-pixel row gives 2560. Present swaps the buffers and Reset reassigns
// them, so the pointer must not be kept across either.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
    if (locked == nullptr || depth_ || rect != nullptr) return D3DERR_INVALIDCALL;
    locked->pBits = device_->Pixels();
    locked->Pitch = device_->Width() * 4;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    return D3D_OK;
}

// These defaults are set once, at creation. Reset calls Allocate but does not touch the state
// arrays, so the program's settings survive it.
Device::Device(D3DDEVTYPE type, const D3DPRESENT_PARAMETERS& params, const D3DCAPS9& caps)
    : type_(type), caps_(caps), params_(params) {
    Allocate(params);
    renderStates_[D3DRS_ZENABLE] = params.EnableAutoDepthStencil ? TRUE : FALSE;
    renderStates_[D3DRS_ZWRITEENABLE] = TRUE;
    renderStates_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates_[D3DRS_LIGHTING] = TRUE;
    // ONE and ZERO under ADD give source * 1 + destination * 0, so blending with the defaults
    // simply replaces the pixel.
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    renderStates_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    stageStates_[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stageStates_[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stageStates_[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    // Alpha comes from the texture alone, while colour is the texture multiplied by the current
    // colour.
    stageStates_[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    stageStates_[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stageStates_[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    samplerStates_[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    samplerStates_[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    samplerStates_[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    samplerStates_[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    samplerStates_[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    samplerStates_[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    host::Current().SetFullScreen(!params.Windowed);
}

// The host was given a raw pointer to the front buffer, so it must drop it before the vector is
// freed.
Device::~Device() {
    host::Current().ForgetPicture(frontBuffer_.data());
    if (texture_) texture_->Release();
}

// Shared by the constructor and Reset; it discards the old picture, pending clear, depth and
// viewport.
void Device::Allocate(const D3DPRESENT_PARAMETERS& params) {
    // A zero size means the size of the window's client area; the program always sets one.
    width_ = params.BackBufferWidth > 0 ? static_cast<int>(params.BackBufferWidth) : 320;
    height_ = params.BackBufferHeight > 0 ? static_cast<int>(params.BackBufferHeight) : 240;
    host::Current().ForgetPicture(frontBuffer_.data());
    frontBuffer_.clear();
    // Must be false once the front buffer is emptied, or BackBuffer() would take its picture from
    // there.
    backBufferInFront_ = false;
    // A recorded clear carries the old width and height and must not reach the resized buffer.
    pendingClear_.active = false;
    backBuffer_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
    hasDepth_ = params.EnableAutoDepthStencil != FALSE;
    depthValue_ = 1.0f;
    // An empty depth buffer means that every pixel has depthValue_.
    depthBuffer_.clear();
    viewport_ =
        D3DVIEWPORT9{0, 0, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0.0f, 1.0f};
}

// Present leaves the picture only in the front buffer. The first access afterwards copies it back,
// so drawing continues on top of the last frame. It does not apply a pending clear.
std::uint32_t* Device::BackBuffer() {
    if (backBufferInFront_) {
        std::copy(frontBuffer_.begin(), frontBuffer_.end(), backBuffer_.begin());
        backBufferInFront_ = false;
    }
    return backBuffer_.data();
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (caps == nullptr) return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

// A count of 0 clears the whole target and ignores the rectangles. Others are clamped to the
// buffer, so left -10 and right 50 become 0 and 50, and those left empty are skipped.
HRESULT Device::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
    if (count > 0 && rects == nullptr) return D3DERR_INVALIDCALL;
    if (!DrawingOn()) return D3D_OK;
    RECT whole{0, 0, width_, height_};
    DWORD n = count == 0 ? 1 : count;
    for (DWORD i = 0; i < n; ++i) {
        const RECT& r = count == 0 ? whole : rects[i];
        int left = std::clamp<int>(r.left, 0, width_), right = std::clamp<int>(r.right, 0, width_);
        int top = std::clamp<int>(r.top, 0, height_),
            bottom = std::clamp<int>(r.bottom, 0, height_);
        if (left >= right || top >= bottom) continue;
        if (flags & D3DCLEAR_TARGET) {
            if (left == 0 && top == 0 && right == width_ && bottom == height_) {
                backBufferInFront_ = false;  // every pixel is overwritten
                pendingClear_ = raster::PendingFill{true, color, 0, 0, width_, height_};
            } else {
                // The recorded full clear has to land first; carried out later, it would wipe this
                // rectangle.
                CarryPendingClear();
                FillRect(left, top, right, bottom, color);
            }
        }
        if ((flags & D3DCLEAR_ZBUFFER) && hasDepth_) ClearDepth(left, top, right, bottom, z);
    }
    return D3D_OK;
}

// Expects bounds already clamped and no clear pending.
void Device::FillRect(int left, int top, int right, int bottom, std::uint32_t color) {
    std::uint32_t* pixels = BackBuffer();
    // Whole rows are one run.
    if (left == 0 && right == width_) {
        raster::FillPixels(pixels + static_cast<size_t>(top) * width_,
                           static_cast<size_t>(bottom - top) * width_, color);
        return;
    }
    for (int y = top; y < bottom; ++y)
        raster::FillPixels(pixels + static_cast<size_t>(y) * width_ + left,
                           static_cast<size_t>(right - left), color);
}

// A full clear just records the value and drops the array. A partial one needs the array: after a
// full clear to 1.0, clearing a corner to 0.5 first fills everything with 1.0 and then writes the
// corner's rows.
void Device::ClearDepth(int left, int top, int right, int bottom, float z) {
    if (left == 0 && top == 0 && right == width_ && bottom == height_) {
        depthValue_ = z;
        depthBuffer_.clear();
        return;
    }
    if (depthBuffer_.empty()) {
        // The area already holds this depth, so the array need not be built.
        if (z == depthValue_) return;
        depthBuffer_.assign(backBuffer_.size(), depthValue_);
    }
    for (int y = top; y < bottom; ++y) {
        auto row = depthBuffer_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + left, row + right, z);
    }
}

// Scenes do not nest: a second BeginScene without EndScene fails.
HRESULT Device::BeginScene() {
    if (inScene_ || Faulted(Fault::BeginScene)) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
    if (Faulted(Fault::Present)) return D3DERR_DEVICELOST;
    // Comes before the test below, because a clear with no drawing after it must still reach the
    // picture.
    CarryPendingClear();
    // Nothing drawn since the last Present: the front buffer is the picture again.
    if (!backBufferInFront_) {
        // Swapping avoids a copy, but leaves the back buffer with stale contents, or empty after
        // Allocate. The resize restores its length and the flag makes BackBuffer() refill it.
        frontBuffer_.swap(backBuffer_);
        backBuffer_.resize(frontBuffer_.size());
        backBufferInFront_ = true;
    }
    host::Current().Present(frontBuffer_.data(), width_, height_);
    return D3D_OK;
}

// On failure the old buffers and parameters stay. On success any open scene is ended.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* params) {
    if (params == nullptr || Faulted(Fault::Reset)) return D3DERR_INVALIDCALL;
    params_ = *params;
    Allocate(params_);
    inScene_ = false;
    host::Current().SetFullScreen(!params_.Windowed);
    return D3D_OK;
}

// Loss is not remembered: Present reports it only while its fault is set.
HRESULT Device::TestCooperativeLevel() {
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE,
                              IDirect3DSurface9** surface) {
    // A BackBufferCount of 0 counts as 1, so index 0 is valid. Every valid index gives the same
    // pixels, and the caller must release the surface.
    if (surface == nullptr || swapChain != 0 || index >= std::max(1u, params_.BackBufferCount))
        return D3DERR_INVALIDCALL;
    *surface = new Surface(this, false);
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (surface == nullptr) return D3DERR_INVALIDCALL;
    if (!hasDepth_) {
        *surface = nullptr;
        return D3DERR_NOTFOUND;
    }
    *surface = new Surface(this, true);
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= renderStates_.size()) return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    drawStatesStale_ = true;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= renderStates_.size() || value == nullptr) return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    // Only stage 0 takes part in drawing.
    if (type >= stageStates_.size()) return D3DERR_INVALIDCALL;
    // Other stages are accepted but not stored.
    if (stage == 0) stageStates_[type] = value;
    drawStatesStale_ = true;
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (type >= samplerStates_.size()) return D3DERR_INVALIDCALL;
    if (sampler == 0) samplerStates_[type] = value;
    drawStatesStale_ = true;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage != 0) return D3D_OK;
    // The new reference is taken before the old one is released; otherwise setting the same
    // texture again could delete it. Null unbinds.
    if (texture) texture->AddRef();
    if (texture_) texture_->Release();
    texture_ = texture;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = stage == 0 ? texture_ : nullptr;
    // The caller receives its own reference and must release it.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
    fvf_ = fvf;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    // Stored without checking it against the buffer size; Allocate sets it back to the full
    // target.
    viewport_ = *viewport;
    return D3D_OK;
}

// The 3-D set-up is configured but nothing is drawn with it.
HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX* matrix) {
    return matrix ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetLight(DWORD, const D3DLIGHT9* light) {
    return light ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::LightEnable(DWORD, BOOL) {
    return D3D_OK;
}

}  // namespace platform::d3d9
