// SPDX-License-Identifier: MIT
// Small value types shared by the engine and the game: vectors, colours, rotations, matrices.
//
// World axes: Y is up, +Z is forward, +X is right (seen from behind a vehicle looking forward).
// Rotations are quaternions; Euler angles are in degrees and applied Z, then X, then Y, so a yaw
// of +90 degrees turns +Z (forward) into +X (right).
#pragma once

#include <algorithm>
#include <cmath>

namespace rh {

// Plain float value types and the free functions that combine them. Most operations return new
// values; only the compound assignments of Vec3 change their operand. Degrees are the unit of
// Euler angles and of the angle between rotations, while axisAngle takes radians, so the two
// factors here sit at each crossing. Composition reads right to left for both quaternions and
// matrices: a * b applies b first. Rotating, conjugating and building matrices take the quaternion
// as given, so callers must keep it at unit length.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  // Exact comparison by component, with no tolerance: results of different arithmetic may differ
  // in the last bit, and a NaN is unequal to itself.
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;

  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // A vector too short to have a direction gives zero instead of dividing by almost nothing, so
  // the result is not always of unit length.
  Vec3 normalized() const { float l = length(); return l > 1e-8f ? *this / l : Vec3{}; }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, as swapping the operands flips the sign: cross(up, forward) is right.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped, so values outside 0..1 extrapolate: from 0 to 10 at t = 1.5 gives 15.
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {}; }
  // The axis may have any length except zero. A quaternion stores the half angle: 90 degrees about
  // Y gives about (0, 0.707, 0, 0.707).
  static Quat axisAngle(Vec3 axis, float radians) {
    Vec3 a = axis.normalized();
    float s = std::sin(radians * 0.5f);
    return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
  }
  // Euler angles in degrees, applied Z, then X, then Y.
  static Quat euler(Vec3 deg) {
    return axisAngle({0, 1, 0}, deg.y * kDegToRad) * axisAngle({1, 0, 0}, deg.x * kDegToRad) *
           axisAngle({0, 0, 1}, deg.z * kDegToRad);
  }
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }

  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Expands q * v * conjugate(q) into two cross products, which holds only for a unit quaternion.
  // For a yaw of 90 and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last term
  // adds (0, 0, -1), leaving (1, 0, 0).
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  // Equals the inverse rotation only at unit length.
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  // Euler angles in degrees (each in 0..360), the inverse of euler().
  Vec3 eulerAngles() const {
    // R = Ry * Rx * Rz; read the angles off the rotation matrix.
    float m12 = 2 * (y * z - w * x);  // -sin(x)
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx), ay, az;
    if (std::fabs(sx) < 0.9999f) {
      // Both arguments carry the same factor cos(x), which is positive here and cancels in atan2.
      ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
      az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
      // Near a pitch of 90 degrees either way, yaw and roll turn about the same axis and cannot be
      // told apart. Roll is set to 0 and yaw takes both: pitch 90, yaw 30, roll 10 reads back as
      // yaw 20.
      ay = std::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
      az = 0;
    }
    // fmod keeps the sign, so negative angles need the extra turn: -30 becomes 330.
    auto wrap = [](float d) { d = std::fmod(d, 360.0f); return d < 0 ? d + 360.0f : d; };
    return {wrap(ax * kRadToDeg), wrap(ay * kRadToDeg), wrap(az * kRadToDeg)};
  }
};

inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Spherical interpolation along the shortest path.
inline Quat slerp(Quat a, Quat b, float t) {
  float d = dot(a, b);
  // q and -q are the same rotation; flipping one when the dot product is negative avoids the long
  // way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // For nearly equal rotations sin(th) approaches 0 and the division below would break down, so a
  // normalised linear blend stands in.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}.normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Angle between two rotations in degrees.
inline float angleBetween(Quat a, Quat b) {
  // The absolute value makes q and -q count as equal, so the result stays within 0..180.
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

// Column-major 4x4 matrix (m[column * 4 + row]), as OpenGL takes it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  static Mat4 trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 o;
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    // Each of the first three columns is a rotated axis times its scale, so a point is scaled,
    // then rotated, then moved by the fourth column.
    o.m[0] = (1 - 2 * (yy + zz)) * s.x; o.m[1] = 2 * (xy + wz) * s.x; o.m[2] = 2 * (xz - wy) * s.x; o.m[3] = 0;
    o.m[4] = 2 * (xy - wz) * s.y; o.m[5] = (1 - 2 * (xx + zz)) * s.y; o.m[6] = 2 * (yz + wx) * s.y; o.m[7] = 0;
    o.m[8] = 2 * (xz + wy) * s.z; o.m[9] = 2 * (yz - wx) * s.z; o.m[10] = (1 - 2 * (xx + yy)) * s.z; o.m[11] = 0;
    o.m[12] = t.x; o.m[13] = t.y; o.m[14] = t.z; o.m[15] = 1;
    return o;
  }
  Mat4 operator*(const Mat4& b) const {
    Mat4 o;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[k * 4 + r] * b.m[c * 4 + k];
        o.m[c * 4 + r] = s;
      }
    return o;
  }
  // Takes the bottom row as 0, 0, 0, 1: there is no divide by w, so a projection matrix does not
  // work here.
  Vec3 transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
};

// The rotation that looks from `from` towards `at`, Y up, with no roll (identity when they meet).
inline Quat lookAt(Vec3 from, Vec3 at) {
  Vec3 d = at - from;
  if (d.length() < 1e-5f) return Quat::identity();
  d = d.normalized();
  // Yaw is measured from +Z towards +X, so a target straight to the right gives 90.
  float yaw = std::atan2(d.x, d.z) * kRadToDeg;
  // Positive pitch tips forward downwards, hence the minus: a target 30 degrees above the horizon
  // gives -30.
  float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg;
  return Quat::euler(pitch, yaw, 0);
}

}  // namespace rh
