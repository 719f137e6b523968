// Texture slots and drawing states come with the drawing module; until then the object
// only clears the screen.
#include "framework/graphics.h"

CXGraphics::CXGraphics()
    : clearColor(0), initStarted(false), ready(false), renderTextureSupported(true) {}

CXGraphics::~CXGraphics() {}

void CXGraphics::Destroy() {}

int CXGraphics::Init() {
    initStarted = true;
    ready = true;
    return 0;
}

int CXGraphics::CreateTexture(int, const char*, D3DCOLOR) {
    return -1;
}
int CXGraphics::ReleaseTexture(int) {
    return -1;
}
int CXGraphics::SetBlendMode(int) {
    return ready ? 0 : -1;
}
void CXGraphics::SetFilter(int) {}

void CXGraphics::ClearScreen() {
    g_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColor, 1.0f, 0);
}
