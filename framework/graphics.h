// The graphics object: 32 texture slots, the fixed render states, blending and filtering, the
// screen clear, the sprite drawer and the 3-D set-up.
#pragma once

#include "framework/d3d.h"
#include "framework/effect.h"
#include "framework/scene3d.h"

constexpr int TEXTURE_SLOT_COUNT = 32;
// As a key it means the bitmap's top-left pixel. Its alpha is zero, so opaque white, 0xFFFFFFFF,
// can still be given as a key of its own.
constexpr D3DCOLOR COLORKEY_TOPLEFT = 0x00FFFFFF;

constexpr int FILTER_LINEAR = 0;
constexpr int FILTER_ANISOTROPIC = 1;
constexpr int FILTER_POINT = 2;

constexpr int BLEND_ALPHA = 1;
constexpr int BLEND_ADD = 2;
constexpr int BLEND_INVERSE = 4;

// Holds a reference to each texture and surface it keeps. The destructor releases none of them, so
// ReleaseAll or Destroy has to run first.
class CXGraphics : public CXD3D {
public:
    static constexpr int kRenderSlotCount = 8;
    static constexpr int kFileNameSize = 256;

    CXGraphics();
    ~CXGraphics() override;
    void Destroy() override;
    virtual void ReleaseAll();

    int Init();
    int CreateTexture(int slot, const char* file, D3DCOLOR colorKey);
    int ReleaseTexture(int slot);
    int SetBlendMode(int mode);
    void SetFilter(int mode);
    static int RoundUpPow2(int n);
    void ClearScreen();

    IDirect3DSurface9* backBuffer;
    IDirect3DSurface9* depthSurface;
    IDirect3DTexture9* texture[TEXTURE_SLOT_COUNT];
    IDirect3DSurface9* textureSurface[TEXTURE_SLOT_COUNT];
    IDirect3DTexture9* renderTexture[kRenderSlotCount];
    IDirect3DSurface9* renderSurface[kRenderSlotCount];
    // The size asked of D3DX, which for a bitmap is the padded square and not the picture's own
    // size.
    int textureWidth[TEXTURE_SLOT_COUNT];
    int textureHeight[TEXTURE_SLOT_COUNT];
    char textureFile[TEXTURE_SLOT_COUNT][kFileNameSize];
    D3DCOLOR colorKey[TEXTURE_SLOT_COUNT];
    int renderWidth[kRenderSlotCount];
    int renderHeight[kRenderSlotCount];
    D3DCOLOR clearColor;
    DWORD usage;
    D3DPOOL pool;
    bool initStarted;
    // Set only near the end of Init; initStarted is set on entry, even if Init then fails.
    bool ready;
    bool renderTextureSupported;
    CXEffect effect;
    CX3DScene scene;
};

extern CXGraphics g_Graphics;
