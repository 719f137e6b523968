// The graphics object: 32 texture slots, render states, blending and the screen clear.
#pragma once

#include "framework/d3d.h"

constexpr int TEXTURE_SLOT_COUNT = 32;
constexpr D3DCOLOR COLORKEY_TOPLEFT = 0x00FFFFFF;

constexpr int FILTER_LINEAR = 0;
constexpr int FILTER_ANISOTROPIC = 1;
constexpr int FILTER_POINT = 2;

constexpr int BLEND_ALPHA = 1;
constexpr int BLEND_ADD = 2;
constexpr int BLEND_INVERSE = 4;

class CXGraphics : public CXD3D {
public:
    CXGraphics();
    ~CXGraphics() override;
    void Destroy() override;

    int Init();
    int CreateTexture(int slot, const char* file, D3DCOLOR colorKey);
    int ReleaseTexture(int slot);
    int SetBlendMode(int mode);
    void SetFilter(int mode);
    void ClearScreen();

    D3DCOLOR clearColor;
    bool initStarted;
    bool ready;
    bool renderTextureSupported;
};

extern CXGraphics g_Graphics;
