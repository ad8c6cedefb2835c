// SPDX-License-Identifier: MIT
// A flat test ground for the vehicle tests, stepped with the fixed frame time.
#pragma once

#include <cmath>

#include "engine/physics/physics_world.h"

namespace rh::test {

constexpr float kDt = PhysicsWorld::kFixedDt;
constexpr uint64_t kGroundData = 1000;

inline BodyId addFlatGround(PhysicsWorld& w, float half = 600) {
  BodyDesc d;
  d.type = BodyType::Static;
  d.position = {0, -0.5f, 0};
  d.shapes = {ShapeDesc::box({half, 0.5f, half})};
  d.friction = 0.9f;
  d.userData = kGroundData;
  return w.createBody(d);
}

inline float headingDegrees(Quat q) {
  Vec3 f = q * Vec3::forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace rh::test
