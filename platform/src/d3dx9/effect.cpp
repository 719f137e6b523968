// D3DXCreateEffectFromFileA: this device has no shader compiler, so an effect is never made.
// The call fails the way D3DX does: invalid data for a file it cannot read, not available
// otherwise.
#include <cstdio>

#include "platform/d3dx9.h"
#include "platform/regular_file.h"

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR file, const D3DXMACRO*,
                                  ID3DXInclude*, DWORD, ID3DXEffectPool*, ID3DXEffect** effect,
                                  ID3DXBuffer** compilationErrors) {
    if (compilationErrors) *compilationErrors = nullptr;
    if (effect == nullptr) return D3DERR_INVALIDCALL;
    *effect = nullptr;
    if (device == nullptr || file == nullptr) return D3DERR_INVALIDCALL;
    std::FILE* source = platform::OpenRegularFileForRead(file);
    if (source == nullptr) return D3DXERR_INVALIDDATA;
    std::fclose(source);
    return D3DERR_NOTAVAILABLE;
}
