// The font object: a D3DX font created on the device at start-up; nothing draws with it.
#pragma once

#include "framework/base.h"
#include "platform/d3dx9.h"

class CXFont : public CBase {
public:
    CXFont();
    ~CXFont() override;
    void Destroy() override;
    virtual HRESULT InitChecked(IDirect3DDevice9* device);
    virtual HRESULT Init(IDirect3DDevice9* device);

    ID3DXFont* font;
    bool initStarted;
    bool created;
    const char* faceName;
    int width;
    int height;
};

extern CXFont g_Font;
