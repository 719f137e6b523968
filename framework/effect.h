// The sprite drawer: every picture of the game is a quad of two triangles drawn through it.
#pragma once

#include "framework/d3d.h"
#include "platform/d3dx9.h"

constexpr int FLIP_H = 1;
constexpr int FLIP_V = 2;

// The vertex of every quad: pre-transformed position, colour, texture coordinates (28 bytes).
struct SpriteVertex {
    float x;
    float y;
    float z;
    float rhw;
    D3DCOLOR diffuse;
    float u;
    float v;
};
static_assert(sizeof(SpriteVertex) == 28);

constexpr DWORD SPRITE_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class CXEffect : public CXD3D {
public:
    static constexpr int kSlotCount = 32;

    CXEffect();
    ~CXEffect() override;
    void Destroy() override;

    void SetColor(int slot, D3DCOLOR color);
    int DrawSprite(int slot, int x, int y, int srcX, int srcY, int width, int height, int flip);
    int DrawSpriteScaled(int slot, int x, int y, int destWidth, int destHeight, int srcX, int srcY,
                         int width, int height, int flip);
    int FillRect(int x, int y, int width, int height, D3DCOLOR topLeft, D3DCOLOR topRight,
                 D3DCOLOR bottomLeft, D3DCOLOR bottomRight);
    int DrawQuad(int slot, const SpriteVertex* vertices, int primitiveCount);
    int CreateEffect();

    // Corner colours per slot: top-left, top-right, bottom-left, bottom-right.
    D3DCOLOR cornerColor[kSlotCount][4];
    ID3DXEffect* d3dxEffect;
    bool useEffect;
    bool effectActive;

private:
    int DrawScaled(int slot, int x, int y, int destWidth, int destHeight, int srcX, int srcY,
                   int width, int height, int flip);
};
