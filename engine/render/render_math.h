// SPDX-License-Identifier: MIT
// Matrix helpers the renderer and the mesh code need beyond platform/math.h: normal matrices,
// projection and the camera view, frustum tests. Header only, private to engine/render.
//
// The world is X right, Y up, Z forward. The view matrix mirrors Z so a camera looking along +Z with
// Y up sees +X on its right in GL's clip space; the mirror flips triangle winding, which is why the
// renderer treats clockwise-on-screen triangles as front faces.
#pragma once

#include <cmath>

#include "platform/math.h"

namespace rh::rmath {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Upper-left 3x3, column-major like Mat4.
struct Mat3 {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec3 operator*(Vec3 v) const {
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
            m[2] * v.x + m[5] * v.y + m[8] * v.z};
  }
};

inline Vec4 mul(const Mat4& a, Vec4 v) {
  const float* m = a.m;
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

inline Vec3 transformDir(const Mat4& a, Vec3 v) {
  const float* m = a.m;
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Inverse transpose of the upper 3x3: keeps normals perpendicular under non-uniform scale.
inline Mat3 normalMatrix(const Mat4& a) {
  const float* m = a.m;
  // Columns of the 3x3: c0 = (m0 m1 m2), c1 = (m4 m5 m6), c2 = (m8 m9 m10).
  Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
  Vec3 r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);  // rows of the adjugate
  float det = dot(c0, r0);
  float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // inverse = adj / det with rows r0 r1 r2; its transpose has them as columns.
  Mat3 o;
  o.m[0] = r0.x * inv;
  o.m[1] = r0.y * inv;
  o.m[2] = r0.z * inv;
  o.m[3] = r1.x * inv;
  o.m[4] = r1.y * inv;
  o.m[5] = r1.z * inv;
  o.m[6] = r2.x * inv;
  o.m[7] = r2.y * inv;
  o.m[8] = r2.z * inv;
  return o;
}

// Largest axis scale of a transform (for bounding spheres).
inline float maxScale(const Mat4& a) {
  const float* m = a.m;
  float sx = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
  float sy = m[4] * m[4] + m[5] * m[5] + m[6] * m[6];
  float sz = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
  return std::sqrt(std::max(sx, std::max(sy, sz)));
}

// GL perspective projection; fovY in degrees (vertical), aspect = width / height.
inline Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
  Mat4 o;
  float f = 1.0f / std::tan(std::clamp(fovYDeg, 1.0f, 179.0f) * kDegToRad * 0.5f);
  for (float& v : o.m) v = 0;
  o.m[0] = f / aspect;
  o.m[5] = f;
  o.m[10] = (farZ + nearZ) / (nearZ - farZ);
  o.m[11] = -1;
  o.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
  return o;
}

// World to GL eye space for a camera at pos with rotation rot (looking along its local +Z).
inline Mat4 viewMatrix(Vec3 pos, Quat rot) {
  Quat inv = rot.normalized().conjugate();
  Mat4 v = Mat4::trs({}, inv, Vec3::one());
  Vec3 t = inv * pos;
  v.m[12] = -t.x;
  v.m[13] = -t.y;
  v.m[14] = -t.z;
  // Mirror Z: GL's eye looks down -Z.
  v.m[2] = -v.m[2];
  v.m[6] = -v.m[6];
  v.m[10] = -v.m[10];
  v.m[14] = -v.m[14];
  return v;
}

// The six planes of a view-projection matrix; a sphere is outside when it lies past any one.
struct Frustum {
  Vec4 planes[6];

  static Frustum fromMatrix(const Mat4& a) {
    const float* m = a.m;
    auto row = [&](int r) { return Vec4{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 p, Vec4 q, float s) {
      return Vec4{p.x + s * q.x, p.y + s * q.y, p.z + s * q.z, p.w + s * q.w};
    };
    Frustum f;
    f.planes[0] = add(r3, r0, 1);
    f.planes[1] = add(r3, r0, -1);
    f.planes[2] = add(r3, r1, 1);
    f.planes[3] = add(r3, r1, -1);
    f.planes[4] = add(r3, r2, 1);
    f.planes[5] = add(r3, r2, -1);
    for (Vec4& p : f.planes) {
      float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
      if (l > 1e-12f) p = {p.x / l, p.y / l, p.z / l, p.w / l};
    }
    return f;
  }

  bool sphereVisible(Vec3 c, float r) const {
    for (const Vec4& p : planes)
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    return true;
  }
};

}  // namespace rh::rmath
