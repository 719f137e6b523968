#include "framework/font.h"

CXFont::CXFont()
    : font(nullptr),
      initStarted(false),
      created(false),
      // "ＭＳ ゴシック"
      faceName("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"),
      width(10),
      height(20) {}

CXFont::~CXFont() {}

void CXFont::Destroy() {
    if (font != nullptr) {
        font->Release();
        font = nullptr;
    }
    Log("CXFont::Destroy");
}

HRESULT CXFont::InitChecked(IDirect3DDevice9* device) {
    return Init(device) != 0 ? E_FAIL : 0;
}

HRESULT CXFont::Init(IDirect3DDevice9* device) {
    initStarted = true;
    HRESULT result = D3DXCreateFontA(device, height, static_cast<UINT>(width), 400, 0, FALSE,
                                     DEFAULT_CHARSET, 0, 0, 0, faceName, &font);
    // Only E_FAIL counts as failure; any other result is a creation, even a failure code.
    if (result == E_FAIL) return E_FAIL;
    created = true;
    return 0;
}
