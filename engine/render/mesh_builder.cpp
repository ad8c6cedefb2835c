// SPDX-License-Identifier: MIT
// Meshes built in code: the primitives the game's models are assembled from.
#include "engine/render/mesh_builder.h"

#include <cmath>

#include "engine/render/render_math.h"

namespace rh::gfx {

namespace {

// Newell's method: a stable normal for a polygon whose points may be slightly off-plane.
Vec3 polygonNormal(const std::vector<Vec3>& p) {
  // The sum is not normalised: its length is twice the polygon's area, and it points to the side
  // from which the points run counterclockwise. (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Points on
  // one line give about zero, which face() has to handle.
  Vec3 n;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec3 a = p[i], b = p[(i + 1) % p.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

}  // namespace

// Covers every vertex, whether or not a triangle uses it. With no vertices the result keeps its
// inverted limits, so empty() on it is true.
Bounds MeshData::bounds() const {
  Bounds b;
  for (const Vertex& v : vertices) b.add(v.position);
  return b;
}

void MeshData::append(const MeshData& other, const Mat4& transform) {
  rmath::Mat3 nm = rmath::normalMatrix(transform);
  // Must be read before the loop adds vertices: it shifts the other mesh's indices past those
  // already here. With 24 vertices present, index 5 becomes 29.
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.reserve(vertices.size() + other.vertices.size());
  for (Vertex v : other.vertices) {
    v.position = transform.transformPoint(v.position);
    v.normal = (nm * v.normal).normalized();
    vertices.push_back(v);
  }
  indices.reserve(indices.size() + other.indices.size());
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

MeshBuilder::MeshBuilder() {
  Xform x;
  rmath::Mat3 n = rmath::normalMatrix(x.m);
  std::copy(std::begin(n.m), std::end(n.m), x.n);
  // This bottom entry is what lets the other methods read stack_.back() without a check;
  // popTransform() refuses to remove it.
  stack_.push_back(x);
}

void MeshBuilder::pushTransform(const Mat4& local) {
  Xform x;
  // The parent stands on the left, so a point goes through local first and then through the
  // transforms pushed earlier. The normal matrix is worked out here once per push rather than for
  // each vertex.
  x.m = stack_.back().m * local;
  rmath::Mat3 n = rmath::normalMatrix(x.m);
  std::copy(std::begin(n.m), std::end(n.m), x.n);
  stack_.push_back(x);
}

void MeshBuilder::popTransform() {
  if (stack_.size() > 1) stack_.pop_back();
}

Vec3 MeshBuilder::toWorld(Vec3 p) const { return stack_.back().m.transformPoint(p); }

Vec3 MeshBuilder::toWorldNormal(Vec3 n) const {
  rmath::Mat3 m;
  std::copy(std::begin(stack_.back().n), std::end(stack_.back().n), m.m);
  return (m * n).normalized();
}

// The transform and colour are baked in now, so a later push, pop or setColor leaves this vertex
// as it is. The returned index counts from the last take().
uint32_t MeshBuilder::vertex(Vec3 position, Vec3 normal, Vec2 uv) {
  mesh_.vertices.push_back({toWorld(position), toWorldNormal(normal), color_, uv});
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
  // A transform that mirrors (negative determinant) would turn faces inside out: swap to compensate.
  const float* m = stack_.back().m.m;
  // The triple product of the 3x3 part is its determinant; translation plays no part. A scale of
  // (-1, 1, 1) gives -1, so b and c are swapped. The test uses the current transform, so add a
  // triangle under the same one as its vertices.
  Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
  if (dot(c0, cross(c1, c2)) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Works in local space and leaves the transform to vertex() and triangle(). Each call adds its own
// vertices, so neighbouring faces share no normals and their edges stay hard.
void MeshBuilder::face(const std::vector<Vec3>& pts, Vec3 outward, const std::vector<Vec2>& uvs) {
  if (pts.size() < 3) return;
  Vec3 n = polygonNormal(pts);
  bool flip = dot(n, outward) < 0;
  n = (flip ? -n : n).normalized();
  // A unit normal has length 1, so anything below 0.5 means the points gave no usable direction.
  if (n.length() < 0.5f) n = outward.normalized();
  // Planar UVs when none are given: project onto the two axes the face spans most.
  Vec3 an{std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
  uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 uv;
    // Tested per point, so a list shorter than pts is completed with planar UVs. On a tie between
    // axes Y wins, then X.
    if (i < uvs.size())
      uv = uvs[i];
    else if (an.y >= an.x && an.y >= an.z)
      uv = {pts[i].x, pts[i].z};
    else if (an.x >= an.z)
      uv = {pts[i].z, pts[i].y};
    else
      uv = {pts[i].x, pts[i].y};
    vertex(pts[i], n, uv);
  }
  uint32_t count = static_cast<uint32_t>(pts.size());
  // A fan from the first point, hence the need for a convex outline: four points give (0,1,2) and
  // (0,2,3), or (0,2,1) and (0,3,2) when flipped.
  for (uint32_t i = 1; i + 1 < count; ++i) {
    if (flip)
      triangle(first, first + i + 1, first + i);
    else
      triangle(first, first + i, first + i + 1);
  }
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Rect uv) {
  face({a, b, c, d}, outward,
       {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}});
}

void MeshBuilder::box(Vec3 c, Vec3 s, float uvPerMetre) {
  Vec3 h = s * 0.5f;
  auto P = [&](float x, float y, float z) { return Vec3{c.x + x * h.x, c.y + y * h.y, c.z + z * h.z}; };
  // A 4 m side at 0.5 per metre gets UVs from 0 to 2.
  auto uvr = [&](float w, float hh) {
    return uvPerMetre > 0 ? Rect{0, 0, w * uvPerMetre, hh * uvPerMetre} : Rect{0, 0, 1, 1};
  };
  quad(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), {0, 1, 0}, uvr(s.x, s.z));       // top
  quad(P(-1, -1, 1), P(1, -1, 1), P(1, -1, -1), P(-1, -1, -1), {0, -1, 0}, uvr(s.x, s.z));  // bottom
  // The four upright faces begin with their bottom edge, so v grows upwards; uvr takes the a-b
  // length first, then b-c.
  quad(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), {1, 0, 0}, uvr(s.z, s.y));       // right
  quad(P(-1, -1, 1), P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), {-1, 0, 0}, uvr(s.z, s.y));  // left
  quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), {0, 0, 1}, uvr(s.x, s.y));       // front
  quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), {0, 0, -1}, uvr(s.x, s.y));  // back
}

void MeshBuilder::frustum(Vec3 base, float r0, float r1, float height, int segments, bool smooth, bool caps) {
  segments = std::max(segments, 3);
  auto ring = [&](int i, float r, float y) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vec3{base.x + std::sin(a) * r, base.y + y, base.z + std::cos(a) * r};
  };
  // Side normal tilts with the slope of the side.
  float slope = (r0 - r1) / std::max(height, 1e-6f);
  auto sideNormal = [&](float a) { return Vec3{std::sin(a), slope, std::cos(a)}.normalized(); };
  if (smooth) {
    uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    // One column more than there are segments: the last repeats the first position with u = 1,
    // otherwise the final segment would run its texture back to 0.
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      float u = static_cast<float>(i) / static_cast<float>(segments);
      vertex(ring(i, r0, 0), sideNormal(a), {u, 0});
      vertex(ring(i, r1, height), sideNormal(a), {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
      uint32_t b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
      // Going round from +Z towards +X, (b0, b1, t0) winds so its normal points out.
      triangle(b0, b1, t0);
      // At a cone's tip t0 and t1 coincide, so this triangle would have no area.
      if (r1 > 0) triangle(b1, t1, t0);
    }
  } else {
    for (int i = 0; i < segments; ++i) {
      float am = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
      // Taken at the middle of the facet, this only tells face() which side is outside; the stored
      // normal comes from the points.
      Vec3 out = sideNormal(am);
      float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
      if (r1 > 0)
        face({ring(i, r0, 0), ring(i + 1, r0, 0), ring(i + 1, r1, height), ring(i, r1, height)}, out,
             {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
      else
        face({ring(i, r0, 0), ring(i + 1, r0, 0), ring(i, 0, height)}, out, {{u0, 0}, {u1, 0}, {u0, 1}});
    }
  }
  if (caps) {
    auto cap = [&](float r, float y, Vec3 n) {
      // Skips the tip of a cone, and keeps the UV division below from dividing by zero.
      if (r <= 0) return;
      std::vector<Vec3> pts;
      std::vector<Vec2> uvs;
      for (int i = 0; i < segments; ++i) {
        Vec3 p = ring(i, r, y);
        pts.push_back(p);
        uvs.push_back({0.5f + (p.x - base.x) / (2 * r), 0.5f + (p.z - base.z) / (2 * r)});
      }
      face(pts, n, uvs);
    };
    cap(r0, 0, {0, -1, 0});
    cap(r1, height, {0, 1, 0});
  }
}

void MeshBuilder::sphere(Vec3 c, float radius, int segments, int rings, bool smooth) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto point = [&](int s, int r) {
    float th = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at top
    float ph = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    return Vec3{std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)};
  };
  if (smooth) {
    uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    for (int r = 0; r <= rings; ++r)
      for (int s = 0; s <= segments; ++s) {
        // A point on the unit sphere is also its own normal.
        Vec3 n = point(s, r);
        vertex(c + n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
      }
    uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        uint32_t a = first + r * stride + s, b = a + 1, d = a + stride, e = d + 1;
        // Rows go down from the top; columns go round from +Z towards +X.
        if (r > 0) triangle(a, d, b);
        // The bottom row's d and e meet at the pole, as a and b do in the top row, so each of
        // those rows gets one triangle a cell.
        if (r < rings - 1) triangle(b, d, e);
      }
  } else {
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        Vec3 a = point(s, r), b = point(s + 1, r), d = point(s, r + 1), e = point(s + 1, r + 1);
        Vec3 mid = (a + b + d + e).normalized();
        if (r == 0)
          face({c + a * radius, c + e * radius, c + d * radius}, mid);
        else if (r == rings - 1)
          face({c + a * radius, c + b * radius, c + d * radius}, mid);
        else
          face({c + a * radius, c + b * radius, c + e * radius, c + d * radius}, mid);
      }
  }
}

void MeshBuilder::plane(Vec3 c, Vec2 size, Vec2 uvTiles, int divX, int divZ) {
  divX = std::max(divX, 1);
  divZ = std::max(divZ, 1);
  // The grid has (divX + 1) * (divZ + 1) shared vertices: 2 x 1 cells make 6 vertices and 4
  // triangles.
  uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  for (int j = 0; j <= divZ; ++j)
    for (int i = 0; i <= divX; ++i) {
      float fx = static_cast<float>(i) / divX, fz = static_cast<float>(j) / divZ;
      vertex({c.x + (fx - 0.5f) * size.x, c.y, c.z + (fz - 0.5f) * size.y}, {0, 1, 0},
             {fx * uvTiles.x, fz * uvTiles.y});
    }
  uint32_t stride = static_cast<uint32_t>(divX + 1);
  for (int j = 0; j < divZ; ++j)
    for (int i = 0; i < divX; ++i) {
      uint32_t a = first + j * stride + i, b = a + 1, d = a + stride, e = d + 1;
      // cross(d - a, b - a) = (0,0,1) x (1,0,0) = +Y: up-facing.
      triangle(a, d, b);
      triangle(b, d, e);
    }
}

void MeshBuilder::extrudeX(const std::vector<Vec2>& prof, float hwBottom, float hwTop) {
  if (prof.size() < 3) return;
  float ymin = prof[0].y, ymax = prof[0].y;
  for (Vec2 p : prof) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  auto hw = [&](float y) {
    // With half widths 1 at y = 0 and 0.6 at y = 2, y = 1 gives 0.8. A profile without height uses
    // hwBottom throughout.
    float t = ymax > ymin ? (y - ymin) / (ymax - ymin) : 0.0f;
    return hwBottom + (hwTop - hwBottom) * t;
  };
  // Profile centre, to tell outward from inward on each side face.
  Vec2 mid;
  for (Vec2 p : prof) mid = mid + p;
  mid = mid * (1.0f / static_cast<float>(prof.size()));
  float along = 0;
  for (size_t i = 0; i < prof.size(); ++i) {
    Vec2 a = prof[i], b = prof[(i + 1) % prof.size()];
    Vec2 e = b - a;
    float len = std::sqrt(e.x * e.x + e.y * e.y);
    // Nearly coincident points give an edge no direction to build a normal from.
    if (len < 1e-5f) continue;
    Vec2 n2{e.y, -e.x};  // perpendicular in (z, y)
    Vec2 toMid = mid - a;
    // For the edge (0,0) to (2,0) with centre (1,0.5), n2 is (0,-2) and the dot product -1, so it
    // already points away and stays. This relies on the centre lying inside, as it does for a
    // convex profile.
    if (n2.x * toMid.x + n2.y * toMid.y > 0) n2 = n2 * -1.0f;
    Vec3 out{0, n2.y, n2.x};
    float ha = hw(a.y), hb = hw(b.y);
    face({{-ha, a.y, a.x}, {ha, a.y, a.x}, {hb, b.y, b.x}, {-hb, b.y, b.x}}, out,
         {{0, along}, {2 * ha, along}, {2 * hb, along + len}, {0, along + len}});
    along += len;
  }
  // Side caps: a fan of triangles, each flat (a tapered cap is not planar).
  for (int side = -1; side <= 1; side += 2) {
    Vec3 c{side * hw((ymin + ymax) * 0.5f), mid.y, mid.x};
    for (size_t i = 0; i < prof.size(); ++i) {
      Vec2 a = prof[i], b = prof[(i + 1) % prof.size()];
      // Both sides use the same point order, which is mirrored on one of them; the outward X
      // direction lets face() correct the winding.
      face({c, {side * hw(a.y), a.y, a.x}, {side * hw(b.y), b.y, b.x}}, {static_cast<float>(side), 0, 0},
           {{mid.x, mid.y}, {a.x, a.y}, {b.x, b.y}});
    }
  }
}

MeshData MeshBuilder::take() {
  MeshData out = std::move(mesh_);
  // A moved-from vector has no guaranteed contents, so the reset makes the builder truly empty.
  // Numbering restarts at 0, and indices from before must not be reused.
  mesh_ = {};
  return out;
}

}  // namespace rh::gfx
