// SPDX-License-Identifier: MIT
// Builds triangle meshes in code: vertices with position, normal, per-vertex colour and UV, and the
// primitives the game's models are made of (box, cylinder, cone, sphere, plane, extruded profiles).
// CPU only (no GL); the renderer uploads the finished MeshData.
//
// Conventions: metres; X right, Y up, Z forward. A triangle's front face is the side its normal
// cross(b - a, c - a) points to; back faces are culled. The vertex colour is multiplied by the material
// colour when drawn, so the parts of a model meant to take the material's tint are white.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "engine/render/render_types.h"

namespace rh::gfx {

struct Vertex {
  Vec3 position;
  Vec3 normal{0, 1, 0};
  Color color;
  Vec2 uv;
};

struct Bounds {
  Vec3 min{1e30f, 1e30f, 1e30f};
  Vec3 max{-1e30f, -1e30f, -1e30f};
  bool empty() const { return min.x > max.x; }
  Vec3 size() const { return empty() ? Vec3{} : max - min; }
  Vec3 center() const { return empty() ? Vec3{} : (min + max) * 0.5f; }
  void add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  bool empty() const { return indices.empty(); }
  size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;
  // Appends another mesh, moved by a transform (normals follow with the inverse transpose).
  void append(const MeshData& other, const Mat4& transform = Mat4::identity());
};

class MeshBuilder {
 public:
  MeshBuilder();

  // Colour of the vertices added from now on (default white).
  void setColor(Color c) { color_ = c; }
  Color color() const { return color_; }
  // Transform applied to everything added from now on; push composes onto the current one.
  void pushTransform(const Mat4& local);
  void popTransform();

  // Raw pieces. vertex() takes local position and normal; triangle() takes indices from vertex().
  uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv = {});
  void triangle(uint32_t a, uint32_t b, uint32_t c);
  // A flat convex polygon (3 or more points, in order around it) facing `outward`: the winding is fixed
  // to match, so callers need not care about point order. uvs (same count) default to planar ones.
  void face(const std::vector<Vec3>& points, Vec3 outward, const std::vector<Vec2>& uvs = {});
  // A flat quad a-b-c-d facing `outward`, with UVs a=(u,v) b=(u+w,v) c=(u+w,v+h) d=(u,v+h) from uv.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Rect uv = {0, 0, 1, 1});

  // Axis-aligned box (flat faces, UVs 0..1 on each face, or metres x uvPerMetre when that is > 0).
  void box(Vec3 center, Vec3 size, float uvPerMetre = 0);
  // Cylinder or truncated cone standing on `base` along +Y. smooth = shared normals on the side.
  void frustum(Vec3 base, float radiusBottom, float radiusTop, float height, int segments, bool smooth = true,
               bool caps = true);
  void cylinder(Vec3 base, float radius, float height, int segments, bool smooth = true, bool caps = true) {
    frustum(base, radius, radius, height, segments, smooth, caps);
  }
  void cone(Vec3 base, float radius, float height, int segments, bool smooth = false) {
    frustum(base, radius, 0, height, segments, smooth, true);
  }
  // UV sphere; smooth = shared normals, else one flat normal a facet (the low-poly look).
  void sphere(Vec3 center, float radius, int segments, int rings, bool smooth = true);
  // Up-facing rectangle in the XZ plane, divided into divX x divZ cells; UVs run 0..uvTiles.
  void plane(Vec3 center, Vec2 size, Vec2 uvTiles = {1, 1}, int divX = 1, int divZ = 1);
  // Extrudes a convex side profile given as (z, y) points across X. The half width goes linearly from
  // halfWidthBottom at the profile's lowest point to halfWidthTop at its highest (a taper, as on a car's
  // cabin). Side UVs run along the profile in metres.
  void extrudeX(const std::vector<Vec2>& profileZY, float halfWidthBottom, float halfWidthTop);

  const MeshData& data() const { return mesh_; }
  // Hands the mesh over and leaves the builder empty (colour and transforms stay).
  MeshData take();

 private:
  struct Xform {
    Mat4 m;
    float n[9];  // normal matrix
  };
  Vec3 toWorld(Vec3 p) const;
  Vec3 toWorldNormal(Vec3 n) const;

  MeshData mesh_;
  Color color_;
  std::vector<Xform> stack_;
};

}  // namespace rh::gfx
