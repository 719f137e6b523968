// D3DX 9: texture loading from image files, the font object, the effect object, and the
// matrix and vector helpers that the framework uses.
#pragma once

#include "platform/direct3d9.h"

// These are marker values at the top of the UINT range, not sizes. As a texture width or height,
// the first takes the file's size rounded up to a power of two, the second the file's exact size.
#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)

#define D3DX_FILTER_NONE 0x00000001
#define D3DX_FILTER_POINT 0x00000002
#define D3DX_FILTER_LINEAR 0x00000003
#define D3DX_FILTER_BOX 0x00000005

// 2905 is 0xB59, so the result is 0x88760B59.
#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

#define DEFAULT_CHARSET 1

using D3DXHANDLE = const char*;

// Adds no members, so a D3DXMATRIX pointer can go straight to SetTransform, which takes a
// D3DMATRIX.
struct D3DXMATRIX : D3DMATRIX {};

struct D3DXVECTOR3 : D3DVECTOR {
    // Starts at zero, so a vector declared without values is still defined.
    D3DXVECTOR3() : D3DVECTOR{0.0f, 0.0f, 0.0f} {}
    D3DXVECTOR3(float vx, float vy, float vz) : D3DVECTOR{vx, vy, vz} {}
};

// Passed only as null by the program.
struct D3DXIMAGE_INFO;
struct PALETTEENTRY;
struct D3DXMACRO;
struct ID3DXInclude;
struct ID3DXEffectPool;
struct ID3DXBuffer;

struct ID3DXFont : IUnknown {};

struct ID3DXEffect : IUnknown {
    // A null parent searches the top-level parameters.
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
};

// On success the caller owns one reference to the texture and must Release it.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR file, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                     D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY* palette,
                                     IDirect3DTexture9** texture);

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight,
                        UINT mipLevels, BOOL italic, DWORD charSet, DWORD outputPrecision,
                        DWORD quality, DWORD pitchAndFamily, LPCSTR faceName, ID3DXFont** font);

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR file, const D3DXMACRO* defines,
                                  ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool,
                                  ID3DXEffect** effect, ID3DXBuffer** compilationErrors);

// Left-handed projection, with z growing away from the viewer. The angle is vertical and in
// radians, and zNear must be above 0.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear,
                                       float zFar);
// Like its neighbours, it writes to out and also returns out, so the call can be used as an
// argument.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
