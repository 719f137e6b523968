/*
 * Puts a fixed 3-D set-up on the global Direct3D 9 device: projection, camera, one white
 * directional light and a few depth and culling states. CX3DScene::Init drives it, transforms
 * first, then its light, model and primitive members, render states last. Every step but the
 * model's calls g_pDevice, so the device must exist before Init runs.
 */
#include "framework/scene3d.h"

#include <cstring>

// ---- CX3DLight -----------------------------------------------------------------------------

CX3DLight::CX3DLight() : lights{}, lightSet{}, lightEnabled{} {}
CX3DLight::~CX3DLight() {}

int CX3DLight::Init() {
    return SetDefaultLight();
}

int CX3DLight::SetDefaultLight() {
    // Clears the ambient and specular colours too, so the light carries nothing but the diffuse
    // white set below.
    std::memset(&lights[0], 0, sizeof lights[0]);
    lights[0].Type = D3DLIGHT_DIRECTIONAL;
    lights[0].Diffuse.r = 1.0f;
    lights[0].Diffuse.g = 1.0f;
    lights[0].Diffuse.b = 1.0f;
    D3DXVECTOR3 direction(1.0f, 1.0f, 1.0f), normal;
    // Each component becomes about 0.577, so the light shines right, up and away from the camera,
    // which looks along +z.
    D3DXVec3Normalize(&normal, &direction);
    lights[0].Direction = normal;
    if (g_pDevice->SetLight(0, &lights[0]) != 0) return -1;
    lightSet[0] = true;
    return 0;
}

// ---- CX3DModel -----------------------------------------------------------------------------

CX3DModel::CX3DModel() : primary{}, secondary{} {}
CX3DModel::~CX3DModel() {}

int CX3DModel::Init() {
    return 0;
}

void CX3DModel::Destroy() {
    for (int i = 0; i < kModelCount; ++i) {
        // A pair without its primary object is skipped as a whole.
        if (primary[i] == nullptr) continue;
        // The secondary object goes first, and both pointers are cleared, so a second Destroy
        // releases nothing twice.
        if (secondary[i] != nullptr) {
            secondary[i]->Release();
            secondary[i] = nullptr;
        }
        primary[i]->Release();
        primary[i] = nullptr;
    }
}

// ---- CX3DSpare, CX3DPrim -------------------------------------------------------------------

CX3DSpare::~CX3DSpare() {}

CX3DPrim::CX3DPrim() : pointSizeSupported(false) {}
CX3DPrim::~CX3DPrim() {}

int CX3DPrim::Init() {
    // Starts zeroed, so a query that fills nothing in counts as no support.
    D3DCAPS9 caps{};
    g_pDevice->GetDeviceCaps(&caps);
    if (caps.FVFCaps & D3DFVFCAPS_PSIZE) {
        pointSizeSupported = true;
        Log("CX3DPrim::Init\t\t: Support D3DFVF_PSIZE");
    } else {
        Log("CX3DPrim::Init\t\t: Not Support D3DFVF_PSIZE");
    }
    return 0;
}

// ---- CX3DScene -----------------------------------------------------------------------------

CX3DScene::CX3DScene()
    : viewport{},
      projection{},
      view{},
      eye(0.0f, 0.0f, -10.0f),
      at(0.0f, 0.0f, 0.0f),
      up(0.0f, 1.0f, 0.0f) {}

CX3DScene::~CX3DScene() {}

namespace {
void Identity(D3DXMATRIX& m) {
    m = D3DXMATRIX{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
}
}  // namespace

int CX3DScene::SetProjection() {
    D3DVIEWPORT9 port{};
    if (FAILED(g_pDevice->GetViewport(&port))) return -1;
    Identity(projection);
    float aspect = static_cast<float>(port.Width) / static_cast<float>(port.Height);
    // A vertical view of 45 degrees (pi / 4) with depth from 5 to 1000; the camera stands 10 from
    // the origin, so the origin lies inside.
    D3DXMatrixPerspectiveFovLH(&projection, 0.785398f, aspect, 5.0f, 1000.0f);
    g_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
    return 0;
}

int CX3DScene::SetView() {
    eye = D3DXVECTOR3(0.0f, 0.0f, -10.0f);
    at = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    up = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    Identity(view);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    g_pDevice->SetTransform(D3DTS_VIEW, &view);
    return 0;
}

int CX3DScene::Init() {
    SetProjection();
    SetView();
    light.Init();
    model.Init();
    prim.Init();
    g_pDevice->GetViewport(&viewport);
    g_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    g_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // With the depth test off, Direct3D 9 neither compares nor writes depth; the compare function
    // and the write flag count only once it is turned on.
    g_pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    g_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    return 0;
}
