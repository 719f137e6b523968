/*
 * Creates the Direct3D 9 object and one device, and logs what the graphics card can do.
 * SetResolution and SetFullScreen only store choices, which InitD3D turns into presentation
 * parameters, so they have to come before it. InitD3D then tries device types in turn and records
 * in g_Graphics whether textures can be render targets. The device sits in the static g_pDevice,
 * shared beyond this class; ReleaseAll gives up both objects, from Destroy or the destructor.
 */
#include "framework/d3d.h"

#include <cstring>

#include "framework/graphics.h"

IDirect3DDevice9* CXD3D::g_pDevice = nullptr;

CXD3D::CXD3D()
    : displayMode{},
      d3d(nullptr),
      presentParams{},
      fullScreenParams{},
      windowedParams{},
      fullScreen(false),
      backBufferWidth(640),
      backBufferHeight(480),
      backBufferFormat(D3DFMT_A8R8G8B8) {
    g_pDevice = nullptr;
}

CXD3D::~CXD3D() {
    ReleaseAll();
}

// Nulling each pointer lets the destructor run this again after Destroy without a second Release.
void CXD3D::ReleaseAll() {
    if (d3d != nullptr) {
        d3d->Release();
        d3d = nullptr;
    }
    if (g_pDevice != nullptr) {
        g_pDevice->Release();
        g_pDevice = nullptr;
    }
}

void CXD3D::Destroy() {
    ReleaseAll();
    Log("CXD3D::Destroy");
}

void CXD3D::SetResolution(int width, int height) {
    backBufferWidth = width;
    backBufferHeight = height;
}

void CXD3D::SetFullScreen(bool on) {
    fullScreen = on;
}

// Returns 0, or -1 at the first step that cannot go on; a Direct3D object created by then stays in
// d3d until ReleaseAll.
int CXD3D::InitD3D(HWND focusWindow) {
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d == nullptr) {
        Log("Direct3DCreate9\t\t: Failed");
        return -1;
    }
    Log("Direct3DCreate9\t\t: Succeeded");

    D3DCAPS9 caps{};
    bool capsRead = SUCCEEDED(d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps));

    if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &displayMode))) {
        Log("GetAdapterDisplayMode\t: Failed");
        return -1;
    }
    Log("GetAdapterDisplayMode\t: Succeeded");
    Log("D3DDISPLAYMODE\t\t: Width=%d Height=%d RefreshRate=%d Format=%d",
        static_cast<int>(displayMode.Width), static_cast<int>(displayMode.Height),
        static_cast<int>(displayMode.RefreshRate), static_cast<int>(displayMode.Format));

    // Tests the colour and the depth format, since both surfaces need the same sample count. The
    // answer is only logged: the zeroed parameters below leave multisampling off.
    bool antialiasing =
        capsRead &&
        SUCCEEDED(d3d->CheckDeviceMultiSampleType(caps.AdapterOrdinal, caps.DeviceType,
                                                  backBufferFormat, FALSE, D3DMULTISAMPLE_2_SAMPLES,
                                                  nullptr)) &&
        SUCCEEDED(d3d->CheckDeviceMultiSampleType(caps.AdapterOrdinal, caps.DeviceType, D3DFMT_D16,
                                                  FALSE, D3DMULTISAMPLE_2_SAMPLES, nullptr));
    Log(antialiasing ? "FullScene Antialiasing\t: OK" : "FullScene Antialiasing\t: NG");

    std::memset(&fullScreenParams, 0, sizeof fullScreenParams);
    fullScreenParams.BackBufferWidth = static_cast<UINT>(backBufferWidth);
    fullScreenParams.BackBufferHeight = static_cast<UINT>(backBufferHeight);
    fullScreenParams.BackBufferFormat = backBufferFormat;
    fullScreenParams.BackBufferCount = 2;
    fullScreenParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    fullScreenParams.Windowed = FALSE;
    fullScreenParams.EnableAutoDepthStencil = TRUE;
    fullScreenParams.AutoDepthStencilFormat = D3DFMT_D16;
    fullScreenParams.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;

    windowedParams = fullScreenParams;
    // In a window the back buffer takes the desktop's format, read above; full screen keeps
    // backBufferFormat.
    windowedParams.BackBufferFormat = displayMode.Format;
    windowedParams.Windowed = TRUE;

    presentParams = fullScreen ? fullScreenParams : windowedParams;
    Log("ChangeBackBufferFormat\t: CurrentFormat(%d)",
        static_cast<int>(presentParams.BackBufferFormat));
    Log("Resolution\t\t: %dx%d", static_cast<int>(presentParams.BackBufferWidth),
        static_cast<int>(presentParams.BackBufferHeight));

    // Called for their log lines; the results are not used here. Both need d3d, which is set by
    // now.
    CheckVertexShader();
    CheckPixelShader();

    struct Attempt {
        D3DDEVTYPE type;
        DWORD behaviour;
        const char* line;
    };
    // Ordered by preference: hardware vertex processing, then software, then the reference
    // rasteriser, which draws in software and is slow. The first that succeeds wins.
    static const Attempt attempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING,
         "CreateDevice\t\t: HAL & HardWare T&L"},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
         "CreateDevice\t\t: HAL & SoftWare T&L"},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
         "CreateDevice\t\t: REF & SoftWare T&L"},
    };
    const Attempt* created = nullptr;
    for (const Attempt& attempt : attempts) {
        // presentParams goes in by pointer and Direct3D may write the real back buffer size into
        // it; the sprite code reads that size.
        if (SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, focusWindow,
                                        attempt.behaviour, &presentParams, &g_pDevice))) {
            created = &attempt;
            break;
        }
    }
    if (created == nullptr) {
        Log("CreateDevice\t\t: Failed");
        return -1;
    }
    Log("%s", created->line);

    // Asks about the device type really created, hence after the loop.
    if (SUCCEEDED(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, created->type,
                                         presentParams.BackBufferFormat, D3DUSAGE_RENDERTARGET,
                                         D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8))) {
        Log("TextureRendering\t\t: Support");
        g_Graphics.renderTextureSupported = true;
    } else {
        Log("TextureRendering\t\t: Not Support");
        g_Graphics.renderTextureSupported = false;
    }
    return 0;
}

D3DCAPS9 CXD3D::HalCaps() {
    D3DCAPS9 caps{};
    IDirect3D9* direct3d = d3d;
    // Before InitD3D (or after a failed creation) there is no Direct3D object to ask.
    if (direct3d == nullptr ||
        FAILED(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps))) {
        // Zero is below every version tested, so both checks report no support and return 0.0.
        caps.VertexShaderVersion = 0;
        caps.PixelShaderVersion = 0;
    }
    return caps;
}

float CXD3D::CheckVertexShader() {
    DWORD version = HalCaps().VertexShaderVersion;
    // D3DVS_VERSION holds the major number above the minor, so plain integer comparison orders
    // versions; testing from the highest down makes the first match the best.
    if (version >= D3DVS_VERSION(3, 0)) {
        Log("VertexShader\t\t: ver3.0 support");
        return 3.0f;
    }
    if (version >= D3DVS_VERSION(2, 0)) {
        Log("VertexShader\t\t: ver2.0 support");
        return 2.0f;
    }
    if (version >= D3DVS_VERSION(1, 1)) {
        Log("VertexShader\t\t: ver1.1 support");
        return 1.1f;
    }
    Log("VertexShader\t\t: ver1.1 not support");
    return 0.0f;
}

float CXD3D::CheckPixelShader() {
    DWORD version = HalCaps().PixelShaderVersion;
    struct Row {
        DWORD atLeast;
        const char* line;
        float result;
    };
    // Must stay in descending order, as the first row reached wins. Version 1.4 fails the rows for
    // 3.0 and 2.0 and returns 1.4; in ascending order it would stop at 1.1.
    static const Row rows[] = {
        {D3DPS_VERSION(3, 0), "PixelShader\t\t: ver3.0 support", 3.0f},
        {D3DPS_VERSION(2, 0), "PixelShader\t\t: ver2.0 support", 2.0f},
        {D3DPS_VERSION(1, 4), "PixelShader\t\t: ver1.4 support", 1.4f},
        {D3DPS_VERSION(1, 3), "PixelShader\t\t: ver1.3 support", 1.3f},
        {D3DPS_VERSION(1, 2), "PixelShader\t\t: ver1.2 support", 1.2f},
        {D3DPS_VERSION(1, 1), "PixelShader\t\t: ver1.1 support", 1.1f},
    };
    for (const Row& row : rows) {
        if (version >= row.atLeast) {
            Log("%s", row.line);
            return row.result;
        }
    }
    Log("PixelShader\t\t: ver1.1 not support");
    return 0.0f;
}
