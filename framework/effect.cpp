/*
 * Draws textured sprites and colour-blended rectangles as triangle strips through the shared
 * device, with an optional D3DX effect. DrawSprite and DrawSpriteScaled both go to DrawScaled,
 * which drops quads beside the back buffer, builds four vertices from the slot's texture size and
 * corner colours, and hands them to DrawQuad. Texture and size come from g_Graphics by slot, so
 * the slot must be filled there first. Sprites leave texture stage 0 empty, and FillRect empties
 * it before drawing.
 */
#include "framework/effect.h"

#include <cstdint>
#include <utility>

#include "framework/graphics.h"

CXEffect::CXEffect() : d3dxEffect(nullptr), useEffect(false), effectActive(false) {
    for (auto& corners : cornerColor)
        for (D3DCOLOR& color : corners) color = 0xFFFFFFFF;
}

CXEffect::~CXEffect() {}

void CXEffect::Destroy() {
    if (d3dxEffect != nullptr) {
        d3dxEffect->Release();
        d3dxEffect = nullptr;
    }
}

void CXEffect::SetColor(int slot, D3DCOLOR color) {
    // The cast turns a negative slot into a huge number, so one test covers both ends.
    if (static_cast<unsigned>(slot) >= kSlotCount) return;
    for (D3DCOLOR& corner : cornerColor[slot]) corner = color;
}

int CXEffect::DrawSprite(int slot, int x, int y, int srcX, int srcY, int width, int height,
                         int flip) {
    return DrawScaled(slot, x, y, width, height, srcX, srcY, width, height, flip);
}

int CXEffect::DrawSpriteScaled(int slot, int x, int y, int destWidth, int destHeight, int srcX,
                               int srcY, int width, int height, int flip) {
    return DrawScaled(slot, x, y, destWidth, destHeight, srcX, srcY, width, height, flip);
}

namespace {

// True when a quad drawn at (x, y), destWidth x destHeight, covers no pixel of the back buffer:
// its pixels are columns x .. x + destWidth - 1 and rows y .. y + destHeight - 1.
bool BesideTheBackBuffer(int x, int y, int destWidth, int destHeight) {
    const auto width = static_cast<std::int64_t>(g_D3D.presentParams.BackBufferWidth);
    const auto height = static_cast<std::int64_t>(g_D3D.presentParams.BackBufferHeight);
    // These cases count as not beside, so the quad is still sent: a size of zero or less, or a
    // back buffer size not yet set.
    if (destWidth <= 0 || destHeight <= 0 || width == 0 || height == 0) return false;
    // Signed 64-bit sums keep a negative x from turning huge against the unsigned back buffer
    // size, and x + destWidth from overflowing. With x = -32 a width of 32 ends at 0 and is
    // skipped; 33 still shows column 0.
    return static_cast<std::int64_t>(x) + destWidth <= 0 ||
           static_cast<std::int64_t>(y) + destHeight <= 0 || x >= width || y >= height;
}

}  // namespace

int CXEffect::DrawScaled(int slot, int x, int y, int destWidth, int destHeight, int srcX, int srcY,
                         int width, int height, int flip) {
    if (static_cast<unsigned>(slot) >= kSlotCount) return -1;
    // Tiles and objects beside the screen are many each frame: they are not sent at all, and
    // leave no texture bound as a drawn quad does.
    if (BesideTheBackBuffer(x, y, destWidth, destHeight)) {
        g_pDevice->SetTexture(0, nullptr);
        return 0;
    }
    // Source coordinates are image pixels; the slot's recorded size turns them into texture
    // coordinates (the texture may be larger than the image).
    float invW = 1.0f / static_cast<float>(g_Graphics.textureWidth[slot]);
    float invH = 1.0f / static_cast<float>(g_Graphics.textureHeight[slot]);
    // On a texture 256 wide, srcX 64 and width 32 give u from 0.25 to 0.375. The recorded size
    // must not be zero.
    float uLeft = static_cast<float>(srcX) * invW, uRight = static_cast<float>(srcX + width) * invW;
    float vTop = static_cast<float>(srcY) * invH,
          vBottom = static_cast<float>(srcY + height) * invH;
    // Swapping texture coordinates mirrors the picture only; the quad and its corner colours stay
    // put.
    if (flip & FLIP_H) std::swap(uLeft, uRight);
    if (flip & FLIP_V) std::swap(vTop, vBottom);
    // The half-pixel offset puts texel centres on pixel centres.
    float left = static_cast<float>(x) - 0.5f, right = static_cast<float>(x + destWidth) - 0.5f;
    // With y = 10 and destHeight 32 the edges are 9.5 and 41.5, around the centres of rows 10 to
    // 41.
    float top = static_cast<float>(y) - 0.5f, bottom = static_cast<float>(y + destHeight) - 0.5f;
    const D3DCOLOR* c = cornerColor[slot];
    // Top left, top right, bottom left, bottom right is the order the triangle strip needs, and
    // cornerColor uses it too.
    SpriteVertex vertices[4] = {
        {left, top, 0.5f, 1.0f, c[0], uLeft, vTop},
        {right, top, 0.5f, 1.0f, c[1], uRight, vTop},
        {left, bottom, 0.5f, 1.0f, c[2], uLeft, vBottom},
        {right, bottom, 0.5f, 1.0f, c[3], uRight, vBottom},
    };
    return DrawQuad(slot, vertices, 2);
}

int CXEffect::FillRect(int x, int y, int width, int height, D3DCOLOR topLeft, D3DCOLOR topRight,
                       D3DCOLOR bottomLeft, D3DCOLOR bottomRight) {
    // No texture is sampled, so no half-pixel shift is made: from x = 10 and width 32, Direct3D
    // 9's top-left rule still fills columns 10 to 41.
    float left = static_cast<float>(x), right = static_cast<float>(x + width);
    float top = static_cast<float>(y), bottom = static_cast<float>(y + height);
    SpriteVertex vertices[4] = {
        {left, top, 0.5f, 1.0f, topLeft, 0.0f, 0.0f},
        {right, top, 0.5f, 1.0f, topRight, 0.0f, 0.0f},
        {left, bottom, 0.5f, 1.0f, bottomLeft, 0.0f, 0.0f},
        {right, bottom, 0.5f, 1.0f, bottomRight, 0.0f, 0.0f},
    };
    g_pDevice->SetTexture(0, nullptr);
    g_pDevice->SetFVF(SPRITE_FVF);
    g_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(SpriteVertex));
    return 0;
}

int CXEffect::DrawQuad(int slot, const SpriteVertex* vertices, int primitiveCount) {
    // Unless all three hold, the texture goes to device stage 0 instead of the effect's SrcMap
    // parameter.
    if (useEffect && d3dxEffect != nullptr && effectActive) {
        d3dxEffect->SetTexture(d3dxEffect->GetParameterByName(nullptr, "SrcMap"),
                               g_Graphics.texture[slot]);
        d3dxEffect->SetFloat(d3dxEffect->GetParameterByName(nullptr, "F_RECIP"), 1.0f / 256.0f);
    } else {
        g_pDevice->SetTexture(0, g_Graphics.texture[slot]);
    }
    g_pDevice->SetFVF(SPRITE_FVF);
    // A strip of n triangles reads n + 2 vertices, so `vertices` must hold that many; they are
    // read during the call, so a local array will do.
    g_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<UINT>(primitiveCount), vertices,
                               sizeof(SpriteVertex));
    g_pDevice->SetTexture(0, nullptr);
    return 0;
}

int CXEffect::CreateEffect() {
    // Effects switched off count as success, and DrawQuad then takes its plain device path.
    if (!useEffect) return 0;
    // Needs the device, so InitD3D comes first. The file name is relative to the working
    // directory.
    HRESULT result = D3DXCreateEffectFromFileA(g_pDevice, "Shader.fx", nullptr, nullptr, 0, nullptr,
                                               &d3dxEffect, nullptr);
    switch (result) {
        case S_OK:
            Log("CXEffect::CreateEffect\t: Succeeded %p", static_cast<void*>(d3dxEffect));
            return 0;
        // The failure texts are themselves Log's format string, so a percent sign in them would be
        // taken as a conversion.
        case E_OUTOFMEMORY:
            Log("CXEffect::CreateEffect\t: Failed "
                // "※システムメモリが足りません。不要なソフトウェアは閉じてください。"
                "\x81\xa6\x83\x56\x83\x58\x83\x65\x83\x80\x83\x81\x83\x82\x83\x8a\x82\xaa\x91\xab"
                "\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\x95\x73\x97\x76\x82\xc8\x83\x5c\x83\x74"
                "\x83\x67\x83\x45\x83\x46\x83\x41\x82\xcd\x95\xc2\x82\xb6\x82\xc4\x82\xad\x82\xbe"
                "\x82\xb3\x82\xa2\x81\x42");
            return -1;
        case D3DERR_INVALIDCALL:
            Log("CXEffect::CreateEffect\t: Failed "
                // "※メソッドの呼び出しが無効です。パラメータを確認してください"
                "\x81\xa6\x83\x81\x83\x5c\x83\x62\x83\x68\x82\xcc\x8c\xc4\x82\xd1\x8f\x6f\x82\xb5"
                "\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7\x81\x42\x83\x70\x83\x89\x83\x81\x81\x5b"
                "\x83\x5e\x82\xf0\x8a\x6d\x94\x46\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2");
            return -1;
        case D3DXERR_INVALIDDATA:
            Log("CXEffect::CreateEffect\t: Failed "
                // "※データが無効です。正しいファイルかどうか確かめてください"
                "\x81\xa6\x83\x66\x81\x5b\x83\x5e\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7\x81\x42"
                "\x90\xb3\x82\xb5\x82\xa2\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xa9\x82\xc7\x82\xa4"
                "\x82\xa9\x8a\x6d\x82\xa9\x82\xdf\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2");
            return -1;
        default:
            Log("CXEffect::CreateEffect\t: Failed %p", static_cast<void*>(d3dxEffect));
            return -1;
    }
}
