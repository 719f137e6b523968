/*
 * Keeps the device's drawing state and the texture slots. Init must succeed first: it sets up the
 * effect and the scene, takes the back buffer and depth surfaces, fixes the render states and sets
 * ready, without which texture and blend calls return -1. CreateTexture works out a size and
 * colour key for a file, then lets D3DX load it into a slot. The calls share g_pDevice, which must
 * exist before Init, and Destroy gives back what the slots hold.
 */
#include "framework/graphics.h"

#include <cstring>

#include "framework/bmp.h"

namespace {

// Takes the pointer by reference and nulls it after the release, so a second call on the same slot
// finds nothing to release.
template <typename T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < TEXTURE_SLOT_COUNT;
}

// The loader's failures, each with the explanation the log gives it.
const char* Explanation(HRESULT result) {
    switch (result) {
        case D3DERR_OUTOFVIDEOMEMORY:
            // "※ディスプレイメモリが足りません"
            return "\x81\xa6\x83\x66\x83\x42\x83\x58\x83\x76\x83\x8c\x83\x43\x83\x81\x83\x82\x83"
                   "\x8a\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
        case E_OUTOFMEMORY:
            // "※システムメモリが足りません。不要なソフトウェアは閉じてください。"
            return "\x81\xa6\x83\x56\x83\x58\x83\x65\x83\x80\x83\x81\x83\x82\x83\x8a\x82\xaa\x91"
                   "\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42\x95\x73\x97\x76\x82\xc8\x83\x5c"
                   "\x83\x74\x83\x67\x83\x45\x83\x46\x83\x41\x82\xcd\x95\xc2\x82\xb6\x82\xc4\x82"
                   "\xad\x82\xbe\x82\xb3\x82\xa2\x81\x42";
        case D3DERR_NOTAVAILABLE:
            // "※デバイスがD3DXCreateTextureFromFileExをサポートしていません。"
            return "\x81\xa6\x83\x66\x83\x6f\x83\x43\x83\x58\x82\xaa"
                   "D3DXCreateTextureFromFileEx\x82\xf0\x83\x54\x83\x7c\x81\x5b\x83\x67\x82\xb5\x82"
                   "\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42";
        case D3DERR_INVALIDCALL:
            // "※メソッドの呼び出しが無効です。パラメータを確認してください"
            return "\x81\xa6\x83\x81\x83\x5c\x83\x62\x83\x68\x82\xcc\x8c\xc4\x82\xd1\x8f\x6f\x82"
                   "\xb5\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7\x81\x42\x83\x70\x83\x89\x83\x81"
                   "\x81\x5b\x83\x5e\x82\xf0\x8a\x6d\x94\x46\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82"
                   "\xb3\x82\xa2";
        case D3DXERR_INVALIDDATA:
            // "※データが無効です。正しいファイルかどうか確かめてください"
            return "\x81\xa6\x83\x66\x81\x5b\x83\x5e\x82\xaa\x96\xb3\x8c\xf8\x82\xc5\x82\xb7\x81"
                   "\x42\x90\xb3\x82\xb5\x82\xa2\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xa9\x82\xc7"
                   "\x82\xa4\x82\xa9\x8a\x6d\x82\xa9\x82\xdf\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82"
                   "\xa2";
        default:
            return nullptr;
    }
}

}  // namespace

CXGraphics::CXGraphics()
    : backBuffer(nullptr),
      depthSurface(nullptr),
      texture{},
      textureSurface{},
      renderTexture{},
      renderSurface{},
      textureFile{},
      colorKey{},
      clearColor(0),
      usage(0),
      pool(D3DPOOL_MANAGED),
      initStarted(false),
      ready(false),
      renderTextureSupported(true) {
    for (int i = 0; i < TEXTURE_SLOT_COUNT; ++i) textureWidth[i] = textureHeight[i] = 1;
    for (int i = 0; i < kRenderSlotCount; ++i) renderWidth[i] = renderHeight[i] = 1;
}

CXGraphics::~CXGraphics() {}

int CXGraphics::Init() {
    initStarted = true;
    // A failure here or in the scene returns before ready is set, so a first Init that fails
    // leaves the slots closed.
    if (effect.CreateEffect() == -1) return -1;
    if (scene.Init() == -1) return -1;
    // A second set-up in one process must not lose the references of the first.
    ReleaseAndClear(backBuffer);
    ReleaseAndClear(depthSurface);
    g_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    g_pDevice->GetDepthStencilSurface(&depthSurface);

    // Every pixel is texel x vertex colour, alpha included.
    g_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    g_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    g_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    g_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    g_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    g_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);

    g_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    // With depth testing off nothing is written to the depth buffer either, so a later picture
    // covers an earlier one.
    g_pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    g_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    g_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    g_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    // The border colour stays transparent black, so texels outside a texture draw nothing.
    g_pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
    g_pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER);
    g_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    g_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    g_pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_ANISOTROPIC);

    // Must come before SetBlendMode, which refuses to work until ready is set.
    ready = true;
    SetBlendMode(BLEND_ALPHA);
    return 0;
}

int CXGraphics::CreateTexture(int slot, const char* file, D3DCOLOR key) {
    if (!initStarted || !ready || !ValidSlot(slot) || file == nullptr) return -1;
    // D3DX overwrites the pointer, so the old texture has to go first or its reference would be
    // lost. A load that then fails leaves the slot empty.
    if (texture[slot] != nullptr) ReleaseTexture(slot);
    textureWidth[slot] = textureHeight[slot] = 1;
    D3DCOLOR usedKey = 0xFF000000;

    if (std::strstr(file, ".bmp") != nullptr) {
        // The bitmap is opened only for its size and corner pixel; D3DX reads the file again for
        // the picture.
        CBmp bitmap;
        if (bitmap.LoadBmp(file) == 0) {
            // A 300 by 120 bitmap rounds to 512 and 128, and the larger becomes both sides: a 512
            // by 512 texture.
            int width = RoundUpPow2(bitmap.GetWidth()), height = RoundUpPow2(bitmap.GetHeight());
            int side = width > height ? width : height;
            textureWidth[slot] = textureHeight[slot] = side;
            usedKey = key == COLORKEY_TOPLEFT ? bitmap.GetPixel(0, 0) : key;
        }
    } else if (std::strstr(file, ".png") != nullptr) {
        int width = 0, height = 0;
        // A header with no size (or one past 2^31) is no size at all.
        if (ReadPngSize(file, &width, &height) == 0 && width > 0 && height > 0) {
            textureWidth[slot] = width;
            textureHeight[slot] = height;
        }
    }

    // D3DX_FILTER_NONE copies the picture unstretched, so the padding of a bitmap stays empty. A
    // mip count of 0 asks for the full chain, built with the linear filter.
    HRESULT result = D3DXCreateTextureFromFileExA(
        g_pDevice, file, static_cast<UINT>(textureWidth[slot]),
        static_cast<UINT>(textureHeight[slot]), 0, usage, D3DFMT_A8R8G8B8, pool, D3DX_FILTER_NONE,
        D3DX_FILTER_LINEAR, usedKey, nullptr, nullptr, &texture[slot]);
    // Any negative result is a failure, whether or not it is one of the known five.
    if (FAILED(result)) {
        ReleaseAndClear(texture[slot]);
        if (const char* why = Explanation(result))
            Log("CXGraphics::CreateTexture\t: Failed. / texfile %s %s", file, why);
        else
            Log("CXGraphics::CreateTexture\t: Failed. / texfile %s", file);
        return -1;
    }
    // Key and name change only on success, while the size above has already changed even if
    // loading failed.
    colorKey[slot] = usedKey;
    std::strncpy(textureFile[slot], file, kFileNameSize - 1);
    textureFile[slot][kFileNameSize - 1] = '\0';
    Log("CXGraphics::CreateTexture\t: Succeeded. / texfile %s", file);
    return 0;
}

// Succeeds on an empty slot too. Size, name and key keep their old values, so only the null
// pointer shows that a slot is free.
int CXGraphics::ReleaseTexture(int slot) {
    if (!ready || !ValidSlot(slot)) return -1;
    ReleaseAndClear(texture[slot]);
    ReleaseAndClear(textureSurface[slot]);
    return 0;
}

int CXGraphics::SetBlendMode(int mode) {
    if (!ready) return -1;
    // The first bit that matches wins, so a mode of 3 blends as BLEND_ALPHA. A mode with none of
    // the three bits turns blending off.
    if (mode & BLEND_ALPHA) {
        g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        g_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        g_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    } else if (mode & BLEND_ADD) {
        g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        // The target is kept whole and the source is added by its alpha: 100 in the target and 200
        // at half alpha give about 200.
        g_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        g_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    } else if (mode & BLEND_INVERSE) {
        g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        // The target is multiplied by one minus the source colour: white turns it black, black
        // leaves it alone, and 64 takes 200 down to about 150.
        g_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
        g_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    } else {
        g_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        g_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        g_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    }
    return 0;
}

void CXGraphics::SetFilter(int mode) {
    DWORD filter;
    switch (mode) {
        case FILTER_LINEAR:
            filter = D3DTEXF_LINEAR;
            break;
        case FILTER_ANISOTROPIC:
            filter = D3DTEXF_ANISOTROPIC;
            break;
        case FILTER_POINT:
            filter = D3DTEXF_POINT;
            break;
        default:
            // An unknown mode keeps the filters already set.
            return;
    }
    g_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    g_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    g_pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, filter);
}

// Finds the smallest power of two from 2 to 8192 that holds n: 1 gives 2, 256 stays 256, 257 gives
// 512. Anything above 8192 comes back unchanged.
int CXGraphics::RoundUpPow2(int n) {
    for (int size = 2; size <= 8192; size *= 2)
        if (size >= n) return size;
    return n;
}

void CXGraphics::ClearScreen() {
    g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColor, 1.0f, 0);
}

// Leaves ready as it is, so slots can be filled again at once, but backBuffer and depthSurface
// stay null until the next Init. Direct3D 9 refuses to reset a device while its back buffer is
// still referenced.
void CXGraphics::ReleaseAll() {
    for (int i = 0; i < TEXTURE_SLOT_COUNT; ++i) {
        ReleaseAndClear(texture[i]);
        ReleaseAndClear(textureSurface[i]);
    }
    for (int i = 0; i < kRenderSlotCount; ++i) {
        ReleaseAndClear(renderTexture[i]);
        ReleaseAndClear(renderSurface[i]);
    }
    ReleaseAndClear(backBuffer);
    ReleaseAndClear(depthSurface);
}

void CXGraphics::Destroy() {
    ReleaseAll();
    scene.model.Destroy();
    effect.Destroy();
}
