// SPDX-License-Identifier: MIT
// The props: cones, barriers, walls, trees, lamps, pumps, pipes, lifts, coins and stars.
#include "engine/render/model_parts.h"

namespace rh::gfx::models::parts {

// ---------------------------------------------------------------- props

MeshData trafficCone() {
  MeshBuilder b;
  // Centred at half its height, so the slab runs from the ground to y 0.04, where the first orange
  // band starts.
  box(b, kDark, {0, 0.02f, 0}, {0.4f, 0.04f, 0.4f});
  b.setColor(kOrange);
  // Each band starts at the height and radius where the one below ends: 0.04 + 0.16 = 0.20 at
  // radius 0.10, then 0.30 at 0.075 and 0.48 at 0.025. Change one and the next must follow, or the
  // outline gets a step. The last closes to a point at 0.50.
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
    // Six lengths run from x -1.5 to 1.5, so the pole ends on the post centres; the last one spans
    // 1.0 to 1.5.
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
    // 0.31 against the wall's 0.30 leaves each joint 5 mm proud on both faces, so the two surfaces
    // never coincide and flicker.
    box(b, kConcreteDark, {0, 0.55f, z}, {0.31f, 1.1f, 0.03f});
  }
  return b.take();
}

MeshData tree() {
  MeshBuilder b;
  b.setColor(kTrunk);
  // The trunk ends at y 2.0, inside the main crown, whose underside is at 2.9 - 1.45 = 1.45.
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
  // Base height, radius and height of each tier, matched by index. Every tier starts below the tip
  // of the one under it (0.9 + 1.8 = 2.7 against 2.1), so no gap shows between them.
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
  // The lamp head's underside is at 6.05 - 0.06 = 5.99; the lit panel hangs 5 mm below it, facing
  // down.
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
    // The body's faces are at z 0.21, so the glass floats 2 mm off them. Scaling z by 1.01 puts
    // the lighter panel another 2 mm out, on either side, since the sign scales with it.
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
  // The pipe's underside is at 0.8 - 0.2 = 0.6, exactly the top of the posts and crosspieces
  // below.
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


MeshData lift() {
  MeshBuilder b;
  box(b, kNearWhite, {0, 0.14f, 0}, {3.3f, 0.28f, 6.7f});
  hazard(b, {-1.65f, 0.15f, -3.5f}, {1.65f, 0.15f, -3.5f}, 0.3f, 0.3f, 0.4f);
  hazard(b, {-1.65f, 0.15f, 3.5f}, {1.65f, 0.15f, 3.5f}, 0.3f, 0.3f, 0.4f);
  // The side strips stop at the platform's ends, z 3.35 either way, while the cross strips lie
  // 0.15 further out.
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
  // 4.4 m reaches x 2.2 on both sides, flush with the columns' outer faces (2.05 + 0.15).
  for (float z : {-3.65f, 3.65f}) box(b, kYellow, {0, 4.05f, z}, {4.4f, 0.2f, 0.2f});
  return b.take();
}

MeshData coin() {
  MeshBuilder b;
  // The cylinder grows from its base, so the base is moved to z 0.05 and a 0.1 thick coin ends at
  // -0.05, centred on the origin.
  b.pushTransform(
      Mat4::trs({0, 0, 0.05f}, Quat::axisAngle({1, 0, 0}, -kPi / 2), Vec3::one()));  // axis +Y -> -Z
  b.setColor(kGoldDark);
  b.cylinder({}, 0.5f, 0.1f, 20, true);
  b.setColor(kGold);
  // Starting 0.01 early and running 0.02 longer raises the inner disc by 0.01 on both faces.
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
    // Measured from +Y, hence sine for x and cosine for y. Even points are the outer tips and odd
    // ones the notches, 36 degrees apart.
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
      // The modulo joins the last point back to the first, closing the outline.
      Vec2 a = pts[i], c = pts[(i + 1) % pts.size()];
      b.face({tip, {a.x, a.y, z}, {c.x, c.y, z}}, {0, 0, static_cast<float>(side)});
    }
  }
  b.setColor(kGoldDark);
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 a = pts[i], c = pts[(i + 1) % pts.size()];
    // The outline surrounds the origin, so an edge's midpoint also serves as its outward
    // direction.
    Vec2 mid = (a + c) * 0.5f;
    b.face({{a.x, a.y, -t}, {c.x, c.y, -t}, {c.x, c.y, t}, {a.x, a.y, t}}, {mid.x, mid.y, 0});
  }
  return b.take();
}

}  // namespace rh::gfx::models::parts
