// SPDX-License-Identifier: MIT
// The human-like pilot drives each vehicle kind with nothing but the on-screen buttons (digital
// steering, gas, brake, handbrake), looking again every 0.2 s: around two corners into a goal, and
// forwards past a bay and then backwards into it.
#include "engine/vehicles/human_pilot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/vehicles/car.h"
#include "engine/vehicles/motorbike.h"
#include "tests/engine/vehicles/vehicle_scene.h"

namespace rh {
namespace {

using test::kDt;

struct Course {
  const char* name;
  std::vector<Vec3> route;
  Vec3 goal;
  int reverseFrom;
};

// Two right-angle corners; and a stop 12 m past a bay on the right, then back round a 12 m arc into
// it (the bay opens towards -X at x = 12, its far end at x = 20).
const Course kCourses[] = {
    {"two corners", {{0, 0, 0}, {0, 0, 40}, {30, 0, 40}}, {30, 0, 70}, -1},
    {"reverse into a bay",
     {{0, 0, 0}, {0, 0, 20}, {0, 0, 44}, {0.72f, 0, 39.9f}, {3.51f, 0, 35.5f}, {7.9f, 0, 32.7f}, {12, 0, 32}},
     {18, 0, 32},
     3},
};

struct Case {
  const char* vehicle;
  int course;
};

struct HumanPilotDrive : ::testing::TestWithParam<Case> {};

TEST_P(HumanPilotDrive, ReachesTheGoalWithTheButtonsAlone) {
  const Case c = GetParam();
  const Course& course = kCourses[c.course];
  PhysicsWorld world;
  test::addFlatGround(world);
  const std::string kind = c.vehicle;
  std::unique_ptr<Vehicle> vehicle;
  Motorbike* bike = nullptr;
  HumanPilotDesc desc;
  if (kind == "bike") {
    auto b = std::make_unique<Motorbike>(world);
    bike = b.get();
    vehicle = std::move(b);
    desc = HumanPilotDesc::forVehicle(MotorbikeDesc{});
  } else {
    CarDesc car = kind == "truck" ? CarDesc::truck() : CarDesc::car();
    vehicle = std::make_unique<Car>(world, car);
    desc = HumanPilotDesc::forVehicle(car);
  }
  int crashes = 0;
  if (bike) bike->onCrash = [&] { ++crashes; };
  HumanPilot pilot(desc);
  pilot.setRoute(course.route, course.goal, 2.0f, course.reverseFrom);

  // Between looks the buttons stay as they are; the pedals act as the on-screen ones do.
  PilotButtons held;
  int looks = 0, changes = 0;
  float sinceLook = desc.reactionSeconds;
  bool reversed = false;
  float reverseTravel = 0;
  world.onFixedStep = [&](float dt) {
    sinceLook += dt;
    if (sinceLook + 1e-4f >= desc.reactionSeconds) {
      sinceLook = 0;
      PilotButtons b = pilot.decide(vehicle->position(), vehicle->rotation(), vehicle->speedKmh());
      ++looks;
      if (!(b == held)) ++changes;
      held = b;
      EXPECT_TRUE(b.steer == -1 || b.steer == 0 || b.steer == 1);
    }
    vehicle->setInput(pedalInput(held.gas ? 1.0f : 0.0f, held.brake ? 1.0f : 0.0f, held.handbrake ? 1.0f : 0.0f,
                                 static_cast<float>(held.steer), vehicle->speedKmh()));
    if (vehicle->speedKmh() < -0.5f) {
      reversed = true;
      reverseTravel += -vehicle->speedKmh() / 3.6f * dt;
    }
  };
  int steps = 0;
  for (; steps < 60 * 90 && !pilot.arrived(); ++steps) world.simulate(kDt);
  ASSERT_TRUE(pilot.arrived()) << kind << " on " << course.name << " at " << vehicle->position().x << ", "
                               << vehicle->position().z;
  Vec3 p = vehicle->position();
  EXPECT_LT(distance(Vec3{p.x, 0, p.z}, course.goal), 2.0f) << kind;
  EXPECT_EQ(crashes, 0) << kind;
  // Looks come every 0.2 s, and the buttons do not change at every one of them.
  EXPECT_NEAR(looks * desc.reactionSeconds, steps * kDt, 0.5f);
  EXPECT_LT(changes, looks);
  if (course.reverseFrom >= 0) {
    EXPECT_TRUE(reversed) << kind;
    EXPECT_GT(reverseTravel, 3.0f) << kind << " backed up only " << reverseTravel << " m";
    // Backed in: it points away from the bay's far end.
    EXPECT_LT((vehicle->rotation() * Vec3::forward()).x, -0.7f) << kind;
  } else {
    EXPECT_FALSE(reversed) << kind;
  }
}

INSTANTIATE_TEST_SUITE_P(HumanPilot, HumanPilotDrive,
                         ::testing::Values(Case{"truck", 0}, Case{"car", 0}, Case{"bike", 0}, Case{"truck", 1},
                                           Case{"car", 1}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.vehicle) + (info.param.course ? "_reversing" : "_corners");
                         });

// Driving by the screen: the way the guide arrow points steers, not the route; a sharp turn it
// shows and something close ahead in the view take the gas off and brake, and against it the
// brake (which backs up from a stop) backs off it with the wheel turned the other way. One look each, from a
// car at 30 km/h on a route straight along +Z to a goal far ahead.
TEST(HumanPilotSight, SteersTheWayTheArrowPointsAndBrakesForTurnsAndWhatIsInTheWay) {
  struct Look {
    const char* what;
    float arrowDeg;  // the arrow's heading, degrees right of the car's
    bool arrow;
    float clearAhead;
    int steer;
    bool gas, brake;
  };
  const Look looks[] = {
      {"arrow straight on", 0, true, 1e30f, 0, true, false},
      {"arrow a little right", 8, true, 1e30f, 1, true, false},
      {"arrow a little left", -8, true, 1e30f, -1, true, false},
      {"arrow sharp right", 80, true, 1e30f, 1, false, true},
      {"something 3 m ahead", 0, true, 3, 0, false, true},
      {"something 40 m ahead", 0, true, 40, 0, true, false},
      {"against something: backs off, wheel the other way", 8, true, 0.2f, -1, false, true},
      {"no arrow: the route", 80, false, 1e30f, 0, true, false},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(l.what);
    HumanPilot pilot(HumanPilotDesc::forVehicle(CarDesc::car()));
    pilot.setRoute({{0, 0, 0}, {0, 0, 100}}, {0, 0, 300}, 2.0f);
    PilotSight sight;
    sight.arrow = l.arrow;
    sight.arrowYaw = l.arrowDeg * kDegToRad;
    sight.arrowAt = {0, 2, 0};
    sight.clearAhead = l.clearAhead;
    const PilotButtons b = pilot.decide({0, 0, 0}, Quat::identity(), 30, &sight);
    EXPECT_EQ(b.steer, l.steer);
    EXPECT_EQ(b.gas, l.gas);
    EXPECT_EQ(b.brake, l.brake);
  }
}

TEST(AutopilotReverse, BacksIntoTheBayAfterStoppingAtTheTurningPoint) {
  PhysicsWorld world;
  test::addFlatGround(world);
  Car car(world, CarDesc::truck());
  Autopilot driver(AutopilotDesc::forVehicle(CarDesc::truck()));
  const Course& course = kCourses[1];
  driver.setRoute(course.route, course.goal, 2.0f, course.reverseFrom);
  bool sawReverse = false;
  world.onFixedStep = [&](float dt) {
    car.setInput(driver.drive(car.position(), car.rotation(), car.speedKmh(), dt));
    sawReverse = sawReverse || driver.reversing();
    // Never reversing before the turning point, never driving on after it.
    if (driver.reversing()) {
      EXPECT_LT(car.speedKmh(), 2.0f);
    }
  };
  for (int i = 0; i < 60 * 90 && !driver.arrived(); ++i) world.simulate(kDt);
  ASSERT_TRUE(driver.arrived()) << car.position().x << ", " << car.position().z;
  EXPECT_TRUE(sawReverse);
  EXPECT_LT((car.rotation() * Vec3::forward()).x, -0.7f);
}

}  // namespace
}  // namespace rh
