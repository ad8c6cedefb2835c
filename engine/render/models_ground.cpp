// SPDX-License-Identifier: MIT
// The model table's primitives and the pieces of road and ground.
#include "engine/render/model_parts.h"

#include <algorithm>

namespace rh::gfx::models::parts {

// ---------------------------------------------------------------- primitives

MeshData primBox() {
  MeshBuilder b;
  b.box({}, Vec3::one());
  return b.take();
}
MeshData primCylinder() {
  MeshBuilder b;
  b.cylinder({0, -0.5f, 0}, 0.5f, 1, 20);
  return b.take();
}
MeshData primCone() {
  MeshBuilder b;
  b.cone({0, -0.5f, 0}, 0.5f, 1, 20, true);
  return b.take();
}
MeshData primSphere() {
  MeshBuilder b;
  b.sphere({}, 0.5f, 20, 12);
  return b.take();
}
MeshData primPlane() {
  MeshBuilder b;
  b.plane({}, {1, 1});
  return b.take();
}
MeshData primQuad() {
  MeshBuilder b;
  b.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1, 1, -1});
  return b.take();
}

// ---------------------------------------------------------------- road pieces

// Flat strip on the ground at height y, UVs in 5 m units.
static void strip(MeshBuilder& b, Color c, float x0, float x1, float z0, float z1, float y) {
  constexpr float kUv = 1.0f / 5.0f;
  b.setColor(c);
  b.quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0},
         {(x0 + 4.0f) * kUv, (z0 + 10.0f) * kUv, (x1 - x0) * kUv, (z1 - z0) * kUv});
}

MeshData road() {
  MeshBuilder b;
  const float hw = 4.0f, hl = 10.0f, top = 0.02f, paint = 0.03f;
  strip(b, kAsphalt, -hw, hw, -hl, hl, top);
  // A low skirt so the edge reads against the grass.
  b.setColor(kAsphalt * 0.8f);
  b.quad({hw, 0, -hl}, {hw, 0, hl}, {hw, top, hl}, {hw, top, -hl}, {1, 0, 0}, {0, 0, 4, 0.01f});
  b.quad({-hw, 0, hl}, {-hw, 0, -hl}, {-hw, top, -hl}, {-hw, top, hl}, {-1, 0, 0}, {0, 0, 4, 0.01f});
  // Solid edge lines and a dashed centre line: 2.5 m dash, 2.5 m gap, so 20 m segments tile.
  strip(b, kLine, -hw + 0.25f, -hw + 0.40f, -hl, hl, paint);
  strip(b, kLine, hw - 0.40f, hw - 0.25f, -hl, hl, paint);
  for (int i = 0; i < 4; ++i) {
    float z0 = -hl + 1.25f + 5.0f * static_cast<float>(i);
    strip(b, kLine, -0.08f, 0.08f, z0, z0 + 2.5f, paint);
  }
  return b.take();
}

MeshData ground() {
  MeshBuilder b;
  b.setColor(kGrass);
  b.plane({}, {100, 100}, {20, 20}, 20, 20);
  MeshData m = b.take();
  // Patchy greens: a cheap lattice hash, so the same ground always looks the same.
  for (Vertex& v : m.vertices) {
    int ix = static_cast<int>(std::lround(v.position.x / 5.0f)),
        iz = static_cast<int>(std::lround(v.position.z / 5.0f));
    uint32_t h = static_cast<uint32_t>(ix * 73856093) ^ static_cast<uint32_t>(iz * 19349663);
    h = (h ^ (h >> 13)) * 1274126177u;
    float n = static_cast<float>(h & 0xFFFF) / 65535.0f - 0.5f;
    v.color = {kGrass.r * (1 + 0.10f * n) + 0.03f * n, kGrass.g * (1 + 0.07f * n),
               kGrass.b * (1 - 0.10f * n)};
  }
  return m;
}

// Offroad ground on a unit footprint (scaled to size by its object): a smooth mound or a ridge
// across Z, zero height at the rim so it meets the flat ground, with patchy grass and bare earth
// towards the top. Smooth normals from the height's gradient; the physics reads the same triangles.
MeshData terrainBump(bool ridge, int step) {
  const int fine = 24, n = fine / std::clamp(step, 1, fine);
  auto bump = [](float t) { return 0.5f + 0.5f * std::cos(2 * kPi * t); };
  auto dbump = [](float t) { return -kPi * std::sin(2 * kPi * t); };
  // The ridge is flat across X but for its last fifth at each end, which slopes down to the rim.
  auto taper = [](float x) {
    float a = std::clamp((0.5f - std::fabs(x)) / 0.2f, 0.0f, 1.0f);
    return a * a * (3 - 2 * a);
  };
  auto height = [&](float x, float z) { return ridge ? bump(z) * taper(x) : bump(x) * bump(z); };
  MeshBuilder b;
  constexpr Color kEarth{0.58f, 0.47f, 0.32f};
  for (int i = 0; i <= n; ++i)
    for (int k = 0; k <= n; ++k) {
      float x = -0.5f + static_cast<float>(i) / n, z = -0.5f + static_cast<float>(k) / n;
      float h = height(x, z);
      const float e = 1e-3f;
      float gx = (height(x + e, z) - height(x - e, z)) / (2 * e);
      float gz = ridge ? dbump(z) * taper(x) : (height(x, z + e) - height(x, z - e)) / (2 * e);
      // Hashed by the full lattice's corner, so a coarser version's corners keep their colours.
      const int fi = i * fine / n, fk = k * fine / n;
      uint32_t hash = static_cast<uint32_t>(fi * 73856093) ^ static_cast<uint32_t>(fk * 19349663);
      hash = (hash ^ (hash >> 13)) * 1274126177u;
      float noise = static_cast<float>(hash & 0xFFFF) / 65535.0f - 0.5f;
      float earth = std::clamp(h * 0.7f + 0.35f * noise, 0.0f, 0.8f);
      Color c{kGrass.r + (kEarth.r - kGrass.r) * earth, kGrass.g + (kEarth.g - kGrass.g) * earth,
              kGrass.b + (kEarth.b - kGrass.b) * earth};
      b.setColor(c * (1 + 0.08f * noise));
      b.vertex({x, h, z}, Vec3{-gx, 1, -gz}.normalized(), {x + 0.5f, z + 0.5f});
    }
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) {
      uint32_t a = static_cast<uint32_t>(i * (n + 1) + k), c = a + static_cast<uint32_t>(n + 1);
      b.triangle(a, a + 1, c + 1);
      b.triangle(a, c + 1, c);
    }
  return b.take();
}


MeshData kerb() {
  MeshBuilder b;
  for (int i = 0; i < 10; ++i) {
    Color c = i % 2 == 0 ? kKerbRed : kWhite;
    float z = -4.5f + static_cast<float>(i);
    // Bottoms on the ground or on the block below; ends against the next block except at the two ends.
    unsigned faces = kTop | kRight | kLeft | (i == 9 ? kFront : 0u) | (i == 0 ? kBack : 0u);
    openBox(b, c, {0, 0.06f, z}, {0.3f, 0.12f, 1.0f}, faces);
    openBox(b, c, {0, 0.135f, z}, {0.22f, 0.03f, 1.0f}, faces);  // a bevelled top
  }
  return b.take();
}

MeshData parkingBay(float w, float l) {
  MeshBuilder b;
  const float y = 0.035f, t = 0.15f;
  float hw = w * 0.5f, hl = l * 0.5f;
  strip(b, kWhite, -hw, -hw + t, -hl, hl, y);
  strip(b, kWhite, hw - t, hw, -hl, hl, y);
  strip(b, kWhite, -hw + t, hw - t, hl - t, hl, y);  // the closed end at +Z
  // Short corner ticks at the open end, so the entry reads from a low camera.
  strip(b, kWhite, -hw + t, -hw + 0.6f, -hl, -hl + t, y);
  strip(b, kWhite, hw - 0.6f, hw - t, -hl, -hl + t, y);
  return b.take();
}

MeshData arrow() {
  MeshBuilder b;
  // A "^" chevron pointing +Z: two arms meeting at the tip; UV u across, v along +Z.
  const float zTip = 1.0f, zOuter = -0.3f, thick = 0.7f, y = 0.04f;
  auto uv = [&](float x, float z) { return Vec2{(x + 1) * 0.5f, (z + 1.0f) * 0.5f}; };
  std::vector<Vec3> right = {{0, y, zTip}, {1, y, zOuter}, {1, y, zOuter - thick}, {0, y, zTip - thick}};
  std::vector<Vec3> left = {{0, y, zTip}, {0, y, zTip - thick}, {-1, y, zOuter - thick}, {-1, y, zOuter}};
  for (auto* arm : {&right, &left}) {
    std::vector<Vec2> uvs;
    for (Vec3 p : *arm) uvs.push_back(uv(p.x, p.z));
    b.face(*arm, {0, 1, 0}, uvs);
  }
  return b.take();
}

// One flat arrow pointing +Z in the XZ plane, `half` thick either side of it.
static void arrowSlab(MeshBuilder& b, float headHalf, float shaftHalf, float half) {
  const float headBase = 0.1f, tip = 1.3f, tail = -1.3f;
  b.box({0, 0, (tail + headBase) * 0.5f}, {shaftHalf * 2, half * 2, headBase - tail});
  Vec3 l{-headHalf, 0, headBase}, r{headHalf, 0, headBase}, t{0, 0, tip};
  Vec3 up{0, half, 0};
  b.face({l + up, r + up, t + up}, {0, 1, 0});
  b.face({l - up, r - up, t - up}, {0, -1, 0});
  b.face({l - up, r - up, r + up, l + up}, {0, 0, -1});
  Vec3 side = Vec3{tip - headBase, 0, headHalf}.normalized();
  b.face({r - up, t - up, t + up, r + up}, side);
  b.face({t - up, l - up, l + up, t + up}, Vec3{-side.x, 0, side.z});
}

MeshData guideArrow() {
  MeshBuilder b;
  // A flat arrow with an upright fin of the same outline along it, so that it reads as an arrow
  // from above, from the side and from a camera nearly level with it.
  arrowSlab(b, 0.9f, 0.35f, 0.12f);
  b.pushTransform(Mat4::trs({}, Quat::axisAngle({0, 0, 1}, kPi * 0.5f), Vec3::one()));
  arrowSlab(b, 0.7f, 0.26f, 0.1f);
  b.popTransform();
  return b.take();
}

MeshData ramp() {
  MeshBuilder b;
  b.setColor(kNearWhite);
  b.extrudeX({{-3, 0}, {3, 0}, {3, 1.5f}}, 2, 2);
  // Yellow chevrons painted up the slope, and dark edge bands on the sides.
  const float slope = 1.5f / 6.0f, lift = 0.015f;
  Vec3 n = Vec3{0, 1, -slope}.normalized();
  for (int i = 0; i < 3; ++i) {
    float z0 = -2.2f + 1.8f * static_cast<float>(i);
    auto at = [&](float x, float z) { return Vec3{x, (z + 3) * slope, z} + n * lift; };
    panel(b, kYellow, {at(0, z0 + 0.9f), at(1.5f, z0), at(1.5f, z0 - 0.4f), at(0, z0 + 0.5f)}, n);
    panel(b, kYellow, {at(0, z0 + 0.9f), at(0, z0 + 0.5f), at(-1.5f, z0 - 0.4f), at(-1.5f, z0)}, n);
  }
  for (int s = -1; s <= 1; s += 2) {
    float x = s * 2.005f;
    panel(b, kDark, {{x, 0, -3}, {x, 0, 3}, {x, 1.5f, 3}, {x, 0.25f, -2}}, {static_cast<float>(s), 0, 0});
  }
  return b.take();
}

}  // namespace rh::gfx::models::parts
