// D3DXCreateFontA: the font object exists so that creating it can succeed or fail; nothing
// draws text with it.
#include "com/ref_counted.h"
#include "host/faults.h"
#include "platform/d3dx9.h"

namespace platform::d3dx9 {
namespace {
class Font final : public com::RefCounted<ID3DXFont> {};
}  // namespace
}  // namespace platform::d3dx9

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT, UINT, UINT, UINT, BOOL, DWORD, DWORD, DWORD,
                        DWORD, LPCSTR faceName, ID3DXFont** font) {
    if (font == nullptr) return D3DERR_INVALIDCALL;
    *font = nullptr;
    if (device == nullptr || faceName == nullptr) return D3DERR_INVALIDCALL;
    if (platform::Faulted(platform::testing::Fault::FontCreate))
        return platform::FaultResultFor(platform::testing::Fault::FontCreate);
    *font = new platform::d3dx9::Font;
    return D3D_OK;
}
