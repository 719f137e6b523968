// The font object: created on the device at start-up, never drawn with.
#pragma once

#include "framework/base.h"
#include "platform/direct3d9.h"

class CXFont : public CBase {
public:
    CXFont();
    ~CXFont() override;
    void Destroy() override;
    HRESULT Init(IDirect3DDevice9* device);
};

extern CXFont g_Font;
