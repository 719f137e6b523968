// The left-handed projection and view matrices and vector normalisation.
#include <cmath>

#include "platform/d3dx9.h"

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear,
                                       float zFar) {
    if (out == nullptr) return nullptr;
    // fovY is the whole vertical angle in radians; a right angle gives a scale of about 1.
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    // Depth runs from 0 at zNear to 1 at zFar after the divide by w. With planes 1 and 101, depth
    // is 1.01: z = 1 gives 1.01 - 1.01 = 0, and z = 101 gives 101 / 101 = 1.
    float depth = zFar / (zFar - zNear);
    *out = D3DXMATRIX{};
    out->m[0][0] = xScale;
    out->m[1][1] = yScale;
    out->m[2][2] = depth;
    // Copies the view-space z into w for row vectors.
    out->m[2][3] = 1.0f;
    out->m[3][2] = -zNear * depth;
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    if (out == nullptr || v == nullptr) return out;
    // The result is built in full before it is stored, so out may be the same vector as v.
    float length = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (length == 0.0f) {
        *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    } else {
        *out = D3DXVECTOR3(v->x / length, v->y / length, v->z / length);
    }
    return out;
}

namespace {
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
}  // namespace

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    if (out == nullptr || eye == nullptr || at == nullptr || up == nullptr) return out;
    D3DXVECTOR3 forward(at->x - eye->x, at->y - eye->y, at->z - eye->z), z, x, y;
    D3DXVec3Normalize(&z, &forward);
    D3DXVECTOR3 side = Cross(*up, z);
    D3DXVec3Normalize(&x, &side);
    // Needs no normalising: z and x are perpendicular unit vectors.
    y = Cross(z, x);
    *out = D3DXMATRIX{};
    out->m[0][0] = x.x, out->m[0][1] = y.x, out->m[0][2] = z.x;
    out->m[1][0] = x.y, out->m[1][1] = y.y, out->m[1][2] = z.y;
    out->m[2][0] = x.z, out->m[2][1] = y.z, out->m[2][2] = z.z;
    // The axes fill the columns, so this row moves the eye to the origin.
    out->m[3][0] = -Dot(x, *eye), out->m[3][1] = -Dot(y, *eye), out->m[3][2] = -Dot(z, *eye);
    out->m[3][3] = 1.0f;
    return out;
}
