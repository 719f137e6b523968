// Direct3D and the program's one rendering device.
#pragma once

#include "framework/base.h"
#include "platform/direct3d9.h"

class CXD3D : public CBase {
public:
    CXD3D();
    ~CXD3D() override;
    void Destroy() override;
    virtual int InitD3D(HWND focusWindow);

    void SetResolution(int width, int height);
    void SetFullScreen(bool on);
    float CheckVertexShader();
    float CheckPixelShader();

    // Shared by every Direct3D class of the framework and by the game's screen clear.
    static IDirect3DDevice9* g_pDevice;

    D3DDISPLAYMODE displayMode;
    IDirect3D9* d3d;
    D3DPRESENT_PARAMETERS presentParams;
    D3DPRESENT_PARAMETERS fullScreenParams;
    D3DPRESENT_PARAMETERS windowedParams;
    bool fullScreen;
    int backBufferWidth;
    int backBufferHeight;
    D3DFORMAT backBufferFormat;

private:
    void ReleaseAll();
    // The shader versions of the HAL device of adapter 0; 0 when they cannot be read.
    D3DCAPS9 HalCaps();
};

extern CXD3D g_D3D;
