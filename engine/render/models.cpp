// SPDX-License-Identifier: MIT
// The game's models, built in code. Each builder below makes one name of the table in models.h.
#include "engine/render/models.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rh::gfx::models {

namespace {

// ---------------------------------------------------------------- palette

constexpr Color kWhite{1, 1, 1};
constexpr Color kAsphalt{0.33f, 0.34f, 0.37f};
constexpr Color kLine{0.96f, 0.96f, 0.93f};
constexpr Color kYellow{1.0f, 0.80f, 0.12f};
constexpr Color kGrass{0.44f, 0.68f, 0.29f};
constexpr Color kKerbRed{0.88f, 0.20f, 0.16f};
constexpr Color kGlass{0.20f, 0.28f, 0.38f};
constexpr Color kGlassLight{0.42f, 0.58f, 0.72f};
constexpr Color kTyre{0.13f, 0.13f, 0.14f};
constexpr Color kRim{0.80f, 0.81f, 0.83f};
constexpr Color kSteel{0.62f, 0.64f, 0.67f};
constexpr Color kDark{0.20f, 0.21f, 0.23f};
constexpr Color kBlack{0.08f, 0.08f, 0.09f};
constexpr Color kHeadlight{1.0f, 0.97f, 0.82f};
constexpr Color kTaillight{0.90f, 0.10f, 0.10f};
constexpr Color kOrange{1.0f, 0.48f, 0.08f};
constexpr Color kConcrete{0.86f, 0.85f, 0.82f};
constexpr Color kConcreteDark{0.70f, 0.69f, 0.66f};
constexpr Color kTrunk{0.48f, 0.32f, 0.20f};
constexpr Color kLeaf{0.33f, 0.66f, 0.26f};
constexpr Color kLeafDark{0.22f, 0.52f, 0.24f};
constexpr Color kRoofRed{0.78f, 0.30f, 0.22f};
constexpr Color kGold{1.0f, 0.78f, 0.16f};
constexpr Color kGoldDark{0.86f, 0.58f, 0.08f};
constexpr Color kStarYellow{1.0f, 0.86f, 0.18f};
constexpr Color kCream{1.0f, 0.96f, 0.86f};
constexpr Color kNearWhite{0.92f, 0.92f, 0.92f};

// ---------------------------------------------------------------- helpers

// A shade of a colour (alpha kept).
constexpr Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Quat fromTo(Vec3 a, Vec3 b) {
  a = a.normalized();
  b = b.normalized();
  float d = dot(a, b);
  if (d > 0.99999f) return {};
  if (d < -0.99999f)
    return Quat::axisAngle(std::fabs(a.x) < 0.9f ? cross(a, {1, 0, 0}) : cross(a, {0, 1, 0}), kPi);
  return Quat::axisAngle(cross(a, b), std::acos(d));
}

const Quat kAlongX = Quat::axisAngle({0, 0, 1}, -kPi / 2);  // turns +Y into +X
const Quat kAlongZ = Quat::axisAngle({1, 0, 0}, kPi / 2);   // turns +Y into +Z

void box(MeshBuilder& b, Color c, Vec3 center, Vec3 size) {
  b.setColor(c);
  b.box(center, size);
}

// Box from its min corner to its max corner.
void boxMinMax(MeshBuilder& b, Color c, Vec3 mn, Vec3 mx) { box(b, c, (mn + mx) * 0.5f, mx - mn); }

// Cylinder between two points.
void rod(MeshBuilder& b, Color c, Vec3 p0, Vec3 p1, float r, int segments = 8, bool smooth = true) {
  Vec3 d = p1 - p0;
  b.setColor(c);
  b.pushTransform(Mat4::trs(p0, fromTo({0, 1, 0}, d), Vec3::one()));
  b.cylinder({}, r, d.length(), segments, smooth);
  b.popTransform();
}

// Box stretched between two points (limbs, struts), w x t across.
void limb(MeshBuilder& b, Color c, Vec3 p0, Vec3 p1, float w, float t) {
  Vec3 d = p1 - p0;
  b.setColor(c);
  b.pushTransform(Mat4::trs((p0 + p1) * 0.5f, fromTo({0, 1, 0}, d), Vec3::one()));
  b.box({}, {w, d.length(), t});
  b.popTransform();
}

// Box spanning x from a to b in either order (mirrored parts), y and z from min to max.
void boxSpanX(MeshBuilder& b, Color c, float xa, float xb, float y0, float y1, float z0, float z1) {
  boxMinMax(b, c, {std::min(xa, xb), y0, z0}, {std::max(xa, xb), y1, z1});
}

// Flat panel just proud of a face (windows, lights, markings).
void panel(MeshBuilder& b, Color c, const std::vector<Vec3>& pts, Vec3 outward) {
  b.setColor(c);
  b.face(pts, outward);
}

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
void strip(MeshBuilder& b, Color c, float x0, float x1, float z0, float z1, float y) {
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
MeshData terrainBump(bool ridge) {
  const int n = 24;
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
      uint32_t hash = static_cast<uint32_t>(i * 73856093) ^ static_cast<uint32_t>(k * 19349663);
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

// A box with only the faces that can be seen: a face lying on the ground, against a neighbour or
// inside another part only costs vertex work (kerbs line whole tracks, wheels come by the dozen).
enum BoxFace : unsigned { kTop = 1, kBottom = 2, kRight = 4, kLeft = 8, kFront = 16, kBack = 32, kAllFaces = 63 };
void openBox(MeshBuilder& b, Color c, Vec3 c0, Vec3 s, unsigned faces) {
  b.setColor(c);
  Vec3 h = s * 0.5f;
  auto P = [&](float x, float y, float z) { return Vec3{c0.x + x * h.x, c0.y + y * h.y, c0.z + z * h.z}; };
  // The same corners and order as MeshBuilder::box.
  if (faces & kTop) b.quad(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), {0, 1, 0});
  if (faces & kBottom) b.quad(P(-1, -1, 1), P(1, -1, 1), P(1, -1, -1), P(-1, -1, -1), {0, -1, 0});
  if (faces & kRight) b.quad(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), {1, 0, 0});
  if (faces & kLeft) b.quad(P(-1, -1, 1), P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), {-1, 0, 0});
  if (faces & kFront) b.quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), {0, 0, 1});
  if (faces & kBack) b.quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), {0, 0, -1});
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
void arrowSlab(MeshBuilder& b, float headHalf, float shaftHalf, float half) {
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

// ---------------------------------------------------------------- props

MeshData trafficCone() {
  MeshBuilder b;
  box(b, kDark, {0, 0.02f, 0}, {0.4f, 0.04f, 0.4f});
  b.setColor(kOrange);
  b.frustum({0, 0.04f, 0}, 0.16f, 0.10f, 0.16f, 12, true, false);
  b.setColor(kWhite);
  b.frustum({0, 0.20f, 0}, 0.10f, 0.075f, 0.10f, 12, true, false);
  b.setColor(kOrange);
  b.frustum({0, 0.30f, 0}, 0.075f, 0.025f, 0.18f, 12, true, false);
  b.frustum({0, 0.48f, 0}, 0.025f, 0.0f, 0.02f, 12, true, false);
  return b.take();
}

MeshData barrier() {
  MeshBuilder b;
  for (int s = -1; s <= 1; s += 2) {
    float x = 1.5f * static_cast<float>(s);
    box(b, kDark, {x, 0.03f, 0}, {0.3f, 0.06f, 0.3f});
    rod(b, kSteel, {x, 0.06f, 0}, {x, 1.0f, 0}, 0.05f, 8);
    box(b, kDark, {x, 1.0f, 0}, {0.14f, 0.1f, 0.14f});
  }
  // The striped pole: 0.5 m red and white lengths.
  for (int i = 0; i < 6; ++i) {
    float x0 = -1.5f + 0.5f * static_cast<float>(i);
    rod(b, i % 2 == 0 ? kKerbRed : kWhite, {x0, 0.9f, 0}, {x0 + 0.5f, 0.9f, 0}, 0.06f, 10);
  }
  return b.take();
}

MeshData wall() {
  MeshBuilder b;
  box(b, kNearWhite, {0, 0.55f, 0}, {0.3f, 1.1f, 4.0f});
  box(b, kConcreteDark, {0, 1.15f, 0}, {0.36f, 0.1f, 4.04f});
  // Panel joints every metre.
  for (int i = 1; i < 4; ++i) {
    float z = -2.0f + static_cast<float>(i);
    box(b, kConcreteDark, {0, 0.55f, z}, {0.31f, 1.1f, 0.03f});
  }
  return b.take();
}

MeshData tree() {
  MeshBuilder b;
  b.setColor(kTrunk);
  b.frustum({0, 0, 0}, 0.2f, 0.14f, 2.0f, 7, false);
  b.setColor(kLeaf);
  b.sphere({0, 2.9f, 0}, 1.45f, 8, 6, false);
  b.setColor(kLeafDark);
  b.sphere({0.55f, 3.3f, -0.35f}, 0.95f, 7, 5, false);
  b.setColor(kLeaf * 1.08f);
  b.sphere({-0.5f, 3.55f, 0.35f}, 0.85f, 7, 5, false);
  return b.take();
}

MeshData treePine() {
  MeshBuilder b;
  b.setColor(kTrunk);
  b.frustum({0, 0, 0}, 0.16f, 0.12f, 1.2f, 6, false);
  const float ys[3] = {0.9f, 2.1f, 3.2f}, rs[3] = {1.2f, 0.95f, 0.7f}, hs[3] = {1.8f, 1.6f, 2.3f};
  for (int i = 0; i < 3; ++i) {
    b.setColor(i % 2 ? kLeaf : kLeafDark);
    b.cone({0, ys[i], 0}, rs[i], hs[i], 8, false);
  }
  return b.take();
}

MeshData lampPost() {
  MeshBuilder b;
  box(b, kDark, {0, 0.15f, 0}, {0.4f, 0.3f, 0.4f});
  b.setColor(kSteel);
  b.frustum({0, 0.3f, 0}, 0.1f, 0.07f, 5.8f, 8, true);
  limb(b, kSteel, {0, 5.9f, 0}, {0, 6.05f, 1.2f}, 0.08f, 0.08f);
  box(b, kDark, {0, 6.05f, 1.3f}, {0.3f, 0.12f, 0.6f});
  panel(b, kHeadlight,
        {{-0.12f, 5.985f, 1.05f}, {0.12f, 5.985f, 1.05f}, {0.12f, 5.985f, 1.55f}, {-0.12f, 5.985f, 1.55f}},
        {0, -1, 0});
  return b.take();
}

MeshData pump() {
  MeshBuilder b;
  box(b, kConcreteDark, {0, 0.05f, 0}, {0.9f, 0.1f, 0.5f});
  box(b, kWhite, {0, 0.85f, 0}, {0.78f, 1.5f, 0.42f});
  box(b, kWhite, {0, 1.75f, 0}, {0.9f, 0.3f, 0.5f});
  box(b, kDark, {0, 0.35f, 0}, {0.8f, 0.12f, 0.44f});  // kick plate
  for (int s = -1; s <= 1; s += 2) {
    float z = 0.212f * static_cast<float>(s);
    Vec3 out{0, 0, static_cast<float>(s)};
    panel(b, kGlass, {{-0.28f, 1.2f, z}, {0.28f, 1.2f, z}, {0.28f, 1.5f, z}, {-0.28f, 1.5f, z}}, out);
    panel(b, kGlassLight,
          {{-0.2f, 1.34f, z * 1.01f},
           {0.2f, 1.34f, z * 1.01f},
           {0.2f, 1.44f, z * 1.01f},
           {-0.2f, 1.44f, z * 1.01f}},
          out);
  }
  // Nozzle holster on the side and the hose hanging in a loop.
  box(b, kDark, {0.43f, 1.05f, 0}, {0.08f, 0.25f, 0.14f});
  Vec3 hose[5] = {{0.43f, 0.95f, 0.0f},
                  {0.5f, 0.6f, 0.05f},
                  {0.52f, 0.35f, 0.1f},
                  {0.48f, 0.6f, 0.15f},
                  {0.4f, 1.4f, 0.12f}};
  for (int i = 0; i < 4; ++i) rod(b, kBlack, hose[i], hose[i + 1], 0.025f, 6);
  return b.take();
}

MeshData pipe() {
  MeshBuilder b;
  rod(b, kWhite, {0, 0.8f, -3}, {0, 0.8f, 3}, 0.2f, 14);
  for (float z : {-2.95f, 2.95f})
    rod(b, kSteel, {0, 0.8f, z - 0.05f}, {0, 0.8f, z + 0.05f}, 0.26f, 14);  // flanges
  for (float z : {-2.0f, 2.0f}) {
    box(b, kDark, {0, 0.3f, z}, {0.12f, 0.6f, 0.12f});
    box(b, kDark, {0, 0.57f, z}, {0.6f, 0.06f, 0.16f});
    box(b, kConcreteDark, {0, 0.04f, z}, {0.4f, 0.08f, 0.4f});
  }
  return b.take();
}

// Yellow/black blocks along a line (hazard edge).
void hazard(MeshBuilder& b, Vec3 from, Vec3 to, float w, float h, float block) {
  Vec3 d = to - from;
  float len = d.length();
  int n = std::max(1, static_cast<int>(std::round(len / block)));
  Vec3 step = d / static_cast<float>(n);
  bool alongX = std::fabs(d.x) > std::fabs(d.z);
  for (int i = 0; i < n; ++i) {
    Vec3 c = from + step * (static_cast<float>(i) + 0.5f);
    Vec3 size = alongX ? Vec3{len / n, h, w} : Vec3{w, h, len / n};
    box(b, i % 2 ? kBlack : kYellow, c, size);
  }
}

MeshData lift() {
  MeshBuilder b;
  box(b, kNearWhite, {0, 0.14f, 0}, {3.3f, 0.28f, 6.7f});
  hazard(b, {-1.65f, 0.15f, -3.5f}, {1.65f, 0.15f, -3.5f}, 0.3f, 0.3f, 0.4f);
  hazard(b, {-1.65f, 0.15f, 3.5f}, {1.65f, 0.15f, 3.5f}, 0.3f, 0.3f, 0.4f);
  hazard(b, {-1.65f, 0.15f, -3.35f}, {-1.65f, 0.15f, 3.35f}, 0.3f, 0.3f, 0.4f);
  hazard(b, {1.65f, 0.15f, -3.35f}, {1.65f, 0.15f, 3.35f}, 0.3f, 0.3f, 0.4f);
  // Wheel tracks.
  for (float x : {-0.8f, 0.8f}) box(b, kSteel, {x, 0.29f, 0}, {0.5f, 0.02f, 6.2f});
  return b.take();
}

MeshData liftFrame() {
  MeshBuilder b;
  for (float x : {-2.05f, 2.05f})
    for (float z : {-3.65f, 3.65f}) {
      box(b, kYellow, {x, 2.0f, z}, {0.3f, 4.0f, 0.3f});
      box(b, kDark, {x, 0.05f, z}, {0.5f, 0.1f, 0.5f});
      box(b, kDark, {x, 4.1f, z}, {0.36f, 0.2f, 0.36f});
    }
  for (float z : {-3.65f, 3.65f}) box(b, kYellow, {0, 4.05f, z}, {4.4f, 0.2f, 0.2f});
  return b.take();
}

MeshData coin() {
  MeshBuilder b;
  b.pushTransform(
      Mat4::trs({0, 0, 0.05f}, Quat::axisAngle({1, 0, 0}, -kPi / 2), Vec3::one()));  // axis +Y -> -Z
  b.setColor(kGoldDark);
  b.cylinder({}, 0.5f, 0.1f, 20, true);
  b.setColor(kGold);
  b.cylinder({0, -0.01f, 0}, 0.38f, 0.12f, 20, true);
  b.popTransform();
  return b.take();
}

MeshData star() {
  MeshBuilder b;
  const int n = 5;
  const float ro = 0.5f, ri = 0.21f, t = 0.08f, bulge = 0.15f;
  std::vector<Vec2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    float a = kPi * static_cast<float>(i) / n;  // first point straight up
    float r = i % 2 == 0 ? ro : ri;
    pts.push_back({std::sin(a) * r, std::cos(a) * r});
  }
  // Faceted faces: each side rises to a raised centre, which catches the light point by point.
  b.setColor(kStarYellow);
  for (int side = -1; side <= 1; side += 2) {
    float z = t * static_cast<float>(side);
    Vec3 tip{0, 0, (t + bulge) * static_cast<float>(side)};
    for (size_t i = 0; i < pts.size(); ++i) {
      Vec2 a = pts[i], c = pts[(i + 1) % pts.size()];
      b.face({tip, {a.x, a.y, z}, {c.x, c.y, z}}, {0, 0, static_cast<float>(side)});
    }
  }
  b.setColor(kGoldDark);
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 a = pts[i], c = pts[(i + 1) % pts.size()];
    Vec2 mid = (a + c) * 0.5f;
    b.face({{a.x, a.y, -t}, {c.x, c.y, -t}, {c.x, c.y, t}, {a.x, a.y, t}}, {mid.x, mid.y, 0});
  }
  return b.take();
}

// ---------------------------------------------------------------- buildings

// Dark window bands on all four sides of a block, one per floor.
void windowBands(MeshBuilder& b, Vec3 size, float firstFloor, float floorH, float bandH, float inset) {
  float hx = size.x * 0.5f + 0.02f, hz = size.z * 0.5f + 0.02f;
  for (float y = firstFloor; y + bandH < size.y - 0.6f; y += floorH) {
    float y0 = y, y1 = y + bandH, ym = y + bandH * 0.55f;
    for (int s = -1; s <= 1; s += 2) {
      float fs = static_cast<float>(s);
      // Lower part darker, upper part catches the sky.
      panel(b, kGlass,
            {{-hx + inset, y0, hz * fs},
             {hx - inset, y0, hz * fs},
             {hx - inset, ym, hz * fs},
             {-hx + inset, ym, hz * fs}},
            {0, 0, fs});
      panel(b, kGlassLight,
            {{-hx + inset, ym, hz * fs},
             {hx - inset, ym, hz * fs},
             {hx - inset, y1, hz * fs},
             {-hx + inset, y1, hz * fs}},
            {0, 0, fs});
      panel(b, kGlass,
            {{hx * fs, y0, -hz + inset},
             {hx * fs, y0, hz - inset},
             {hx * fs, ym, hz - inset},
             {hx * fs, ym, -hz + inset}},
            {fs, 0, 0});
      panel(b, kGlassLight,
            {{hx * fs, ym, -hz + inset},
             {hx * fs, ym, hz - inset},
             {hx * fs, y1, hz - inset},
             {hx * fs, y1, -hz + inset}},
            {fs, 0, 0});
    }
    // Mullions: thin wall-coloured strips across the bands.
    for (float x = -hx + inset + 1.5f; x < hx - inset - 0.5f; x += 1.5f)
      for (int s = -1; s <= 1; s += 2)
        box(b, kWhite, {x, (y0 + y1) * 0.5f, (hz + 0.01f) * s}, {0.12f, bandH, 0.04f});
    for (float z = -hz + inset + 1.5f; z < hz - inset - 0.5f; z += 1.5f)
      for (int s = -1; s <= 1; s += 2)
        box(b, kWhite, {(hx + 0.01f) * s, (y0 + y1) * 0.5f, z}, {0.04f, bandH, 0.12f});
  }
}

MeshData buildingOffice() {
  MeshBuilder b;
  Vec3 s{12, 14.4f, 10};
  box(b, kWhite, {0, s.y * 0.5f, 0}, s);
  windowBands(b, s, 1.2f, 3.2f, 1.6f, 0.6f);
  box(b, kConcreteDark, {0, 14.5f, 0}, {12.3f, 0.2f, 10.3f});  // parapet cap
  box(b, kSteel, {2.0f, 14.9f, 1.0f}, {3.0f, 0.8f, 2.5f});     // rooftop plant
  box(b, kDark, {-3.0f, 14.8f, -2.0f}, {1.2f, 0.6f, 1.2f});
  // Entrance at the front.
  panel(b, kGlass, {{-1.2f, 0, 5.03f}, {1.2f, 0, 5.03f}, {1.2f, 2.6f, 5.03f}, {-1.2f, 2.6f, 5.03f}},
        {0, 0, 1});
  box(b, kConcreteDark, {0, 2.8f, 5.4f}, {3.4f, 0.15f, 0.8f});
  return b.take();
}

MeshData buildingTower() {
  MeshBuilder b;
  Vec3 s{10, 30, 10};
  box(b, kWhite, {0, s.y * 0.5f, 0}, s);
  windowBands(b, s, 1.0f, 2.4f, 1.9f, 0.4f);
  box(b, kConcreteDark, {0, 30.1f, 0}, {10.3f, 0.2f, 10.3f});
  box(b, kSteel, {0, 30.6f, 0}, {4.0f, 0.8f, 4.0f});
  return b.take();
}

MeshData buildingHouse() {
  MeshBuilder b;
  box(b, kWhite, {0, 2.1f, 0}, {7.0f, 4.2f, 6.0f});
  // Gable roof along X with overhangs.
  b.setColor(kRoofRed);
  b.pushTransform(Mat4::trs({}, Quat::axisAngle({0, 1, 0}, kPi / 2), Vec3::one()));
  b.extrudeX({{-3.9f, 4.1f}, {3.9f, 4.1f}, {0, 6.6f}}, 3.4f, 3.4f);
  b.popTransform();
  box(b, kRoofRed * 0.8f, {2.0f, 6.3f, 1.2f}, {0.6f, 1.6f, 0.6f});  // chimney
  // Door and windows on the front, windows on the sides.
  panel(b, kTrunk, {{-0.5f, 0, 3.02f}, {0.5f, 0, 3.02f}, {0.5f, 2.1f, 3.02f}, {-0.5f, 2.1f, 3.02f}},
        {0, 0, 1});
  for (float x : {-2.3f, 2.3f}) {
    panel(
        b, kGlass,
        {{x - 0.7f, 1.2f, 3.02f}, {x + 0.7f, 1.2f, 3.02f}, {x + 0.7f, 2.5f, 3.02f}, {x - 0.7f, 2.5f, 3.02f}},
        {0, 0, 1});
    panel(b, kGlass,
          {{x - 0.7f, 1.2f, -3.02f},
           {x + 0.7f, 1.2f, -3.02f},
           {x + 0.7f, 2.5f, -3.02f},
           {x - 0.7f, 2.5f, -3.02f}},
          {0, 0, -1});
  }
  for (int s = -1; s <= 1; s += 2) {
    float x = 3.52f * static_cast<float>(s);
    panel(b, kGlass, {{x, 1.2f, -0.8f}, {x, 1.2f, 0.8f}, {x, 2.5f, 0.8f}, {x, 2.5f, -0.8f}},
          {static_cast<float>(s), 0, 0});
  }
  box(b, kConcreteDark, {0, 0.1f, 3.4f}, {1.8f, 0.2f, 0.8f});  // step
  return b.take();
}

MeshData buildingShop() {
  MeshBuilder b;
  box(b, kWhite, {0, 2.2f, 0}, {10, 4.4f, 8});
  box(b, kConcreteDark, {0, 4.5f, 0}, {10.2f, 0.2f, 8.2f});
  // Glass shop front with a door, a sign band above it.
  panel(b, kGlassLight,
        {{-4.4f, 0.3f, 4.02f}, {4.4f, 0.3f, 4.02f}, {4.4f, 2.7f, 4.02f}, {-4.4f, 2.7f, 4.02f}}, {0, 0, 1});
  panel(b, kGlass, {{-0.7f, 0, 4.04f}, {0.7f, 0, 4.04f}, {0.7f, 2.4f, 4.04f}, {-0.7f, 2.4f, 4.04f}},
        {0, 0, 1});
  box(b, kDark, {0, 3.8f, 4.05f}, {6.0f, 0.7f, 0.1f});
  // Striped awning sloping out over the window.
  for (int i = 0; i < 10; ++i) {
    float x0 = -4.5f + 0.9f * static_cast<float>(i);
    b.setColor(i % 2 ? kCream : kKerbRed);
    b.face({{x0, 3.2f, 4.0f}, {x0 + 0.9f, 3.2f, 4.0f}, {x0 + 0.9f, 2.75f, 5.2f}, {x0, 2.75f, 5.2f}},
           {0, 1, 0.4f});
    b.face({{x0, 3.2f, 4.0f}, {x0 + 0.9f, 3.2f, 4.0f}, {x0 + 0.9f, 2.75f, 5.2f}, {x0, 2.75f, 5.2f}},
           {0, -1, -0.4f});
  }
  return b.take();
}

MeshData buildingWarehouse() {
  MeshBuilder b;
  box(b, kWhite, {0, 3.5f, 0}, {20, 7.0f, 16});
  // Shallow pitched roof along Z.
  b.setColor(kSteel);
  b.pushTransform(Mat4::trs({}, Quat::axisAngle({0, 1, 0}, kPi / 2), Vec3::one()));
  b.extrudeX({{-10.3f, 6.95f}, {10.3f, 6.95f}, {0, 8.6f}}, 8.3f, 8.3f);
  b.popTransform();
  // Ribs on the long walls.
  for (float z = -7.0f; z <= 7.01f; z += 2.0f)
    for (int s = -1; s <= 1; s += 2) box(b, kNearWhite * 0.9f, {10.02f * s, 3.5f, z}, {0.08f, 7.0f, 0.25f});
  // Roller door and a strip of high windows at the front.
  panel(b, kSteel * 0.9f, {{-3.0f, 0, 8.02f}, {3.0f, 0, 8.02f}, {3.0f, 4.5f, 8.02f}, {-3.0f, 4.5f, 8.02f}},
        {0, 0, 1});
  for (float y = 0.5f; y < 4.5f; y += 0.5f) box(b, kDark, {0, y, 8.04f}, {6.0f, 0.04f, 0.03f});
  box(b, kYellow, {0, 4.65f, 8.05f}, {6.4f, 0.3f, 0.1f});
  panel(b, kGlassLight,
        {{-9.0f, 5.4f, 8.02f}, {-4.0f, 5.4f, 8.02f}, {-4.0f, 6.2f, 8.02f}, {-9.0f, 6.2f, 8.02f}}, {0, 0, 1});
  panel(b, kGlassLight, {{4.0f, 5.4f, 8.02f}, {9.0f, 5.4f, 8.02f}, {9.0f, 6.2f, 8.02f}, {4.0f, 6.2f, 8.02f}},
        {0, 0, 1});
  return b.take();
}

MeshData fuelStation() {
  MeshBuilder b;
  box(b, kConcrete, {0, 0.02f, 0}, {12.0f, 0.04f, 10.0f});  // forecourt
  for (float x : {-4.2f, 4.2f})
    for (float z : {-3.2f, 3.2f}) {
      box(b, kNearWhite, {x, 2.2f, z}, {0.4f, 4.4f, 0.4f});
      box(b, kWhite, {x, 0.5f, z}, {0.42f, 0.8f, 0.42f});  // a tinted foot band
    }
  box(b, kWhite, {0, 4.7f, 0}, {10.4f, 0.6f, 8.4f});        // fascia (tinted)
  box(b, kNearWhite, {0, 5.02f, 0}, {10.2f, 0.04f, 8.2f});  // roof top
  panel(b, kHeadlight, {{-3, 4.395f, -2}, {3, 4.395f, -2}, {3, 4.395f, 2}, {-3, 4.395f, 2}},
        {0, -1, 0});  // lit soffit
  for (float x : {-1.8f, 1.8f}) {
    box(b, kConcreteDark, {x, 0.13f, 0}, {1.2f, 0.2f, 4.4f});  // pump island
    box(b, kYellow, {x, 0.4f, 2.35f}, {0.3f, 0.6f, 0.3f});     // bollards
    box(b, kYellow, {x, 0.4f, -2.35f}, {0.3f, 0.6f, 0.3f});
  }
  return b.take();
}

// ---------------------------------------------------------------- vehicles

struct CarShape {
  std::vector<Vec2> lower;  // (z, y) side profile of the lower body
  float hwLow, hwLowTop;
  Vec2 a, bRoof, c, d;  // cabin: windscreen base, roof front, roof rear, rear window base
  float hwCabin, hwRoof;
  float frontZ, rearZ, lightY;
  std::vector<Vec3> wheels;
  float wheelR;
};

// Glass and pillars on a tapered cabin extruded from the quad a-b-c-d.
void carCabin(MeshBuilder& b, const CarShape& s) {
  b.setColor(kWhite);
  std::vector<Vec2> prof{s.a, s.bRoof, s.c, s.d};
  b.extrudeX(prof, s.hwCabin, s.hwRoof);
  float ymin = std::min(s.a.y, s.d.y), ymax = std::max(s.bRoof.y, s.c.y);
  auto hw = [&](float y) { return s.hwCabin + (s.hwRoof - s.hwCabin) * (y - ymin) / (ymax - ymin); };
  Vec2 mid = (s.a + s.bRoof + s.c + s.d) * 0.25f;
  // A glass pane on the face over edge p-q, inset from its ends and sides.
  auto pane = [&](Vec2 p, Vec2 q) {
    Vec2 e = q - p;
    Vec2 n{e.y, -e.x};
    Vec2 toMid = mid - p;
    if (n.x * toMid.x + n.y * toMid.y > 0) n = n * -1.0f;
    float l = std::sqrt(n.x * n.x + n.y * n.y);
    n = n * (0.012f / l);
    Vec2 p0 = p + e * 0.08f + n, p1 = p + e * 0.92f + n;
    float i0 = hw(p0.y) - 0.08f, i1 = hw(p1.y) - 0.08f;
    panel(b, kGlass, {{-i0, p0.y, p0.x}, {i0, p0.y, p0.x}, {i1, p1.y, p1.x}, {-i1, p1.y, p1.x}},
          {0, n.y, n.x});
  };
  pane(s.a, s.bRoof);
  pane(s.c, s.d);
  // Side windows: the cabin outline shrunk towards its middle, split by a body-coloured pillar.
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    std::vector<Vec3> win;
    for (Vec2 p : prof) {
      Vec2 q = mid + (p - mid) * 0.80f;
      q.y = std::max(q.y, ymin + 0.06f);
      win.push_back({fs * (hw(q.y) + 0.012f), q.y, q.x});
    }
    panel(b, kGlass, win, {fs, 0, 0});
    float pz = s.bRoof.x + (s.c.x - s.bRoof.x) * 0.42f;
    float y0 = ymin + 0.02f, y1 = ymax - 0.03f;
    panel(b, kWhite,
          {{fs * (hw(y0) + 0.02f), y0, pz - 0.06f},
           {fs * (hw(y0) + 0.02f), y0, pz + 0.06f},
           {fs * (hw(y1) + 0.02f), y1, pz + 0.06f},
           {fs * (hw(y1) + 0.02f), y1, pz - 0.06f}},
          {fs, 0, 0});
  }
}

void carBody(MeshBuilder& b, const CarShape& s) {
  b.setColor(kWhite);
  b.extrudeX(s.lower, s.hwLow, s.hwLowTop);
  carCabin(b, s);
  float ylo = s.lower[0].y;
  // Wheel arches: dark half-discs on the sides behind the wheels.
  for (Vec3 w : s.wheels) {
    if (w.x > 0) continue;
    for (int side = -1; side <= 1; side += 2) {
      float fs = static_cast<float>(side);
      std::vector<Vec3> arch;
      float r = s.wheelR + 0.07f;
      for (int i = 0; i <= 8; ++i) {
        float a = kPi * static_cast<float>(i) / 8.0f;
        float y = std::max(w.y + std::sin(a) * r, ylo);
        arch.push_back({fs * (s.hwLow + 0.004f), y, w.z + std::cos(a) * r});
      }
      panel(b, kBlack, arch, {fs, 0, 0});
    }
  }
  // Bumpers, lights, grille, mirrors.
  float bw = s.hwLow * 2 + 0.04f;
  box(b, kDark, {0, ylo + 0.1f, s.frontZ - 0.02f}, {bw, 0.2f, 0.16f});
  box(b, kDark, {0, ylo + 0.1f, s.rearZ + 0.02f}, {bw, 0.2f, 0.16f});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    box(b, kHeadlight, {fs * (s.hwLow - 0.25f), s.lightY, s.frontZ - 0.02f}, {0.36f, 0.12f, 0.08f});
    box(b, kTaillight, {fs * (s.hwLow - 0.22f), s.lightY + 0.02f, s.rearZ + 0.02f}, {0.34f, 0.12f, 0.08f});
    box(b, kWhite, {fs * (s.hwCabin + 0.05f), s.a.y + 0.08f, s.a.x - 0.15f}, {0.1f, 0.1f, 0.1f});  // mirror
  }
  box(b, kBlack, {0, s.lightY - 0.04f, s.frontZ - 0.01f}, {0.7f, 0.14f, 0.06f});
  box(b, kNearWhite, {0, ylo + 0.12f, s.rearZ}, {0.5f, 0.12f, 0.04f});  // number plate
}

CarShape saloon() {
  CarShape s;
  s.lower = {{-2.1f, 0.28f}, {2.1f, 0.28f},  {2.12f, 0.55f},  {2.0f, 0.78f},
             {0.9f, 0.92f},  {-1.5f, 0.95f}, {-2.05f, 0.86f}, {-2.12f, 0.55f}};
  s.hwLow = 0.88f;
  s.hwLowTop = 0.84f;
  s.a = {0.85f, 0.90f};
  s.bRoof = {0.05f, 1.42f};
  s.c = {-1.0f, 1.44f};
  s.d = {-1.62f, 0.93f};
  s.hwCabin = 0.80f;
  s.hwRoof = 0.66f;
  s.frontZ = 2.1f;
  s.rearZ = -2.1f;
  s.lightY = 0.66f;
  s.wheelR = 0.33f;
  s.wheels = {{-0.78f, 0.33f, 1.35f}, {0.78f, 0.33f, 1.35f}, {-0.78f, 0.33f, -1.3f}, {0.78f, 0.33f, -1.3f}};
  return s;
}

CarShape hatch() {
  CarShape s;
  s.lower = {{-1.92f, 0.28f}, {1.95f, 0.28f},  {1.97f, 0.55f}, {1.85f, 0.76f},
             {0.8f, 0.9f},    {-1.85f, 0.95f}, {-1.95f, 0.6f}};
  s.hwLow = 0.86f;
  s.hwLowTop = 0.82f;
  s.a = {0.75f, 0.88f};
  s.bRoof = {0.0f, 1.44f};
  s.c = {-1.55f, 1.46f};
  s.d = {-1.86f, 0.93f};
  s.hwCabin = 0.79f;
  s.hwRoof = 0.67f;
  s.frontZ = 1.95f;
  s.rearZ = -1.93f;
  s.lightY = 0.66f;
  s.wheelR = 0.33f;
  s.wheels = {{-0.77f, 0.33f, 1.25f}, {0.77f, 0.33f, 1.25f}, {-0.77f, 0.33f, -1.22f}, {0.77f, 0.33f, -1.22f}};
  return s;
}

CarShape pickup() {
  CarShape s;
  s.lower = {{-2.4f, 0.36f}, {2.4f, 0.36f}, {2.42f, 0.65f}, {2.3f, 0.95f}, {1.0f, 1.06f}, {-2.4f, 1.06f}};
  s.hwLow = 0.93f;
  s.hwLowTop = 0.92f;
  s.a = {0.95f, 1.04f};
  s.bRoof = {0.3f, 1.62f};
  s.c = {-0.55f, 1.64f};
  s.d = {-0.72f, 1.04f};
  s.hwCabin = 0.86f;
  s.hwRoof = 0.76f;
  s.frontZ = 2.4f;
  s.rearZ = -2.4f;
  s.lightY = 0.8f;
  s.wheelR = 0.33f;
  s.wheels = {{-0.8f, 0.33f, 1.55f}, {0.8f, 0.33f, 1.55f}, {-0.8f, 0.33f, -1.5f}, {0.8f, 0.33f, -1.5f}};
  return s;
}

MeshData car(const CarShape& s) {
  MeshBuilder b;
  carBody(b, s);
  return b.take();
}

MeshData carPickup() {
  CarShape s = pickup();
  MeshBuilder b;
  carBody(b, s);
  // The open bed: a dark floor sunk into the body top behind the cab, with its side walls' tops.
  boxMinMax(b, kDark, {-0.8f, 1.061f, -2.3f}, {0.8f, 1.07f, -0.8f});
  boxMinMax(b, kWhite, {-0.93f, 1.06f, -2.4f}, {-0.8f, 1.12f, -0.75f});
  boxMinMax(b, kWhite, {0.8f, 1.06f, -2.4f}, {0.93f, 1.12f, -0.75f});
  boxMinMax(b, kWhite, {-0.93f, 1.06f, -2.4f}, {0.93f, 1.12f, -2.28f});
  return b.take();
}

// One wheel: tyre, rim and hub around an axle along X.
MeshData wheel(float radius, float width, Color rim) {
  MeshBuilder b;
  b.pushTransform(Mat4::trs({-width * 0.5f, 0, 0}, kAlongX, Vec3::one()));
  b.setColor(kTyre);
  b.cylinder({}, radius, width, 16, true, true);
  b.setColor(rim);
  b.cylinder({0, -0.004f, 0}, radius * 0.62f, width + 0.008f, 12, false, true);
  b.setColor(kDark);
  b.cylinder({0, -0.008f, 0}, radius * 0.2f, width + 0.016f, 8, false, true);
  b.popTransform();
  // Tread blocks so a spinning wheel shows it turns.
  for (int i = 0; i < 12; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / 12.0f;
    // Sunk into the tyre so the wheel's radius stays the contact radius.
    Vec3 c{0, std::sin(a) * (radius - 0.009f), std::cos(a) * (radius - 0.009f)};
    b.pushTransform(Mat4::trs(c, Quat::axisAngle({1, 0, 0}, kPi / 2 - a), Vec3::one()));  // thin side radial
    // The face towards the axle lies inside the tyre.
    openBox(b, kBlack, {}, {width * 0.9f, 0.017f, radius * 0.16f}, kAllFaces & ~kBottom);
    b.popTransform();
  }
  return b.take();
}

void truckCab(MeshBuilder& b) {
  b.setColor(kWhite);
  b.extrudeX({{1.75f, 0.95f}, {4.0f, 0.95f}, {4.0f, 2.35f}, {3.85f, 3.05f}, {3.6f, 3.2f}, {1.75f, 3.2f}},
             1.25f, 1.2f);
  // Windscreen, side windows, grille, lights, bumper, steps, mirrors.
  panel(b, kGlass,
        {{-1.08f, 2.1f, 4.012f}, {1.08f, 2.1f, 4.012f}, {1.0f, 2.95f, 3.862f}, {-1.0f, 2.95f, 3.862f}},
        {0, 0.2f, 1});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    float x = fs * 1.245f;
    panel(b, kGlass, {{x, 2.1f, 2.9f}, {x, 2.1f, 3.8f}, {x, 2.95f, 3.7f}, {x, 2.95f, 2.9f}}, {fs, 0, 0});
    box(b, kHeadlight, {fs * 0.9f, 1.25f, 4.02f}, {0.4f, 0.2f, 0.06f});
    box(b, kOrange, {fs * 1.15f, 1.25f, 4.02f}, {0.12f, 0.2f, 0.06f});
    box(b, kDark, {fs * 1.1f, 0.75f, 3.3f}, {0.35f, 0.08f, 0.5f});  // step
    limb(b, kDark, {fs * 1.2f, 2.55f, 3.9f}, {fs * 1.3f, 2.6f, 3.9f}, 0.05f, 0.05f);
    box(b, kDark, {fs * 1.33f, 2.5f, 3.9f}, {0.05f, 0.45f, 0.2f});  // mirror
    // Door line.
    panel(b, kDark,
          {{x * 1.002f, 1.0f, 2.85f},
           {x * 1.002f, 1.0f, 2.9f},
           {x * 1.002f, 3.0f, 2.9f},
           {x * 1.002f, 3.0f, 2.85f}},
          {fs, 0, 0});
  }
  box(b, kDark, {0, 1.5f, 4.02f}, {1.3f, 0.55f, 0.05f});
  for (float y = 1.3f; y < 1.75f; y += 0.12f) box(b, kSteel, {0, y, 4.05f}, {1.25f, 0.03f, 0.03f});
  box(b, kDark, {0, 0.75f, 3.95f}, {2.5f, 0.35f, 0.22f});
  box(b, kWhite, {0, 3.24f, 2.8f}, {2.2f, 0.08f, 1.4f});  // roof deflector
}

void truckChassis(MeshBuilder& b) {
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    boxMinMax(b, kDark, {fs * 0.55f - 0.1f, 0.7f, -4.0f}, {fs * 0.55f + 0.1f, 1.0f, 3.9f});  // rails
    rod(b, kSteel, {fs * 0.95f, 0.75f, -0.6f}, {fs * 0.95f, 0.75f, 0.6f}, 0.26f, 12);        // fuel tanks
    // Fenders over the wheels.
    boxSpanX(b, kDark, fs * 0.83f, fs * 1.25f, 1.14f, 1.2f, 2.3f, 3.5f);
    boxSpanX(b, kDark, fs * 0.83f, fs * 1.25f, 1.14f, 1.2f, -3.75f, -1.25f);
    box(b, kTaillight, {fs * 1.0f, 1.0f, -4.0f}, {0.3f, 0.15f, 0.06f});
  }
  // Flatbed with side boards.
  boxMinMax(b, kSteel, {-1.25f, 1.0f, -4.0f}, {1.25f, 1.35f, 1.65f});
  boxMinMax(b, kDark, {-1.25f, 1.0f, -4.02f}, {1.25f, 1.1f, 1.65f});
  boxMinMax(b, kDark, {-1.2f, 0.6f, -4.05f}, {1.2f, 0.75f, -3.9f});    // rear bar
  boxMinMax(b, kDark, {-0.15f, 0.75f, -4.3f}, {0.15f, 0.95f, -3.9f});  // hitch
}

// A steering wheel leaning back towards the driver, on a column down into the dashboard.
void steeringWheel(MeshBuilder& b, Vec3 hub, float radius, Vec3 columnEnd) {
  const Quat lean = Quat::axisAngle({1, 0, 0}, -0.45f);
  rod(b, kBlack, hub, columnEnd, radius * 0.17f, 8);
  const int n = 16;
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
    limb(b, kBlack, hub + lean * Vec3{std::cos(a0) * radius, std::sin(a0) * radius, 0},
         hub + lean * Vec3{std::cos(a1) * radius, std::sin(a1) * radius, 0}, radius * 0.19f, radius * 0.19f);
  }
  for (float a : {0.0f, kPi, -kPi / 2})
    limb(b, kDark, hub, hub + lean * Vec3{std::cos(a) * radius * 0.92f, std::sin(a) * radius * 0.92f, 0},
         radius * 0.17f, radius * 0.08f);
}

// Two dials with their needles on the dashboard's face towards the driver (the face at `z`).
void dials(MeshBuilder& b, float x0, float x1, float y, float z, float r) {
  for (float x : {x0, x1}) {
    b.setColor(kNearWhite);
    b.pushTransform(Mat4::trs({x, y, z - 0.01f}, kAlongZ, Vec3::one()));
    b.cylinder({}, r, 0.01f, 12, false, true);
    b.popTransform();
    limb(b, kOrange, {x, y, z - 0.015f}, {x + r * 0.65f, y + r * 0.65f, z - 0.015f}, r * 0.14f, 0.005f);
  }
}

// The cab seen from the driver's seat: dashboard with its instrument hood, steering wheel, the
// pillars round the windscreen and side windows, door panels and the roof lining. It lines the
// cab's shell from inside, in the truck's space; the windows are left open.
MeshData truckCabInterior() {
  MeshBuilder b;
  const Color trim{0.30f, 0.31f, 0.33f}, lining{0.72f, 0.71f, 0.68f};
  // Dashboard, its top just over the windscreen's lower edge, and the hood over the dials.
  boxMinMax(b, kDark, {-1.2f, 1.5f, 3.35f}, {1.2f, 2.14f, 3.98f});
  boxMinMax(b, kBlack, {-0.85f, 2.14f, 3.5f}, {-0.25f, 2.22f, 3.72f});
  dials(b, -0.72f, -0.38f, 1.98f, 3.35f, 0.11f);
  boxMinMax(b, trim, {0.1f, 1.85f, 3.33f}, {0.6f, 2.0f, 3.36f});  // radio
  steeringWheel(b, {-0.55f, 2.0f, 3.1f}, 0.24f, {-0.55f, 1.8f, 3.4f});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    // Windscreen pillar, from the dashboard's corner up to the roof.
    limb(b, trim, {fs * 1.12f, 2.12f, 3.95f}, {fs * 1.05f, 3.0f, 3.78f}, 0.14f, 0.1f);
    // Door panel under the side window, the pillar behind the door, and the window's top rail.
    boxSpanX(b, trim, fs * 1.16f, fs * 1.22f, 0.95f, 2.08f, 1.8f, 3.95f);
    boxSpanX(b, trim, fs * 1.1f, fs * 1.22f, 2.0f, 3.1f, 2.7f, 2.9f);
    boxSpanX(b, trim, fs * 1.1f, fs * 1.22f, 2.95f, 3.1f, 2.7f, 3.85f);
    boxSpanX(b, kBlack, fs * 1.02f, fs * 1.14f, 2.1f, 2.14f, 2.95f, 3.2f);  // sill
  }
  // Roof lining, with a sun visor folded up over the driver, and the back wall.
  boxMinMax(b, lining, {-1.22f, 3.02f, 1.8f}, {1.22f, 3.12f, 3.85f});
  boxMinMax(b, trim, {-0.95f, 2.94f, 3.45f}, {-0.2f, 3.02f, 3.78f});
  boxMinMax(b, lining, {-1.22f, 0.95f, 1.78f}, {1.22f, 3.12f, 1.85f});
  return b.take();
}

// The same inside a car, in the car's space (for the saloon, the hatchback and the pickup alike):
// the dashboard sits under the windscreen's foot, so the bonnet shows beyond it.
MeshData carCabInterior() {
  MeshBuilder b;
  const Color trim{0.26f, 0.27f, 0.29f}, lining{0.72f, 0.71f, 0.68f};
  boxMinMax(b, kDark, {-0.8f, 0.62f, 0.5f}, {0.8f, 0.93f, 0.85f});
  boxMinMax(b, kBlack, {-0.6f, 0.93f, 0.55f}, {-0.1f, 0.99f, 0.72f});
  dials(b, -0.5f, -0.22f, 0.85f, 0.5f, 0.07f);
  steeringWheel(b, {-0.35f, 0.9f, 0.42f}, 0.17f, {-0.35f, 0.78f, 0.62f});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    limb(b, trim, {fs * 0.78f, 0.92f, 0.84f}, {fs * 0.66f, 1.4f, 0.06f}, 0.09f, 0.07f);
    boxSpanX(b, trim, fs * 0.76f, fs * 0.82f, 0.5f, 0.95f, -1.0f, 0.85f);
  }
  boxMinMax(b, lining, {-0.7f, 1.36f, -1.0f}, {0.7f, 1.42f, 0.12f});
  return b.take();
}

MeshData truck() {
  MeshBuilder b;
  truckCab(b);
  truckChassis(b);
  return b.take();
}

MeshData truckCabOnly() {
  MeshBuilder b;
  truckCab(b);
  return b.take();
}
MeshData truckChassisOnly() {
  MeshBuilder b;
  truckChassis(b);
  return b.take();
}

// A box van body on the bed behind the cab: white panels with a red and yellow livery stripe and
// dark rear doors. Takes the trim material, so the cab keeps the paint.
void vanBox(MeshBuilder& b) {
  boxMinMax(b, kWhite, {-1.25f, 1.35f, -4.0f}, {1.25f, 3.45f, 1.6f});
  boxMinMax(b, kDark, {-1.2f, 3.45f, -3.9f}, {1.2f, 3.5f, 1.5f});  // roof rim
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side), x = fs * 1.253f;
    panel(b, kKerbRed, {{x, 1.75f, -3.8f}, {x, 1.75f, 1.4f}, {x, 2.15f, 1.4f}, {x, 2.15f, -3.8f}}, {fs, 0, 0});
    panel(b, kYellow, {{x, 2.2f, -3.8f}, {x, 2.2f, 1.4f}, {x, 2.3f, 1.4f}, {x, 2.3f, -3.8f}}, {fs, 0, 0});
  }
  panel(b, kDark, {{-1.15f, 1.45f, -4.012f}, {1.15f, 1.45f, -4.012f}, {1.15f, 3.35f, -4.012f}, {-1.15f, 3.35f, -4.012f}},
        {0, 0, -1});
  panel(b, kSteel, {{-0.03f, 1.45f, -4.02f}, {0.03f, 1.45f, -4.02f}, {0.03f, 3.35f, -4.02f}, {-0.03f, 3.35f, -4.02f}},
        {0, 0, -1});
}

// A tipper's open steel bin on the bed, ribbed along its sides, with hazard stripes at the tail.
void tipperBin(MeshBuilder& b) {
  boxMinMax(b, kWhite, {-1.2f, 1.35f, -4.0f}, {1.2f, 1.5f, 1.5f});  // floor
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    boxSpanX(b, kWhite, fs * 1.1f, fs * 1.25f, 1.35f, 2.6f, -4.0f, 1.5f);  // side walls
    for (float z = -3.6f; z < 1.3f; z += 0.8f) boxSpanX(b, kSteel, fs * 1.25f, fs * 1.3f, 1.4f, 2.55f, z - 0.06f, z + 0.06f);
  }
  boxMinMax(b, kWhite, {-1.25f, 1.35f, 1.35f}, {1.25f, 3.0f, 1.6f});   // headboard over the cab's back
  boxMinMax(b, kWhite, {-1.25f, 1.35f, -4.05f}, {1.25f, 2.5f, -3.9f});  // tailgate
  hazard(b, {-1.2f, 1.5f, -4.06f}, {1.2f, 1.5f, -4.06f}, 0.04f, 0.2f, 0.3f);
  boxMinMax(b, kDark, {-1.1f, 1.5f, -3.85f}, {1.1f, 1.52f, 1.3f});  // the bin's inside
}

MeshData truckVan() {
  MeshBuilder b;
  truckCab(b);
  truckChassis(b);
  vanBox(b);
  return b.take();
}
MeshData truckTipper() {
  MeshBuilder b;
  truckCab(b);
  truckChassis(b);
  tipperBin(b);
  return b.take();
}
MeshData vanBoxOnly() {
  MeshBuilder b;
  vanBox(b);
  return b.take();
}
MeshData tipperBinOnly() {
  MeshBuilder b;
  tipperBin(b);
  return b.take();
}

MeshData tankerBody() {
  MeshBuilder b;
  const float r = 0.95f, cy = 2.3f, z0 = -3.7f, z1 = 1.5f;
  b.setColor(kWhite);
  b.pushTransform(Mat4::trs({0, cy, z0}, kAlongZ, Vec3::one()));
  b.cylinder({}, r, z1 - z0, 20, true, false);
  b.setColor(kNearWhite * 0.85f);
  // Domed ends.
  b.pushTransform(Mat4::trs({0, z1 - z0, 0}, Quat::identity(), Vec3::one()));
  b.frustum({}, r, r * 0.55f, 0.22f, 20, true, true);
  b.popTransform();
  b.pushTransform(Mat4::trs({}, Quat::axisAngle({1, 0, 0}, kPi), Vec3::one()));
  b.frustum({}, r, r * 0.55f, 0.22f, 20, true, true);
  b.popTransform();
  b.popTransform();
  // Bands, saddles, walkway, hatches, ladder.
  for (float z : {-2.6f, -0.6f, 1.0f}) {
    b.setColor(kSteel);
    b.pushTransform(Mat4::trs({0, cy, z}, kAlongZ, Vec3::one()));
    b.cylinder({}, r + 0.02f, 0.12f, 20, true, false);
    b.popTransform();
    boxMinMax(b, kDark, {-0.8f, 1.35f, z - 0.1f}, {0.8f, 1.6f, z + 0.1f});
  }
  boxMinMax(b, kSteel, {-0.3f, cy + r - 0.02f, -3.4f}, {0.3f, cy + r + 0.04f, 1.2f});
  for (float z : {-2.0f, 0.2f}) rod(b, kSteel, {0, cy + r - 0.05f, z}, {0, cy + r + 0.12f, z}, 0.25f, 10);
  for (int side = -1; side <= 1; side += 2)
    rod(b, kSteel, {0.25f * side, 1.4f, -3.98f}, {0.25f * side, cy + r, -3.98f}, 0.025f, 6);
  for (float y = 1.6f; y < cy + r; y += 0.3f)
    rod(b, kSteel, {-0.25f, y, -3.98f}, {0.25f, y, -3.98f}, 0.02f, 6);
  return b.take();
}

MeshData transporterBody() {
  MeshBuilder b;
  // Posts along both sides from the bed to the upper deck, rails, and the upper deck itself.
  for (int side = -1; side <= 1; side += 2) {
    float x = 1.15f * static_cast<float>(side);
    for (float z : {-3.9f, -2.3f, -0.7f, 0.9f})
      boxMinMax(b, kWhite, {x - 0.08f, 1.35f, z - 0.08f}, {x + 0.08f, 3.0f, z + 0.08f});
    boxMinMax(b, kWhite, {x - 0.1f, 2.85f, -4.0f}, {x + 0.1f, 3.05f, 1.6f});
    boxMinMax(b, kWhite, {x - 0.06f, 1.9f, -4.0f}, {x + 0.06f, 2.0f, 1.6f});
  }
  for (float z : {-3.2f, -1.5f, 0.2f})
    boxMinMax(b, kDark, {-1.1f, 2.82f, z - 0.06f}, {1.1f, 2.88f, z + 0.06f});
  for (float x : {-0.75f, 0.75f})
    boxMinMax(b, kSteel, {x - 0.3f, 2.88f, -4.0f}, {x + 0.3f, 2.93f, 1.6f});  // tracks
  // Headboard behind the cab.
  boxMinMax(b, kWhite, {-1.25f, 1.35f, 1.6f}, {1.25f, 3.1f, 1.7f});
  return b.take();
}

MeshData trailer() {
  MeshBuilder b;
  const float z0 = -3.3f, z1 = 3.3f;
  boxMinMax(b, kWhite, {-1.25f, 1.2f, z0}, {1.25f, 3.3f, z1});
  boxMinMax(b, kDark, {-1.2f, 0.75f, z0}, {1.2f, 1.2f, z1});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    // A stripe along the side and fenders over the wheels.
    panel(b, kKerbRed,
          {{fs * 1.252f, 1.5f, z0 + 0.2f},
           {fs * 1.252f, 1.5f, z1 - 0.2f},
           {fs * 1.252f, 1.7f, z1 - 0.2f},
           {fs * 1.252f, 1.7f, z0 + 0.2f}},
          {fs, 0, 0});
    boxSpanX(b, kDark, fs * 0.83f, fs * 1.25f, 1.14f, 1.2f, -1.4f, 1.4f);
    box(b, kTaillight, {fs * 1.0f, 0.95f, z0 - 0.01f}, {0.3f, 0.15f, 0.06f});
  }
  // Rear doors and drawbar to the hitch.
  panel(b, kDark,
        {{-0.02f, 1.25f, z0 - 0.012f},
         {0.02f, 1.25f, z0 - 0.012f},
         {0.02f, 3.25f, z0 - 0.012f},
         {-0.02f, 3.25f, z0 - 0.012f}},
        {0, 0, -1});
  for (float x : {-0.6f, 0.6f}) rod(b, kSteel, {x, 1.3f, z0 - 0.03f}, {x, 3.2f, z0 - 0.03f}, 0.025f, 6);
  limb(b, kDark, {-0.9f, 0.9f, z1}, {0, 0.9f, 5.2f}, 0.12f, 0.12f);
  limb(b, kDark, {0.9f, 0.9f, z1}, {0, 0.9f, 5.2f}, 0.12f, 0.12f);
  box(b, kSteel, {0, 0.9f, 5.25f}, {0.2f, 0.16f, 0.2f});
  return b.take();
}

MeshData motorbike() {
  MeshBuilder b;
  // Engine, frame, swingarm, exhaust.
  boxMinMax(b, kSteel, {-0.2f, 0.32f, -0.25f}, {0.2f, 0.68f, 0.3f});
  box(b, kDark, {0, 0.5f, -0.3f}, {0.3f, 0.3f, 0.2f});
  limb(b, kDark, {0, 0.75f, 0.45f}, {0, 0.45f, -0.2f}, 0.08f, 0.08f);
  for (int side = -1; side <= 1; side += 2)
    limb(b, kDark, {0.09f * side, 0.45f, -0.15f}, {0.09f * side, 0.31f, -0.72f}, 0.05f, 0.07f);
  rod(b, kSteel, {0.24f, 0.35f, 0.2f}, {0.26f, 0.5f, -0.85f}, 0.045f, 8);
  // Fork and handlebars.
  for (int side = -1; side <= 1; side += 2)
    rod(b, kSteel, {0.09f * side, 0.31f, 0.72f}, {0.09f * side, 1.0f, 0.5f}, 0.03f, 6);
  rod(b, kDark, {-0.4f, 1.05f, 0.46f}, {0.4f, 1.05f, 0.46f}, 0.022f, 6);
  for (int side = -1; side <= 1; side += 2)
    rod(b, kBlack, {0.3f * side, 1.05f, 0.46f}, {0.4f * side, 1.05f, 0.46f}, 0.032f, 6);
  // Tank, seat, tail, fairing, fenders (tinted), headlight, tail light.
  b.setColor(kWhite);
  b.extrudeX({{-0.05f, 0.72f}, {0.5f, 0.78f}, {0.45f, 0.98f}, {0.0f, 0.95f}}, 0.17f, 0.13f);
  b.setColor(kBlack);
  b.extrudeX({{-0.65f, 0.82f}, {-0.02f, 0.85f}, {-0.05f, 0.93f}, {-0.6f, 0.9f}}, 0.15f, 0.13f);
  b.setColor(kWhite);
  b.extrudeX({{-1.02f, 0.88f}, {-0.55f, 0.76f}, {-0.55f, 0.9f}, {-0.98f, 0.95f}}, 0.1f, 0.08f);
  b.extrudeX({{0.45f, 0.7f}, {0.78f, 0.78f}, {0.72f, 1.08f}, {0.5f, 1.12f}}, 0.18f, 0.15f);
  panel(b, kGlass, {{-0.14f, 1.1f, 0.52f}, {0.14f, 1.1f, 0.52f}, {0.12f, 1.2f, 0.44f}, {-0.12f, 1.2f, 0.44f}},
        {0, 0.6f, 1});
  box(b, kHeadlight, {0, 0.9f, 0.77f}, {0.14f, 0.1f, 0.06f});
  box(b, kTaillight, {0, 0.9f, -1.03f}, {0.1f, 0.06f, 0.04f});
  b.setColor(kWhite);
  b.extrudeX({{0.55f, 0.6f}, {0.9f, 0.52f}, {0.92f, 0.58f}, {0.6f, 0.66f}}, 0.07f, 0.07f);
  b.extrudeX({{-1.03f, 0.45f}, {-0.75f, 0.62f}, {-0.7f, 0.68f}, {-1.0f, 0.52f}}, 0.07f, 0.07f);
  return b.take();
}

MeshData rider() {
  MeshBuilder b;
  constexpr Color kTrousers{0.20f, 0.22f, 0.30f};
  Vec3 hip{0, 0.98f, -0.3f}, shoulder{0, 1.48f, 0.05f};
  limb(b, kWhite, hip, shoulder, 0.42f, 0.26f);             // torso
  box(b, kWhite, {0, 1.5f, 0.05f}, {0.46f, 0.14f, 0.26f});  // shoulders
  b.setColor(kWhite);
  b.sphere({0, 1.7f, 0.14f}, 0.16f, 10, 7, true);  // helmet
  panel(b, kGlass, {{-0.1f, 1.66f, 0.29f}, {0.1f, 1.66f, 0.29f}, {0.1f, 1.76f, 0.27f}, {-0.1f, 1.76f, 0.27f}},
        {0, 0, 1});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    Vec3 sh{0.22f * fs, 1.45f, 0.05f}, el{0.27f * fs, 1.22f, 0.28f}, hand{0.33f * fs, 1.06f, 0.45f};
    limb(b, kWhite, sh, el, 0.11f, 0.11f);
    limb(b, kWhite, el, hand, 0.09f, 0.09f);
    box(b, kBlack, hand, {0.1f, 0.08f, 0.1f});
    Vec3 h{0.12f * fs, 0.95f, -0.28f}, knee{0.2f * fs, 0.82f, 0.15f}, foot{0.18f * fs, 0.38f, -0.02f};
    limb(b, kTrousers, h, knee, 0.16f, 0.16f);
    limb(b, kTrousers, knee, foot, 0.13f, 0.13f);
    box(b, kBlack, {foot.x, 0.36f, foot.z + 0.06f}, {0.12f, 0.1f, 0.26f});
  }
  return b.take();
}

// ---------------------------------------------------------------- the table

struct Entry {
  ModelInfo info;
  std::function<MeshData()> build;
};

const std::vector<Entry>& table() {
  auto ww = [](const CarShape& s) { return s.wheels; };
  static const std::vector<Entry> entries = [&] {
    std::vector<Entry> e;
    auto add = [&](ModelInfo i, std::function<MeshData()> f) { e.push_back({std::move(i), std::move(f)}); };
    add({"box", {1, 1, 1}, true, "all", "unit cube", {}, 0, "", {}}, primBox);
    add({"cylinder", {1, 1, 1}, true, "all", "radius 0.5, axis Y", {}, 0, "", {}}, primCylinder);
    add({"cone", {1, 1, 1}, true, "all", "base radius 0.5, tip up", {}, 0, "", {}}, primCone);
    add({"sphere", {1, 1, 1}, true, "all", "radius 0.5", {}, 0, "", {}}, primSphere);
    add({"plane", {1, 0, 1}, true, "all", "faces up, UV 0..1", {}, 0, "", {}}, primPlane);
    add({"quad", {1, 1, 0}, true, "all", "faces -Z, UV 0..1 with v down", {}, 0, "", {}}, primQuad);
    add({"road",
         {8, 0.03f, 20},
         false,
         "none",
         "asphalt 8 m wide with edge lines and a dashed centre line; UVs in 5 m units, V along +Z",
         {},
         0,
         "",
         {}},
        road);
    add({"ground", {100, 0, 100}, false, "none", "grass, UV 1 per 5 m", {}, 0, "", {}}, ground);
    add({"hill", {1, 1, 1}, false, "none", "smooth mound on a unit footprint, height 1 at its centre", {}, 0, "", {}},
        [] { return terrainBump(false); });
    add({"ridge", {1, 1, 1}, false, "none", "bank across Z, height 1 along its crest, sloping ends", {}, 0, "", {}},
        [] { return terrainBump(true); });
    add({"kerb", {0.3f, 0.15f, 10}, false, "white blocks", "red/white 1 m blocks along Z", {}, 0, "", {}},
        kerb);
    add({"building",
         {12.3f, 15.3f, 10.9f},
         false,
         "walls",
         "office block with window bands, entrance at +Z",
         {},
         0,
         "",
         {}},
        buildingOffice);
    add({"building_house", {7.8f, 7.1f, 7.2f}, false, "walls", "gabled house, door at +Z", {}, 0, "", {}},
        buildingHouse);
    add({"building_shop",
         {10.2f, 4.6f, 9.3f},
         false,
         "walls",
         "glass shop front and awning at +Z",
         {},
         0,
         "",
         {}},
        buildingShop);
    add({"building_warehouse",
         {20.6f, 8.6f, 16.6f},
         false,
         "walls",
         "ribbed walls, roller door at +Z",
         {},
         0,
         "",
         {}},
        buildingWarehouse);
    add({"building_tower", {10.3f, 31, 10.3f}, false, "frame", "tall glass office", {}, 0, "", {}},
        buildingTower);
    add({"traffic_cone", {0.4f, 0.5f, 0.4f}, false, "none", "orange with a white band", {}, 0, "", {}},
        trafficCone);
    add({"barrier",
         {3.3f, 1.05f, 0.3f},
         false,
         "none",
         "red/white striped pole at 0.9 m on two posts, across X",
         {},
         0,
         "",
         {}},
        barrier);
    add({"wall", {0.36f, 1.2f, 4.04f}, false, "all", "concrete wall along Z", {}, 0, "", {}}, wall);
    add({"parking_bay", {4, 0.035f, 8}, false, "lines", "painted lines, open towards -Z", {}, 0, "", {}},
        [] { return parkingBay(4, 8); });
    add({"parking_bay_truck",
         {4.5f, 0.035f, 12},
         false,
         "lines",
         "painted lines, open towards -Z",
         {},
         0,
         "",
         {}},
        [] { return parkingBay(4.5f, 12); });
    std::vector<Vec3> truckWheels{{-1.05f, 0.52f, 2.9f}, {1.05f, 0.52f, 2.9f},   {-1.05f, 0.52f, -1.9f},
                                  {1.05f, 0.52f, -1.9f}, {-1.05f, 0.52f, -3.1f}, {1.05f, 0.52f, -3.1f}};
    add({"truck",
         {2.5f, 3.2f, 8},
         false,
         "cab",
         "cab + chassis + flatbed (deck top 1.35 m); hitch at the rear",
         truckWheels,
         0.52f,
         "truck_wheel",
         {0, 0.85f, -4.3f}},
        truck);
    add({"truck_cab",
         {2.5f, 3.2f, 2.3f},
         false,
         "cab",
         "the truck's cab alone, in the truck's space",
         {},
         0,
         "",
         {}},
        truckCabOnly);
    add({"truck_cab_interior",
         {2.44f, 3.12f, 2.2f},
         false,
         "none",
         "dashboard, wheel, pillars and lining inside the truck's cab, in the truck's space",
         {},
         0,
         "",
         {}},
        truckCabInterior);
    add({"car_cab_interior",
         {1.64f, 1.42f, 1.85f},
         false,
         "none",
         "dashboard, wheel, pillars and lining inside a car, in the car's space",
         {},
         0,
         "",
         {}},
        carCabInterior);
    add({"truck_chassis",
         {2.5f, 1.4f, 8},
         false,
         "none",
         "the truck without its cab, in the truck's space",
         truckWheels,
         0.52f,
         "truck_wheel",
         {0, 0.85f, -4.3f}},
        truckChassisOnly);
    add({"truck_van",
         {2.5f, 3.5f, 8},
         false,
         "cab",
         "the truck with a box van body on its bed (livery in its own colours, on the trim material)",
         truckWheels,
         0.52f,
         "truck_wheel",
         {0, 0.85f, -4.3f}},
        truckVan);
    add({"truck_tipper",
         {2.6f, 3.2f, 8},
         false,
         "cab",
         "the truck with a ribbed tipper bin on its bed (bin on the trim material)",
         truckWheels,
         0.52f,
         "truck_wheel",
         {0, 0.85f, -4.3f}},
        truckTipper);
    add({"van_body", {2.5f, 3.5f, 5.6f}, false, "panels", "box van body for the truck's bed, mounted", {}, 0, "", {}},
        vanBoxOnly);
    add({"tipper_body", {2.6f, 3.0f, 5.65f}, false, "bin", "tipper bin for the truck's bed, mounted", {}, 0, "", {}},
        tipperBinOnly);
    add({"tanker_body",
         {1.95f, 3.37f, 5.7f},
         false,
         "tank shell",
         "sits on the truck's bed at the truck's origin",
         {},
         0,
         "",
         {}},
        tankerBody);
    add({"transporter_body",
         {2.5f, 3.1f, 5.7f},
         false,
         "frame",
         "two-deck carrier on the truck's bed at the truck's origin; upper deck 2.93 m",
         {},
         0,
         "",
         {}},
        transporterBody);
    add({"trailer",
         {2.5f, 3.3f, 8.6f},
         false,
         "box",
         "box trailer; drawbar eye at +Z meets the truck's hitch",
         {{-1.05f, 0.52f, 0.6f}, {1.05f, 0.52f, 0.6f}, {-1.05f, 0.52f, -0.6f}, {1.05f, 0.52f, -0.6f}},
         0.52f,
         "truck_wheel",
         {0, 0.9f, 5.25f}},
        trailer);
    add({"car", {1.8f, 1.5f, 4.24f}, false, "body", "saloon", ww(saloon()), 0.33f, "wheel", {}},
        [] { return car(saloon()); });
    add({"car_hatch", {1.76f, 1.5f, 3.94f}, false, "body", "hatchback", ww(hatch()), 0.33f, "wheel", {}},
        [] { return car(hatch()); });
    add({"car_pickup",
         {1.9f, 1.65f, 4.86f},
         false,
         "body",
         "pickup with an open bed",
         ww(pickup()),
         0.33f,
         "wheel",
         {}},
        carPickup);
    add({"wheel", {0.24f, 0.66f, 0.66f}, true, "none", "car wheel, radius 0.33, axle along X", {}, 0, "", {}},
        [] { return wheel(0.33f, 0.22f, kRim); });
    add({"truck_wheel",
         {0.42f, 1.04f, 1.04f},
         true,
         "none",
         "truck wheel, radius 0.52, axle along X",
         {},
         0,
         "",
         {}},
        [] { return wheel(0.52f, 0.4f, kRim); });
    add({"bike_wheel",
         {0.14f, 0.62f, 0.62f},
         true,
         "none",
         "motorbike wheel, radius 0.31, axle along X",
         {},
         0,
         "",
         {}},
        [] { return wheel(0.31f, 0.12f, kDark); });
    add({"motorbike",
         {0.8f, 1.2f, 2.1f},
         false,
         "tank, fairing, fenders",
         "sport bike",
         {{0, 0.31f, 0.72f}, {0, 0.31f, -0.72f}},
         0.31f,
         "bike_wheel",
         {}},
        motorbike);
    add({"rider",
         {0.78f, 1.86f, 0.9f},
         false,
         "jacket, helmet",
         "seated, in the motorbike's space",
         {},
         0,
         "",
         {}},
        rider);
    add({"pump",
         {0.96f, 1.9f, 0.5f},
         false,
         "body",
         "fuel pump with a display each side (±Z)",
         {},
         0,
         "",
         {}},
        pump);
    add({"pipe", {0.6f, 1.0f, 6}, false, "pipe", "pipe along Z at 0.8 m on two supports", {}, 0, "", {}},
        pipe);
    add({"lift", {3.6f, 0.3f, 7.3f}, false, "deck", "platform with hazard edges", {}, 0, "", {}}, lift);
    add({"lift_frame", {4.6f, 4.2f, 7.8f}, false, "none", "four guide posts around the lift", {}, 0, "", {}},
        liftFrame);
    add({"tree", {2.9f, 4.4f, 2.9f}, false, "none", "round canopy", {}, 0, "", {}}, tree);
    add({"tree_pine", {2.4f, 5.5f, 2.4f}, false, "none", "three stacked cones", {}, 0, "", {}}, treePine);
    add({"lamp_post",
         {0.4f, 6.2f, 1.8f},
         false,
         "none",
         "origin at the pole's foot, arm towards +Z",
         {},
         0,
         "",
         {}},
        lampPost);
    add({"arrow", {2, 0.04f, 2}, false, "all", "flat chevron pointing +Z; UV V along +Z", {}, 0, "", {}},
        arrow);
    add({"guide_arrow", {1.8f, 1.4f, 2.6f}, true, "all", "arrow pointing +Z with an upright fin, origin at its middle", {}, 0, "",
         {}},
        guideArrow);
    add({"fuel_station",
         {12, 5.04f, 10},
         false,
         "fascia, pillar feet",
         "canopy, forecourt, two pump islands at x = ±1.8",
         {},
         0,
         "",
         {}},
        fuelStation);
    add({"ramp", {4, 1.5f, 6}, false, "deck", "wedge rising towards +Z", {}, 0, "", {}}, ramp);
    add({"coin", {1, 1, 0.12f}, true, "none", "gold, faces -Z", {}, 0, "", {}}, coin);
    add({"star", {1, 0.95f, 0.46f}, true, "none", "yellow, faces -Z", {}, 0, "", {}}, star);
    for (Entry& x : e)
      for (std::string_view m : {"truck_cab", "truck_cab_interior", "car_cab_interior", "tanker_body", "transporter_body",
                                 "van_body", "tipper_body", "rider"})
        if (x.info.name == m) x.info.mounted = true;
    return e;
  }();
  return entries;
}

}  // namespace

const std::vector<std::string_view>& names() {
  static const std::vector<std::string_view> list = [] {
    std::vector<std::string_view> n;
    for (const Entry& e : table()) n.push_back(e.info.name);
    return n;
  }();
  return list;
}

std::optional<MeshData> build(std::string_view name) {
  for (const Entry& e : table())
    if (e.info.name == name) return e.build();
  return std::nullopt;
}

const ModelInfo* info(std::string_view name) {
  for (const Entry& e : table())
    if (e.info.name == name) return &e.info;
  return nullptr;
}

}  // namespace rh::gfx::models
