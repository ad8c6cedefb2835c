// SPDX-License-Identifier: MIT
// The autopilot drives each vehicle kind along a route with two corners into a goal 100 m away
// and stops there; and its inputs for a few plain situations.
#include "engine/vehicles/autopilot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/vehicles/car.h"
#include "engine/vehicles/motorbike.h"
#include "tests/engine/vehicles/vehicle_scene.h"

namespace rh {
namespace {

using test::kDt;

// 40 m ahead, 30 m to the right, 30 m ahead again: 100 m of road, two right-angle corners.
const std::vector<Vec3> kRoute = {{0, 0, 0}, {0, 0, 40}, {30, 0, 40}};
const Vec3 kGoal{30, 0, 70};
constexpr float kGoalRadius = 3;

struct AutopilotDrive : ::testing::TestWithParam<const char*> {};

TEST_P(AutopilotDrive, BringsTheVehicleIntoTheGoalAroundTwoCorners) {
  PhysicsWorld world;
  test::addFlatGround(world);
  std::string kind = GetParam();
  std::unique_ptr<Vehicle> vehicle;
  Motorbike* bike = nullptr;
  AutopilotDesc desc;
  if (kind == "bike") {
    auto b = std::make_unique<Motorbike>(world);
    bike = b.get();
    vehicle = std::move(b);
    desc = AutopilotDesc::bike();
  } else {
    CarDesc car = kind == "truck" ? CarDesc::truck() : kind == "tanker" ? CarDesc::tanker() : CarDesc::car();
    vehicle = std::make_unique<Car>(world, car);
    desc = AutopilotDesc::forVehicle(car);
  }
  int crashes = 0;
  if (bike) bike->onCrash = [&] { ++crashes; };
  Autopilot driver(desc);
  driver.setRoute(kRoute, kGoal, kGoalRadius);
  world.onFixedStep = [&](float dt) {
    vehicle->setInput(driver.drive(vehicle->position(), vehicle->rotation(), vehicle->speedKmh(), dt));
  };
  float offRoute = 0;
  int steps = 0;
  for (; steps < 60 * 60 && !driver.arrived(); ++steps) {
    world.simulate(kDt);
    Vec3 p = vehicle->position();
    // Distance from the nearest leg of the route.
    float d = std::min({std::fabs(p.x) + std::max(0.0f, p.z - 40), std::fabs(p.z - 40) + std::max(0.0f, -p.x) +
                                                                        std::max(0.0f, p.x - 30),
                        std::fabs(p.x - 30) + std::max(0.0f, 40 - p.z)});
    offRoute = std::max(offRoute, d);
  }
  ASSERT_TRUE(driver.arrived()) << kind << " still " << driver.remainingDistance() << " m out";
  Vec3 p = vehicle->position();
  EXPECT_LT(distance(Vec3{p.x, 0, p.z}, kGoal), kGoalRadius) << kind;
  EXPECT_LT(std::fabs(vehicle->speedKmh()), 1.0f);
  EXPECT_LT(offRoute, 6.0f) << kind;
  EXPECT_LT(steps * kDt, 40.0f) << kind;
  EXPECT_EQ(crashes, 0);
  // Held on the handbrake once there.
  for (int i = 0; i < 120; ++i) world.simulate(kDt);
  EXPECT_EQ(vehicle->input().handbrake, 1.0f);
  EXPECT_LT(distance(vehicle->position(), p), 0.1f);
  if (bike) {
    EXPECT_FALSE(bike->crashed());
  }
}

INSTANTIATE_TEST_SUITE_P(Autopilot, AutopilotDrive, ::testing::Values("truck", "bike", "car", "tanker"));

TEST(AutopilotInputs, PlainSituations) {
  Autopilot driver(AutopilotDesc::car());
  // No route: stand still.
  VehicleInput in = driver.drive({}, {}, 0, kDt);
  EXPECT_EQ(in.handbrake, 1.0f);
  EXPECT_EQ(in.throttle, 0.0f);

  driver.setRoute({{0, 0, 0}, {0, 0, 50}}, {0, 0, 100}, 4);
  in = driver.drive({0, 0, 0}, {}, 0, kDt);
  EXPECT_GT(in.throttle, 0.0f);  // far from the goal and stopped: go
  EXPECT_NEAR(in.steer, 0.0f, 1e-3f);

  in = driver.drive({-3, 0, 10}, {}, 30, kDt);  // left of the road: steer right
  EXPECT_GT(in.steer, 0.1f);

  in = driver.drive({0, 0, 20}, Quat::euler(0, 180, 0), 0, kDt);  // facing back: full lock
  EXPECT_EQ(std::fabs(in.steer), 1.0f);

  in = driver.drive({0, 0, 90}, {}, 40, kDt);  // fast, 10 m short of the goal: brake
  EXPECT_GT(in.brake, 0.5f);
  EXPECT_EQ(in.throttle, 0.0f);

  in = driver.drive({0.5f, 0, 99}, {}, 0.2f, kDt);  // stopped inside: hold
  EXPECT_TRUE(driver.arrived());
  EXPECT_EQ(in.handbrake, 1.0f);
  EXPECT_EQ(in.throttle, 0.0f);

  driver.restart();
  EXPECT_FALSE(driver.arrived());
  EXPECT_NEAR(driver.remainingDistance(), 100.0f, 1e-3f);
}

}  // namespace
}  // namespace rh
