// The Direct3D object: adapter 0 with the caps and display mode of the desktop (or of the
// adapter a test describes), and device creation.
#include "d3d9/device.h"
#include "host/faults.h"
#include "host/host.h"
#include "host/test_state.h"

namespace platform::d3d9 {
namespace {

using testing::Fault;

// Answers queries about the one adapter and creates devices for it. The methods reject bad
// arguments first, then let a test's fault make the call fail, and only then give the real answer.
// The adapter's description is read afresh whenever it is needed: from the test state when
// headless, otherwise from the desktop mode over the default fields. A new device is given caps
// built by the same function that answers GetDeviceCaps.
testing::Adapter AdapterNow() {
    if (host::IsHeadless()) return testing::CurrentAdapter();
    // The software rasteriser supports what the game asks of a device.
    testing::Adapter a;
    host::DesktopMode mode = host::Current().Desktop();
    a.width = static_cast<UINT>(mode.width);
    a.height = static_cast<UINT>(mode.height);
    a.refreshRate = static_cast<UINT>(mode.refreshRate);
    // Any depth other than 16 bits, 24 included, is reported as the 32-bit format.
    a.format = mode.bitsPerPixel == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
    return a;
}

// Fields not set here stay zero. Only the shader versions come from the adapter. The texture limit
// of 8192 matters to the rasteriser too: it packs texel rectangles with 14 bits a side, which hold
// values up to 16383.
D3DCAPS9 CapsOf(const testing::Adapter& a, D3DDEVTYPE type) {
    D3DCAPS9 caps{};
    caps.DeviceType = type;
    caps.AdapterOrdinal = 0;
    caps.MaxTextureWidth = 8192;
    caps.MaxTextureHeight = 8192;
    caps.MaxActiveLights = 8;
    caps.MaxSimultaneousTextures = 1;
    caps.VertexShaderVersion = a.vertexShaderVersion;
    caps.PixelShaderVersion = a.pixelShaderVersion;
    return caps;
}

class Direct3D final : public com::RefCounted<IDirect3D9> {
public:
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        if (caps == nullptr || adapter != 0) return D3DERR_INVALIDCALL;
        // Tested after the arguments, so a bad call gets D3DERR_INVALIDCALL even with the fault
        // set.
        if (Faulted(Fault::GetDeviceCaps)) return D3DERR_NOTAVAILABLE;
        *caps = CapsOf(AdapterNow(), type);
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (mode == nullptr || adapter != 0) return D3DERR_INVALIDCALL;
        if (Faulted(Fault::GetAdapterDisplayMode)) return D3DERR_NOTAVAILABLE;
        testing::Adapter a = AdapterNow();
        *mode = D3DDISPLAYMODE{a.width, a.height, a.refreshRate, a.format};
        return D3D_OK;
    }

    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE, D3DFORMAT format, BOOL,
                                       D3DMULTISAMPLE_TYPE samples, DWORD* qualityLevels) override {
        if (adapter != 0) return D3DERR_INVALIDCALL;
        if (Faulted(Fault::CheckDeviceMultiSampleType)) return D3DERR_NOTAVAILABLE;
        testing::Adapter a = AdapterNow();
        // An ordered comparison: sample types up to two samples pass it and higher ones fail. D16
        // has a flag of its own, and the other formats share one.
        bool ok = samples <= D3DMULTISAMPLE_2_SAMPLES &&
                  (format == D3DFMT_D16 ? a.multiSampleD16 : a.multiSample2);
        // The level count is optional. It is written for a refusal as well, as 0, but left
        // untouched by the early returns above.
        if (qualityLevels) *qualityLevels = ok ? 1 : 0;
        return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD usage,
                              D3DRESOURCETYPE type, D3DFORMAT format) override {
        if (adapter != 0) return D3DERR_INVALIDCALL;
        if (Faulted(Fault::CheckDeviceFormat)) return D3DERR_NOTAVAILABLE;
        bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
        // Without the render target usage every format and resource type is accepted. With it,
        // only an A8R8G8B8 texture passes, and only if the adapter allows such textures.
        if (renderTarget && !(type == D3DRTYPE_TEXTURE && format == D3DFMT_A8R8G8B8 &&
                              AdapterNow().renderTargetTextures))
            return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = nullptr;
        // The output is already null here, so a failed call never leaves the caller an old
        // pointer.
        if (params == nullptr || adapter != 0 || focusWindow == nullptr) return D3DERR_INVALIDCALL;
        bool hardware = (behaviour & D3DCREATE_HARDWARE_VERTEXPROCESSING) != 0;
        // The device type is looked at before the vertex processing flag: a reference device asked
        // for with hardware processing still takes the CreateDeviceRef fault. Every other type
        // counts as HAL.
        Fault fault = type == D3DDEVTYPE_REF ? Fault::CreateDeviceRef
                      : hardware             ? Fault::CreateDeviceHalHardware
                                             : Fault::CreateDeviceHalSoftware;
        if (Faulted(fault)) return D3DERR_NOTAVAILABLE;
        *device = new Device(type, *params, CapsOf(AdapterNow(), type));
        return D3D_OK;
    }
};

}  // namespace
}  // namespace platform::d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    // A caller built for a different SDK version gets null rather than an error code, as this
    // function returns only a pointer.
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    if (platform::Faulted(platform::testing::Fault::Direct3DCreate9)) return nullptr;
    // The class has no fields of its own, so separate objects answer alike.
    return new platform::d3d9::Direct3D;
}
