// SPDX-License-Identifier: MIT
// The code-built models and the mesh builder under them: valid meshes, outward-facing triangles (a face
// wound the wrong way is culled and leaves a hole), the documented sizes, origins and wheel anchors.
#include "engine/render/models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/render/mesh_builder.h"

namespace rh::gfx {
namespace {

// Triangles whose winding disagrees with their vertex normals (they would be culled from the front).
int inwardTriangles(const MeshData& m) {
  int bad = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices[m.indices[i]];
    const Vertex& b = m.vertices[m.indices[i + 1]];
    const Vertex& c = m.vertices[m.indices[i + 2]];
    Vec3 n = cross(b.position - a.position, c.position - a.position);
    if (n.length() < 1e-7f) continue;  // degenerate slivers at poles and tips
    if (dot(n, a.normal + b.normal + c.normal) <= 0) ++bad;
  }
  return bad;
}

void expectValid(const MeshData& m, const std::string& what) {
  ASSERT_FALSE(m.empty()) << what;
  ASSERT_EQ(m.indices.size() % 3, 0u) << what;
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
  for (const Vertex& v : m.vertices) {
    ASSERT_NEAR(v.normal.length(), 1.0f, 1e-3f) << what;
    ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z))
        << what;
  }
  EXPECT_EQ(inwardTriangles(m), 0) << what << " has triangles facing inwards";
}

// A model as it stands in a level: with its wheels at the documented anchors.
MeshData assembled(std::string_view name) {
  MeshData m = *models::build(name);
  const models::ModelInfo* info = models::info(name);
  if (info && !info->wheels.empty()) {
    MeshData wheel = *models::build(info->wheelModel);
    for (Vec3 w : info->wheels) m.append(wheel, Mat4::trs(w, Quat::identity(), Vec3::one()));
  }
  return m;
}

TEST(RenderModels, EveryNamedModelBuildsAsDocumented) {
  std::set<std::string_view> seen;
  ASSERT_GE(models::names().size(), 40u);
  for (std::string_view name : models::names()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(seen.insert(name).second) << "duplicate name";
    std::optional<MeshData> m = models::build(name);
    ASSERT_TRUE(m.has_value());
    expectValid(*m, std::string(name));
    const models::ModelInfo* info = models::info(name);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->tinted.empty());
    Bounds b = assembled(name).bounds();
    // The documented size holds within 10% on each axis (a few centimetres on flat axes); the height is
    // the top above the origin for models standing on the ground.
    const float got[3] = {b.size().x, info->centredOrigin ? b.size().y : b.max.y, b.size().z};
    const float doc[3] = {info->size.x, info->size.y, info->size.z};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], doc[k], std::max(doc[k] * 0.1f, 0.03f)) << "axis " << k;
    if (info->centredOrigin) {
      EXPECT_NEAR(b.center().x, 0, 0.05f);
      EXPECT_NEAR(b.center().y, 0, 0.06f);
    } else {
      EXPECT_NEAR(b.center().x, 0, b.size().x * 0.05f + 0.02f) << "centred across";
      if (info->mounted)
        EXPECT_GT(b.min.y, 0.2f) << "a mounted part sits on its vehicle";
      else
        EXPECT_NEAR(b.min.y, 0.02f, 0.025f) << "stands on the ground";
    }
    // Tinted models carry white parts to take the material colour.
    if (info->tinted != "none") {
      bool white = false;
      for (const Vertex& v : m->vertices) white |= v.color.r > 0.9f && v.color.g > 0.9f && v.color.b > 0.9f;
      EXPECT_TRUE(white) << "tinted parts are white in the vertex colour";
    }
  }
  EXPECT_FALSE(models::build("spaceship").has_value());
  EXPECT_EQ(models::info("spaceship"), nullptr);
}

TEST(RenderModels, VehiclesHaveRealSizesAndWheelsOnTheGround) {
  struct Case {
    const char* name;
    Vec3 size;
    size_t wheels;
  };
  const Case cases[] = {
      {"car", {1.8f, 1.5f, 4.2f}, 4},     {"car_hatch", {1.75f, 1.5f, 3.9f}, 4},
      {"truck", {2.5f, 3.2f, 8.0f}, 6},   {"motorbike", {0.8f, 1.2f, 2.1f}, 2},
      {"trailer", {2.5f, 3.3f, 8.6f}, 4}, {"car_pickup", {1.9f, 1.65f, 4.8f}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bounds b = assembled(c.name).bounds();
    EXPECT_NEAR(b.min.y, 0, 0.005f) << "the wheels stand on the ground";
    EXPECT_NEAR(b.size().x, c.size.x, c.size.x * 0.1f);
    EXPECT_NEAR(b.size().y, c.size.y, 0.12f);
    EXPECT_NEAR(b.size().z, c.size.z, c.size.z * 0.06f);
    const models::ModelInfo* info = models::info(c.name);
    ASSERT_EQ(info->wheels.size(), c.wheels);
    std::optional<MeshData> wheel = models::build(info->wheelModel);
    ASSERT_TRUE(wheel.has_value()) << info->wheelModel;
    // The wheel model is as big as the anchors say, and each anchor puts its wheel on the ground.
    EXPECT_NEAR(wheel->bounds().size().y * 0.5f, info->wheelRadius, 0.03f);
    for (Vec3 w : info->wheels) {
      EXPECT_NEAR(w.y, info->wheelRadius, 1e-4f);
      EXPECT_LE(std::fabs(w.x) + wheel->bounds().size().x * 0.5f, c.size.x * 0.5f + 0.05f)
          << "wheel sticks out";
    }
  }
  EXPECT_NEAR(models::build("traffic_cone")->bounds().size().y, 0.5f, 0.01f);
}

// The far versions of the hills: a half and a quarter of the lattice, each corner where the full
// one has it, in its colour, so a hill switching version far away keeps its shape and paint.
TEST(RenderModels, FarHillsKeepTheCornersOfTheFullOne) {
  EXPECT_FALSE(models::buildFar("box", 1));
  EXPECT_EQ(models::latticeCell("box"), 0.0f);
  for (const char* name : {"hill", "ridge"}) {
    MeshData full = *models::build(name);
    ASSERT_GT(models::latticeCell(name), 0.0f) << name;
    EXPECT_FALSE(models::buildFar(name, 0));
    EXPECT_FALSE(models::buildFar(name, 3));
    for (int level : {1, 2}) {
      SCOPED_TRACE(std::string(name) + " level " + std::to_string(level));
      std::optional<MeshData> far = models::buildFar(name, level);
      ASSERT_TRUE(far);
      EXPECT_EQ(far->triangleCount() << (2 * level), full.triangleCount());
      EXPECT_EQ(inwardTriangles(*far), 0);
      for (const Vertex& v : far->vertices) {
        bool found = false;
        for (const Vertex& f : full.vertices)
          if ((f.position - v.position).length() < 1e-5f) {
            found = true;
            EXPECT_NEAR(f.color.r, v.color.r, 1e-6f);
            EXPECT_NEAR(f.color.g, v.color.g, 1e-6f);
            EXPECT_NEAR(f.normal.y, v.normal.y, 1e-6f);
          }
        ASSERT_TRUE(found) << v.position.x << " " << v.position.z;
      }
    }
  }
}

TEST(RenderModels, RoadPiecesTileAndScroll) {
  // Parking bays: lines along both sides and the far end, open at -Z.
  for (auto [name, w, l] :
       {std::tuple{"parking_bay", 4.0f, 8.0f}, std::tuple{"parking_bay_truck", 4.5f, 12.0f}}) {
    SCOPED_TRACE(name);
    MeshData bay = *models::build(name);
    Vec3 s = bay.bounds().size();
    EXPECT_NEAR(s.x, w, 0.01f);
    EXPECT_NEAR(s.z, l, 0.01f);
    // The far end's line runs across from side to side; at the entry only short corner ticks.
    float farSpan = 0, entryInner = 1e9f;
    for (const Vertex& v : bay.vertices) {
      if (v.position.z > l * 0.5f - 0.2f) farSpan = std::max(farSpan, std::fabs(v.position.x));
      if (v.position.z < -l * 0.5f + 0.2f) entryInner = std::min(entryInner, std::fabs(v.position.x));
    }
    EXPECT_GT(farSpan, w * 0.5f - 0.3f);
    EXPECT_GT(entryInner, w * 0.5f - 0.7f) << "the entry side has a line across it";
  }
  // Road: 20 m long with V in 5 m units, so a V offset of 1 scrolls exactly one dash period.
  MeshData road = *models::build("road");
  float vMin = 1e9f, vMax = -1e9f;
  for (const Vertex& v : road.vertices)
    if (v.normal.y > 0.9f) {
      EXPECT_NEAR(v.uv.y, (v.position.z + 10.0f) / 5.0f, 1e-4f);
      vMin = std::min(vMin, v.uv.y);
      vMax = std::max(vMax, v.uv.y);
    }
  EXPECT_NEAR(vMax - vMin, 4.0f, 1e-4f);
  // Route arrow: V grows along +Z (the way it points).
  MeshData arrow = *models::build("arrow");
  for (const Vertex& a : arrow.vertices)
    for (const Vertex& b : arrow.vertices)
      if (b.position.z > a.position.z + 0.01f) {
        ASSERT_GT(b.uv.y, a.uv.y);
      }
}

TEST(RenderMeshBuilder, PrimitivesFaceOutwardUnderAnyTransform) {
  const Mat4 transforms[] = {
      Mat4::identity(), Mat4::trs({1, 2, 3}, Quat::euler(30, 45, 10), {2, 0.5f, 1}),
      Mat4::trs({}, Quat::identity(), {-1, 1, 1}),  // mirrored
  };
  for (const Mat4& t : transforms) {
    MeshBuilder b;
    b.pushTransform(t);
    b.box({0, 0.5f, 0}, {1, 1, 2}, 0.5f);
    b.cylinder({2, 0, 0}, 0.5f, 1, 12, true);
    b.cylinder({4, 0, 0}, 0.5f, 1, 7, false);
    b.cone({6, 0, 0}, 0.5f, 1, 9, true);
    b.frustum({8, 0, 0}, 0.5f, 0.2f, 1, 9, true);
    b.sphere({10, 0, 0}, 0.5f, 10, 6, true);
    b.sphere({12, 0, 0}, 0.5f, 7, 5, false);
    b.plane({14, 0, 0}, {2, 3}, {4, 6}, 3, 2);
    b.extrudeX({{0, 0}, {2, 0}, {1.5f, 1}, {0.5f, 1.2f}}, 0.8f, 0.5f);
    b.popTransform();
    expectValid(b.data(), "primitives");
  }
}

TEST(RenderMeshBuilder, BoxPlaneAndAppendKeepTheirShape) {
  MeshBuilder b;
  b.setColor({1, 0, 0});
  b.box({0, 1, 0}, {2, 2, 4});
  MeshData box = b.take();
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_EQ(box.triangleCount(), 12u);
  EXPECT_EQ(box.bounds().min, Vec3(-1, 0, -2));
  EXPECT_EQ(box.bounds().max, Vec3(1, 2, 2));
  for (const Vertex& v : box.vertices) EXPECT_EQ(v.color, Color(1, 0, 0));
  EXPECT_TRUE(b.data().empty()) << "take() leaves the builder empty";

  b.plane({}, {10, 10}, {5, 2}, 4, 4);
  MeshData plane = b.take();
  EXPECT_EQ(plane.vertices.size(), 25u);
  float uMax = 0, vMax = 0;
  for (const Vertex& v : plane.vertices) {
    uMax = std::max(uMax, v.uv.x);
    vMax = std::max(vMax, v.uv.y);
    EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  }
  EXPECT_FLOAT_EQ(uMax, 5);
  EXPECT_FLOAT_EQ(vMax, 2);

  // Appending with a transform moves positions and turns normals with it.
  MeshData merged;
  merged.append(box, Mat4::trs({10, 0, 0}, Quat::euler(0, 90, 0), Vec3::one()));
  EXPECT_NEAR(merged.bounds().center().x, 10, 1e-4f);
  EXPECT_NEAR(merged.bounds().size().x, 4, 1e-4f);
  EXPECT_EQ(inwardTriangles(merged), 0);
  // Normals stay perpendicular to their faces under a non-uniform scale.
  MeshData squashed;
  MeshBuilder s;
  s.sphere({}, 1, 12, 8, false);
  squashed.append(s.take(), Mat4::trs({}, Quat::euler(0, 0, 30), {3, 0.5f, 1}));
  for (size_t i = 0; i < squashed.indices.size(); i += 3) {
    const Vertex& a = squashed.vertices[squashed.indices[i]];
    Vec3 e = squashed.vertices[squashed.indices[i + 1]].position - a.position;
    if (e.length() > 1e-4f) {
      EXPECT_NEAR(dot(e.normalized(), a.normal), 0, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace rh::gfx
