// SPDX-License-Identifier: MIT
// The motorbike: resting spawn, balance through turns, and the crash that throws the rider off
// exactly once.
#include "engine/vehicles/motorbike.h"

#include <gtest/gtest.h>

#include "tests/engine/vehicles/vehicle_scene.h"

namespace rh {
namespace {

using test::kDt;

// Rides a motorbike over flat ground and checks when it counts as crashed and when it does not.
// drive() sends the same input before each step, and the bike reports a crash through onCrash,
// crashed() and crashCount(). Tests that count crashes hook onCrash before the first step, so that
// none is missed. Walls, poses and velocities are set directly in the world.
struct VehicleMotorbike : ::testing::Test {
  PhysicsWorld world;
  void SetUp() override { test::addFlatGround(world); }
  void drive(Motorbike& bike, VehicleInput in, float seconds) {
    int steps = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < steps; ++i) {
      bike.setInput(in);
      world.simulate(kDt);
    }
  }
  BodyId addWall(Vec3 at) {
    BodyDesc wall;
    wall.type = BodyType::Static;
    wall.position = at;
    wall.shapes = {ShapeDesc::box({5, 1.5f, 0.3f})};
    return world.createBody(wall);
  }
};

TEST_F(VehicleMotorbike, SpawnsAtRestingHeightAndStandsStill) {
  Motorbike bike(world, {}, {0, 0, 0});
  // Read before any step: the spawn itself must add the resting height to the ground point given.
  EXPECT_NEAR(bike.position().y, bike.restingHeight(), 1e-4f);
  drive(bike, {}, 2);
  EXPECT_FALSE(bike.crashed());
  EXPECT_NEAR(bike.position().y, bike.restingHeight(), 0.02f);
  EXPECT_LT(std::fabs(bike.lean()), 0.02f);
  EXPECT_EQ(bike.groundedWheels(), 2);
  EXPECT_NEAR(bike.desc().mass, 250.0f, 1.0f);
}

TEST_F(VehicleMotorbike, LeansIntoTurnsWithoutFallingOver) {
  Motorbike bike(world);
  int crashes = 0;
  bike.onCrash = [&] { ++crashes; };
  float maxLean = 0, leanSum = 0;
  int samples = 0;
  for (int i = 0; i < 20 * 60; ++i) {
    // Straight for 180 steps, then the sign follows blocks of 240: right up to step 239, left from
    // 240 to 479, right from 480 to 719, and so on.
    float steer = i < 3 * 60 ? 0.0f : (i / (4 * 60)) % 2 == 0 ? 0.35f : -0.35f;  // slalom of long arcs
    bike.setInput({bike.speedKmh() < 35 ? 0.6f : 0.0f, 0, 0, steer});
    world.simulate(kDt);
    maxLean = std::max(maxLean, std::fabs(bike.lean()));
    // Takes only the later half of each right-hand block, for instance steps 601 to 719, when the
    // lean has had time to build up after the change of side.
    if (steer > 0 && i % (4 * 60) > 2 * 60) {
      leanSum += bike.lean();
      ++samples;
    }
  }
  EXPECT_EQ(crashes, 0);
  EXPECT_FALSE(bike.crashed());
  ASSERT_GT(samples, 0);
  EXPECT_GT(leanSum / static_cast<float>(samples), 0.1f);  // steering right leans right
  // About 31 degrees.
  EXPECT_LT(maxLean, 0.55f);
  EXPECT_GT(distance(bike.position(), Vec3{}), 50.0f);
}

// A player holding full steering at speed: the bike turns as sharply as it can lean for, and the
// rider stays on, either way and from walking pace to fast.
TEST_F(VehicleMotorbike, FullSteeringAtSpeedForTwoSecondsKeepsTheRider) {
  for (float kmh : {20.0f, 35.0f, 50.0f, 70.0f, 100.0f, 130.0f})
    for (float steer : {1.0f, -1.0f}) {
      SCOPED_TRACE(testing::Message() << kmh << " km/h, steer " << steer);
      PhysicsWorld w;
      test::addFlatGround(w);
      Motorbike bike(w);
      int crashes = 0;
      bike.onCrash = [&] { ++crashes; };
      for (int i = 0; i < 20 * 60 && bike.speedKmh() < kmh; ++i) {
        bike.setInput({1, 0, 0, 0});
        w.simulate(kDt);
      }
      ASSERT_GE(bike.speedKmh(), kmh - 1) << "up to speed";
      float turned = 0;  // rad, positive to the right
      Vec3 was = bike.forward();
      for (int i = 0; i < 2 * 60; ++i) {
        bike.setInput({1, 0, 0, steer});  // gas held on, as a player holds W with the arrow
        w.simulate(kDt);
        const Vec3 now = bike.forward();
        turned += std::atan2(cross(was, now).y, dot(was, now));
        was = now;
      }
      EXPECT_EQ(crashes, 0);
      EXPECT_LT(std::fabs(bike.lean()), 0.55f);
      // And it did turn, the way it was steered.
      EXPECT_GT(steer * turned, 0.3f);
    }
}

TEST_F(VehicleMotorbike, RidingIntoAWallThrowsTheRiderOffOnce) {
  addWall({0, 1.5f, 25});
  Motorbike bike(world);
  int crashes = 0;
  bike.onCrash = [&] { ++crashes; };
  drive(bike, {1, 0, 0, 0}, 6);
  EXPECT_EQ(crashes, 1);
  EXPECT_TRUE(bike.crashed());
  EXPECT_EQ(bike.crashCount(), 1);
  drive(bike, {1, 0, 0, 0}, 3);  // throttle does nothing now, and no second report
  EXPECT_EQ(crashes, 1);
  EXPECT_LT(std::fabs(bike.speedKmh()), 5.0f);

  // Back on the bike: the next crash counts again, once.
  world.setPose(bike.body(), {0, 0.6f, 5}, {});
  // Clears the crashed state but not the count, which goes on from 1 to 2 with the next impact.
  bike.reset();
  EXPECT_FALSE(bike.crashed());
  drive(bike, {}, 0.5f);
  EXPECT_FALSE(bike.crashed());
  drive(bike, {1, 0, 0, 0}, 6);
  EXPECT_EQ(crashes, 2);
  EXPECT_EQ(bike.crashCount(), 2);
}

TEST_F(VehicleMotorbike, TippingOverIsACrash) {
  Motorbike bike(world);
  int crashes = 0;
  bike.onCrash = [&] { ++crashes; };
  drive(bike, {}, 0.5f);
  // Rolled by 60 degrees with nothing to hit, so the tilt alone has to count as the crash.
  world.setPose(bike.body(), bike.position() + Vec3{0, 0.3f, 0}, Quat::euler(0, 0, 60));
  drive(bike, {}, 2);
  EXPECT_EQ(crashes, 1);
  EXPECT_TRUE(bike.crashed());
}

// A sudden loss of speed or a jump in position, caused by the world calls and not by an impact,
// must not throw the rider off.
TEST_F(VehicleMotorbike, FreezingOrTeleportingIsNotACrash) {
  Motorbike bike(world);
  int crashes = 0;
  bike.onCrash = [&] { ++crashes; };
  drive(bike, {1, 0, 0, 0}, 3);
  ASSERT_GT(bike.speedKmh(), 40.0f);
  world.setKinematic(bike.body(), true);  // velocity gone at once
  drive(bike, {1, 0, 0, 0}, 1);
  world.setKinematic(bike.body(), false);
  drive(bike, {1, 0, 0, 0}, 1);
  world.setPose(bike.body(), {0, bike.restingHeight(), 0}, {});
  // The new pose is paired with zero velocity, so the bike does not arrive still carrying its old
  // speed.
  world.setLinearVelocity(bike.body(), {});
  drive(bike, {}, 1);
  EXPECT_EQ(crashes, 0);
  EXPECT_FALSE(bike.crashed());
}

TEST_F(VehicleMotorbike, BrakingHardFromSpeedStaysUpright) {
  Motorbike bike(world);
  int crashes = 0;
  bike.onCrash = [&] { ++crashes; };
  drive(bike, {1, 0, 0, 0}, 4);
  ASSERT_GT(bike.speedKmh(), 60.0f);
  // Brake only. From over 60 km/h, or 16.7 m/s, to rest in 4 s takes more than 4 m/s² on average,
  // and the bike must not pitch over.
  drive(bike, {0, 1, 0, 0}, 4);
  EXPECT_LT(std::fabs(bike.speedKmh()), 0.5f);
  EXPECT_EQ(crashes, 0);
}

}  // namespace
}  // namespace rh
