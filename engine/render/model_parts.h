// SPDX-License-Identifier: MIT
// What the model builders share: the palette, the small shapes every family is made of, and each
// family's builders, which the table in models.cpp names. Families: models_ground.cpp (primitives,
// road and ground pieces), models_props.cpp, models_buildings.cpp, models_vehicles.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace rh::gfx::models::parts {

// ---------------------------------------------------------------- palette

inline constexpr Color kWhite{1, 1, 1};
inline constexpr Color kAsphalt{0.33f, 0.34f, 0.37f};
inline constexpr Color kLine{0.96f, 0.96f, 0.93f};
inline constexpr Color kYellow{1.0f, 0.80f, 0.12f};
inline constexpr Color kGrass{0.44f, 0.68f, 0.29f};
inline constexpr Color kKerbRed{0.88f, 0.20f, 0.16f};
inline constexpr Color kGlass{0.20f, 0.28f, 0.38f};
inline constexpr Color kGlassLight{0.42f, 0.58f, 0.72f};
inline constexpr Color kTyre{0.13f, 0.13f, 0.14f};
inline constexpr Color kRim{0.80f, 0.81f, 0.83f};
inline constexpr Color kSteel{0.62f, 0.64f, 0.67f};
inline constexpr Color kDark{0.20f, 0.21f, 0.23f};
inline constexpr Color kBlack{0.08f, 0.08f, 0.09f};
inline constexpr Color kHeadlight{1.0f, 0.97f, 0.82f};
inline constexpr Color kTaillight{0.90f, 0.10f, 0.10f};
inline constexpr Color kOrange{1.0f, 0.48f, 0.08f};
inline constexpr Color kConcrete{0.86f, 0.85f, 0.82f};
inline constexpr Color kConcreteDark{0.70f, 0.69f, 0.66f};
inline constexpr Color kTrunk{0.48f, 0.32f, 0.20f};
inline constexpr Color kLeaf{0.33f, 0.66f, 0.26f};
inline constexpr Color kLeafDark{0.22f, 0.52f, 0.24f};
inline constexpr Color kRoofRed{0.78f, 0.30f, 0.22f};
inline constexpr Color kGold{1.0f, 0.78f, 0.16f};
inline constexpr Color kGoldDark{0.86f, 0.58f, 0.08f};
inline constexpr Color kStarYellow{1.0f, 0.86f, 0.18f};
inline constexpr Color kCream{1.0f, 0.96f, 0.86f};
inline constexpr Color kNearWhite{0.92f, 0.92f, 0.92f};

// ---------------------------------------------------------------- helpers

// A shade of a colour (alpha kept).
constexpr Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

inline Quat fromTo(Vec3 a, Vec3 b) {
  a = a.normalized();
  b = b.normalized();
  float d = dot(a, b);
  if (d > 0.99999f) return {};
  if (d < -0.99999f)
    return Quat::axisAngle(std::fabs(a.x) < 0.9f ? cross(a, {1, 0, 0}) : cross(a, {0, 1, 0}), kPi);
  return Quat::axisAngle(cross(a, b), std::acos(d));
}

inline const Quat kAlongX = Quat::axisAngle({0, 0, 1}, -kPi / 2);  // turns +Y into +X
inline const Quat kAlongZ = Quat::axisAngle({1, 0, 0}, kPi / 2);   // turns +Y into +Z

inline void box(MeshBuilder& b, Color c, Vec3 center, Vec3 size) {
  b.setColor(c);
  b.box(center, size);
}

// Box from its min corner to its max corner.
inline void boxMinMax(MeshBuilder& b, Color c, Vec3 mn, Vec3 mx) { box(b, c, (mn + mx) * 0.5f, mx - mn); }

// Cylinder between two points.
inline void rod(MeshBuilder& b, Color c, Vec3 p0, Vec3 p1, float r, int segments = 8, bool smooth = true) {
  Vec3 d = p1 - p0;
  b.setColor(c);
  b.pushTransform(Mat4::trs(p0, fromTo({0, 1, 0}, d), Vec3::one()));
  b.cylinder({}, r, d.length(), segments, smooth);
  b.popTransform();
}

// Box stretched between two points (limbs, struts), w x t across.
inline void limb(MeshBuilder& b, Color c, Vec3 p0, Vec3 p1, float w, float t) {
  Vec3 d = p1 - p0;
  b.setColor(c);
  b.pushTransform(Mat4::trs((p0 + p1) * 0.5f, fromTo({0, 1, 0}, d), Vec3::one()));
  b.box({}, {w, d.length(), t});
  b.popTransform();
}

// Box spanning x from a to b in either order (mirrored parts), y and z from min to max.
inline void boxSpanX(MeshBuilder& b, Color c, float xa, float xb, float y0, float y1, float z0, float z1) {
  boxMinMax(b, c, {std::min(xa, xb), y0, z0}, {std::max(xa, xb), y1, z1});
}

// Flat panel just proud of a face (windows, lights, markings).
inline void panel(MeshBuilder& b, Color c, const std::vector<Vec3>& pts, Vec3 outward) {
  b.setColor(c);
  b.face(pts, outward);
}

// A box with only the faces that can be seen: a face lying on the ground, against a neighbour or
// inside another part only costs vertex work (kerbs line whole tracks, wheels come by the dozen).
enum BoxFace : unsigned { kTop = 1, kBottom = 2, kRight = 4, kLeft = 8, kFront = 16, kBack = 32, kAllFaces = 63 };
inline void openBox(MeshBuilder& b, Color c, Vec3 c0, Vec3 s, unsigned faces) {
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

// Yellow/black blocks along a line (hazard edge).
inline void hazard(MeshBuilder& b, Vec3 from, Vec3 to, float w, float h, float block) {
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

// ---- primitives, road and ground pieces (models_ground.cpp)
MeshData primBox();
MeshData primCylinder();
MeshData primCone();
MeshData primSphere();
MeshData primPlane();
MeshData primQuad();
MeshData road();
MeshData ground();
// `step` 1 is the full lattice; 2 and 4 keep every second or fourth corner of it (for far away).
MeshData terrainBump(bool ridge, int step = 1);
MeshData kerb();
MeshData parkingBay(float w, float l);
MeshData arrow();
MeshData guideArrow();
MeshData ramp();

// ---- props (models_props.cpp)
MeshData trafficCone();
MeshData barrier();
MeshData wall();
MeshData tree();
MeshData treePine();
MeshData lampPost();
MeshData pump();
MeshData pipe();
MeshData lift();
MeshData liftFrame();
MeshData coin();
MeshData star();

// ---- buildings (models_buildings.cpp)
MeshData buildingOffice();
MeshData buildingTower();
MeshData buildingHouse();
MeshData buildingShop();
MeshData buildingWarehouse();
MeshData fuelStation();

// ---- vehicles (models_vehicles.cpp)
// The saloon, the hatchback and the pickup, with their wheel centres.
MeshData carSaloon();
MeshData carHatch();
MeshData carPickup();
MeshData wheel(float radius, float width, Color rim);
MeshData truck();
MeshData truckCabOnly();
MeshData truckChassisOnly();
MeshData truckCabInterior();
MeshData carCabInterior();
MeshData truckVan();
MeshData truckTipper();
MeshData vanBoxOnly();
MeshData tipperBinOnly();
MeshData tankerBody();
MeshData transporterBody();
MeshData trailer();
MeshData motorbike();
MeshData rider();
std::vector<Vec3> saloonWheels();
std::vector<Vec3> hatchWheels();
std::vector<Vec3> pickupWheels();

}  // namespace rh::gfx::models::parts
