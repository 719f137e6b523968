#include "framework/font.h"

CXFont::CXFont() {}
CXFont::~CXFont() {}
void CXFont::Destroy() {
    Log("CXFont::Destroy");
}
HRESULT CXFont::Init(IDirect3DDevice9* device) {
    return device ? S_OK : E_FAIL;
}
