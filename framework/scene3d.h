// The 3-D scene set-up: projection, camera, one directional light and a point-size capability
// test. It runs once at start-up; nothing draws in 3-D afterwards.
#pragma once

#include "framework/d3d.h"
#include "platform/d3dx9.h"

class CX3DLight : public CXD3D {
public:
    static constexpr int kLightCount = 8;
    CX3DLight();
    ~CX3DLight() override;
    int Init();
    int SetDefaultLight();

    D3DLIGHT9 lights[kLightCount];
    bool lightSet[kLightCount];
    bool lightEnabled[kLightCount];
};

class CX3DModel : public CXD3D {
public:
    static constexpr int kModelCount = 64;
    CX3DModel();
    ~CX3DModel() override;
    void Destroy() override;
    int Init();

    IUnknown* primary[kModelCount];
    IUnknown* secondary[kModelCount];
};

class CX3DSpare : public CXD3D {
public:
    ~CX3DSpare() override;
};

class CX3DPrim : public CXD3D {
public:
    CX3DPrim();
    ~CX3DPrim() override;
    int Init();

    bool pointSizeSupported;
};

class CX3DScene : public CXD3D {
public:
    CX3DScene();
    ~CX3DScene() override;
    int Init();
    int SetProjection();
    int SetView();

    D3DVIEWPORT9 viewport;
    D3DXMATRIX projection;
    D3DXMATRIX view;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 at;
    D3DXVECTOR3 up;
    CX3DLight light;
    CX3DModel model;
    CX3DSpare spare;
    CX3DPrim prim;
};
