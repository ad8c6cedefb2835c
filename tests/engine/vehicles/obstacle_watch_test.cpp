// SPDX-License-Identifier: MIT
// The watch on moving obstacles across a route: what blocks, when a driver waits and when it goes,
// and a truck on the autopilot timing a boom that falls across its lane on a cycle.
#include "engine/vehicles/obstacle_watch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicles/autopilot.h"
#include "engine/vehicles/car.h"
#include "tests/engine/vehicles/vehicle_scene.h"

namespace rh {
namespace {

using test::kDt;

// A straight lane 80 m along +Z; a boom 10 m long lies across it at z = 40, 1.1 m up, or stands
// lifted out of the way.
const std::vector<Vec3> kLane = {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}, {0, 0, 80}};
constexpr float kBoomZ = 40;

// Turning about its post 5.5 m from the lane's middle, on a cycle of 12 s.
ObstacleBox boom(bool down) {
  ObstacleBox b;
  b.id = 7;
  b.pivot = {5.5f, 1.1f, kBoomZ};
  b.reach = 10.6f;
  b.period = 12;
  if (down) {
    b.centre = {0, 1.1f, kBoomZ};
    b.half = {5, 0.22f, 0.22f};
  } else {  // turned up about its post beyond the lane's edge
    b.centre = {5.5f, 6.1f, kBoomZ};
    b.half = {0.22f, 5, 0.22f};
  }
  return b;
}

ObstacleWatchDesc truckWatch() {
  ObstacleWatchDesc d;
  d.halfWidth = 1.25f;
  d.halfLength = 4.2f;
  d.bottom = -1.3f;
  d.top = 2.2f;
  d.setOffAccel = 0.9f;
  d.reaction = 0.15f;
  d.lookInterval = 0.1f;
  return d;
}

TEST(ObstacleWatch, OnlyWhatIsInsideTheBodysCorridorBlocks) {
  struct Case {
    const char* what;
    ObstacleBox box;
    bool blocks;
  };
  ObstacleBox beside = boom(true), above = boom(true), low = boom(true);
  beside.centre.x = 9;      // along the far side of the kerb
  above.centre.y = 5;       // higher than the truck and its margin
  low.centre.y = -2;        // under the road
  const Case cases[] = {{"down across the lane", boom(true), true},
                        {"lifted by its post", boom(false), false},
                        {"beside the lane", beside, false},
                        {"above the roof", above, false},
                        {"below the ground", low, false}};
  for (const Case& c : cases) {
    ObstacleWatch w(truckWatch());
    w.setRoute(kLane);
    ObstacleBox still = c.box;
    still.reach = 0;  // nothing known of how it moves
    const float hold = w.look(0, 0, 0, 1.0f, {still});
    float from = 0, to = 0;
    EXPECT_EQ(w.stretch(7, from, to), c.blocks) << c.what;
    EXPECT_EQ(hold < Autopilot::kNoHold, c.blocks) << c.what;
    if (c.blocks) {
      // The boom's width along the lane, and the truck's front kept the stop gap short of it.
      EXPECT_NEAR(from, kBoomZ - 0.22f, 0.2f);
      EXPECT_NEAR(to, kBoomZ + 0.22f, 0.2f);
      EXPECT_NEAR(hold, from - truckWatch().stopGap - truckWatch().halfLength, 0.01f);
    }
  }
  // Lifted on a post from which it could fall across the lane: kept clear of until it has been
  // watched for one whole cycle without coming down.
  ObstacleWatch w(truckWatch());
  w.setRoute(kLane);
  float hold = 0;
  for (int i = 0; i <= 110; ++i) hold = w.look(0.1f * static_cast<float>(i), 0, 0, 1.0f, {boom(false)});
  EXPECT_LT(hold, kBoomZ - 10.6f - truckWatch().halfWidth) << "short of all it can reach";
  for (int i = 111; i <= 125; ++i) hold = w.look(0.1f * static_cast<float>(i), 0, 0, 1.0f, {boom(false)});
  EXPECT_GE(hold, Autopilot::kNoHold);
}

// A boom at rest is judged again from what was found of its points at the last look; as the
// vehicle rises and falls (a ramp, its springs), that must say what a first look at it would.
TEST(ObstacleWatch, ABoxAtRestLooksTheSameFromEveryHeightAsAtFirstSight) {
  ObstacleBox tilted = boom(true);
  tilted.axes[0] = Vec3{1, 0.3f, 0}.normalized();  // falling towards its tip
  tilted.axes[1] = Vec3{-0.3f, 1, 0}.normalized();
  tilted.reach = 0;
  ObstacleWatch kept(truckWatch());
  kept.setRoute(kLane);
  for (int i = 0; i <= 60; ++i) {
    const float baseY = -3.0f + 0.1f * static_cast<float>(i);
    ObstacleWatch fresh(truckWatch());
    fresh.setRoute(kLane);
    fresh.look(0, 0, 0, baseY, {tilted});
    float keptFrom = 0, keptTo = 0, from = 0, to = 0;
    kept.look(0.1f * static_cast<float>(i), 0, 0, baseY, {tilted});
    const bool seen = fresh.stretch(7, from, to);
    // The kept watch's stretch is all it has seen so far; a first look at each height gives what
    // blocks from there, and the two agree once the boom is in the corridor.
    if (seen) {
      ASSERT_TRUE(kept.stretch(7, keptFrom, keptTo)) << "at " << baseY;
      EXPECT_LE(keptFrom, from) << "at " << baseY;
      EXPECT_GE(keptTo, to) << "at " << baseY;
    }
  }
  // From the same height a watch that has seen the box many times and one that sees it once agree.
  ObstacleWatch once(truckWatch()), again(truckWatch());
  once.setRoute(kLane);
  again.setRoute(kLane);
  once.look(0, 0, 0, 0.4f, {tilted});
  for (int i = 0; i < 5; ++i) again.look(0.1f * static_cast<float>(i), 0, 0, i < 4 ? -5.0f : 0.4f, {tilted});
  float a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(once.stretch(7, a, b));
  ASSERT_TRUE(again.stretch(7, c, d));
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, d);
}

// A boom down for 4 s, up for 8 s, over and over, watched every 0.1 s by a truck standing where
// it waits for it.
TEST(ObstacleWatch, WaitsUntilAnOpeningLongEnoughHasBeenSeenThenGoesAsItLifts) {
  ObstacleWatch w(truckWatch());
  w.setRoute(kLane);
  auto down = [](float t) { return std::fmod(t, 12.0f) < 4.0f; };
  const float standing = kBoomZ - 0.22f - truckWatch().stopGap - truckWatch().halfLength;
  float firstGo = -1;
  for (int i = 0; i <= 400 && firstGo < 0; ++i) {
    const float t = 0.1f * static_cast<float>(i);
    const float hold = w.look(t, standing, 0, 1.0f, {boom(down(t))});
    if (hold >= Autopilot::kNoHold) firstGo = t;
  }
  // The first opening (4 to 12 s) is only watched: how long it lasts is not known until it ends.
  // The truck goes as the second lifts, 16 s in.
  EXPECT_NEAR(firstGo, 16.0f, 0.15f);
  EXPECT_NEAR(w.openSeconds(7), 8.0f - truckWatch().lookInterval, 0.15f);
  // Coming up late in an opening, with too little of it left to get through: it waits.
  ObstacleWatch late(truckWatch());
  late.setRoute(kLane);
  float hold = 0;
  for (int i = 0; i <= 225; ++i) {  // there at 22 s, 2 s before the second opening ends
    const float t = 0.1f * static_cast<float>(i);
    hold = late.look(t, t < 22 ? 0.0f : standing, 0, 1.0f, {boom(down(t))});
  }
  EXPECT_LT(hold, Autopilot::kNoHold);
  EXPECT_TRUE(late.waiting());
  // Already under the boom: it never stops there.
  ObstacleWatch under(truckWatch());
  under.setRoute(kLane);
  EXPECT_GE(under.look(0, kBoomZ - 2, 2, 1.0f, {boom(true)}), Autopilot::kNoHold);
}

// The truck on the autopilot along the lane, the boom falling and lifting on its cycle from a few
// different starting points: it is never under the boom while the boom is down, and parks at the
// end of the lane.
TEST(ObstacleWatch, ATruckOnTheAutopilotTimesTheBoom) {
  for (float phase : {0.0f, 3.0f, 5.0f, 8.0f, 10.5f}) {
    SCOPED_TRACE(phase);
    PhysicsWorld world;
    test::addFlatGround(world);
    const CarDesc desc = CarDesc::truck();
    Car truck(world, desc);
    Autopilot driver(AutopilotDesc::forVehicle(desc));
    driver.setRoute({kLane.begin(), kLane.end() - 1}, kLane.back(), 2);
    ObstacleWatch watch(truckWatch());
    watch.setRoute(driver.path());
    float t = 0, sinceLook = 1;
    auto down = [&](float at) { return std::fmod(at + phase, 12.0f) < 4.0f; };
    bool waited = false, underWhileDown = false;
    world.onFixedStep = [&](float dt) {
      t += dt;
      sinceLook += dt;
      if (sinceLook >= 0.1f) {
        sinceLook = 0;
        const float hold = watch.look(t, driver.progress(), truck.speedKmh() / 3.6f, truck.position().y, {boom(down(t))});
        if (hold < Autopilot::kNoHold) driver.setHold(hold);
        else driver.clearHold();
        waited = waited || (watch.waiting() && truck.speedKmh() < 0.5f && truck.position().z < kBoomZ);
      }
      truck.setInput(driver.drive(truck.position(), truck.rotation(), truck.speedKmh(), dt));
    };
    for (int steps = 0; steps < 60 * 90 && !driver.arrived(); ++steps) {
      world.simulate(kDt);
      const float z = truck.position().z;
      if (down(t) && z + desc.chassisHalfExtents.z > kBoomZ - 0.22f && z - desc.chassisHalfExtents.z < kBoomZ + 0.22f)
        underWhileDown = true;
    }
    EXPECT_TRUE(driver.arrived());
    EXPECT_FALSE(underWhileDown);
    // Started with the boom down or about to fall, so it stood and waited at least once.
    if (phase == 0.0f || phase == 10.5f) {
      EXPECT_TRUE(waited);
    }
  }
}

}  // namespace
}  // namespace rh
