// SPDX-License-Identifier: MIT
// The celebration camera circles its target in game time, looking at it, and stands still while paused.
#include <gtest/gtest.h>

#include <cmath>

#include "game/controls/camrotate.h"
#include "platform/world.h"

namespace rh {
namespace {

TEST(CamRotate, CirclesTheTargetLookingAtItAndHoldsWhilePaused) {
  World w([] {
    WorldOptions o;
    o.quietLog = true;
    return o;
  }());
  GameObject* target = w.createObject("Truck");
  GameObject* cam = w.createObject("Cam");
  cam->transform().setPosition({0, 4, -10});
  auto* orbit = cam->addComponent<camrotate>();
  orbit->Target = target;
  orbit->speed = 5;
  const float dt = 1.0f / 60.0f;
  w.step(dt);
  for (int i = 0; i < 60; ++i) w.step(dt);
  Vec3 p = cam->transform().position();
  EXPECT_NEAR(std::hypot(p.x, p.z), 10, 0.6f) << "about the same distance, drifting slowly outward";
  EXPECT_GT(p.x, 3.5f) << "moved to its right around the target";
  EXPECT_NEAR(p.y, 4, 0.3f);
  Vec3 toTarget = (target->transform().position() - cam->transform().position()).normalized();
  EXPECT_GT(dot(cam->transform().forward(), toTarget), 0.99f);
  w.time().setTimeScale(0);
  for (int i = 0; i < 60; ++i) w.step(dt);
  EXPECT_NEAR(cam->transform().position().x, p.x, 1e-4f);
  // The other way round with a negative speed.
  w.time().setTimeScale(1);
  orbit->speed = -5;
  for (int i = 0; i < 120; ++i) w.step(dt);
  EXPECT_LT(cam->transform().position().x, p.x - 3);
}

}  // namespace
}  // namespace rh
