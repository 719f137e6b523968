#include "framework/mouse.h"

CXMouse::CXMouse() {}
CXMouse::~CXMouse() {}
void CXMouse::Destroy() {
    Log("CXMouse::Destroy");
}
int CXMouse::Update() {
    return 0;
}
