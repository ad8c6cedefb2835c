// SPDX-License-Identifier: MIT
// Cars, trucks and trailers on a flat ground: triggers under the wheels, stopping with the
// handbrake, reset, freezing, controls, the trailer hitch, determinism and the test drive.
#include "engine/vehicles/car.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/vehicles/autopilot.h"
#include "engine/vehicles/vehicle_test.h"
#include "tests/engine/vehicles/vehicle_scene.h"

namespace rh {
namespace {

using test::kDt;

// Puts vehicles on flat ground, feeds them inputs, steps the physics world and checks what both
// report. The fixtures below build on this one: each test gets a fresh world, and its vehicles are
// locals of the test body, so they go before the world does. An input stays in force until the
// next setInput; its four numbers are throttle, brake, handbrake and steering. The lifetime and
// determinism tests make their own worlds, and the test drives read back the figures that
// runVehicleTest prints.
struct CarScene : ::testing::Test {
  PhysicsWorld world;
  void SetUp() override { test::addFlatGround(world); }
  // Steps on with whatever input was set last. The step count is rounded, not cut off: 0.5 s at 60
  // steps a second must give 30 steps even if the division lands just below 30.
  void run(float seconds) {
    int steps = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < steps; ++i) world.simulate(kDt);
  }
  // Full throttle straight ahead until the speed is reached (or 30 s).
  void driveUpTo(Vehicle& v, float kmh) {
    // Running out of steps is not reported, so a test that depends on the speed has to assert it
    // afterwards. Full throttle is still set on return if the loop ran at all.
    for (int i = 0; i < 30 * 60 && v.speedKmh() < kmh; ++i) {
      v.setInput({1, 0, 0, 0});
      world.simulate(kDt);
    }
  }
};

struct VehicleTrigger : CarScene {};

TEST_F(VehicleTrigger, ParkingBayOnTheGroundGivesOneEnterAndOneExitAndKeepsTheWheelsDown) {
  CarDesc desc = CarDesc::car();
  // Body, shape and trigger carry different numbers, so an event that mixed up its fields would
  // fail the checks below.
  desc.userData = 500;
  desc.shapeUserData = 501;
  Car car(world, desc);
  TriggerDesc bay;
  bay.shape = ShapeDesc::box({2.5f, 1.0f, 3.5f});
  bay.position = {0, 0, 25};  // half sunk into the ground, as bays are laid out
  bay.userData = 700;
  TriggerId bayId = world.createTrigger(bay);
  // A flat marker on the road, under the chassis: the wheel rays cross it and must look through.
  TriggerDesc marker;
  marker.shape = ShapeDesc::box({2.5f, 0.2f, 3.0f});
  marker.position = {0, 0, 12};
  marker.userData = 701;
  world.createTrigger(marker);

  std::vector<PhysicsEvent> events;
  float lowest = 10;
  int leastGrounded = 4;
  for (int i = 0; i < 10 * 60; ++i) {
    // Holds about 30 km/h, or 8.3 m/s. Ten seconds of that is roughly 80 m less the run-up, enough
    // to leave the bay at z = 25 and pass the 40 m asked for below.
    car.setInput({car.speedKmh() < 30 ? 0.6f : 0.0f, 0, 0, 0});
    world.simulate(kDt);
    // Drained after each step; other kinds of event, such as contacts, are dropped here.
    for (const PhysicsEvent& e : world.drainEvents())
      if (e.type == PhysicsEventType::TriggerEnter || e.type == PhysicsEventType::TriggerExit) events.push_back(e);
    // The first second is left out, while the car settles on its suspension and sets off. From
    // then on the worst step counts, since the final pose would hide a short drop or a lifted
    // wheel.
    if (i > 60) {
      lowest = std::min(lowest, car.position().y);
      leastGrounded = std::min(leastGrounded, car.groundedWheels());
    }
  }
  ASSERT_GT(car.position().z, 40.0f);  // drove through and out
  // Counts the events of both triggers, so the marker must raise none: the chassis passes above
  // it, and a wheel ray crossing it is no entry.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, PhysicsEventType::TriggerEnter);
  EXPECT_EQ(events[0].trigger, bayId);
  EXPECT_EQ(events[0].triggerUserData, 700u);
  EXPECT_EQ(events[0].body, car.body());
  EXPECT_EQ(events[0].bodyUserData, 500u);
  EXPECT_EQ(events[0].shapeUserData, 501u);
  EXPECT_EQ(events[1].type, PhysicsEventType::TriggerExit);
  EXPECT_EQ(events[1].bodyUserData, 500u);
  EXPECT_EQ(leastGrounded, 4);
  EXPECT_GT(lowest, car.restingHeight() - 0.05f);
}

// Takes WithParamInterface rather than TestWithParam, because CarScene already derives from
// ::testing::Test and a second copy of that base would make the fixture ambiguous.
struct CarStopping : CarScene, ::testing::WithParamInterface<const char*> {
  // Any name other than truck or tanker gives the plain car.
  CarDesc desc() const {
    std::string k = GetParam();
    return k == "truck" ? CarDesc::truck() : k == "tanker" ? CarDesc::tanker() : CarDesc::car();
  }
};

TEST_P(CarStopping, HandbrakeWithThrottleOffStopsAndHolds) {
  Car car(world, desc());
  driveUpTo(car, 40);
  ASSERT_GE(car.speedKmh(), 40.0f);
  car.setCanControl(false);  // as the game stops a vehicle: controls off, then the handbrake
  // Stays at -1 if the vehicle never falls below 0.5 km/h within ten seconds, which the assertion
  // after the loop turns into a failure.
  int stoppedAfter = -1;
  for (int i = 0; i < 10 * 60; ++i) {
    car.setInput({0, 0, 1, 0});
    world.simulate(kDt);
    if (std::fabs(car.speedKmh()) < 0.5f) {
      stoppedAfter = i;
      break;
    }
  }
  ASSERT_GE(stoppedAfter, 0) << "still at " << car.speedKmh() << " km/h";
  Vec3 p = car.position();
  // The handbrake input from the loop is still in force, so this checks that the vehicle holds
  // still for three seconds and does not creep.
  run(3);
  EXPECT_LT(distance(car.position(), p), 0.05f);
  EXPECT_EQ(car.groundedWheels(), car.wheelCount());
}

TEST_P(CarStopping, FreezingXAndZWithHandbrakeHoldsItInPlace) {
  // How the game parks a vehicle in a bay: freeze position X and Z, handbrake 1, throttle 0.
  Car car(world, desc());
  driveUpTo(car, 30);
  car.setCanControl(false);
  // Applied while the vehicle is still moving at about 30 km/h, so the freeze itself has to take
  // the motion out.
  world.setConstraints(car.body(), kFreezePositionX | kFreezePositionZ);
  Vec3 p = car.position();
  for (int i = 0; i < 120; ++i) {
    car.setInput({0, 0, 1, 0});
    world.simulate(kDt);
  }
  Vec3 q = car.position();
  // Compared exactly on purpose: a frozen axis may not move even by a rounding error.
  EXPECT_EQ(q.x, p.x);
  EXPECT_EQ(q.z, p.z);
  EXPECT_NEAR(q.y, car.restingHeight(), 0.1f);  // Y stays free: it still stands on its wheels
}

// Covers the whole CarStopping suite, including the full-lock test that follows: three tests times
// three vehicles makes nine runs.
INSTANTIATE_TEST_SUITE_P(VehicleStopping, CarStopping, ::testing::Values("car", "truck", "tanker"));

TEST_P(CarStopping, FullLockAtSpeedStaysOnItsWheels) {
  // The game's preset: a hard turn at speed must not roll the vehicle or spin it round.
  Car car(world, desc());
  ASSERT_EQ(car.handling(), HandlingPreset::SemiArcade);
  const float cruise = desc().mass > 5000 ? 50.0f : 60.0f;
  driveUpTo(car, cruise);
  float worstRoll = 0;
  int leastGrounded = car.wheelCount();
  for (int i = 0; i < 5 * 60; ++i) {
    car.setInput({car.speedKmh() < cruise ? 1.0f : 0.0f, 0, 0, 1});
    world.simulate(kDt);
    Vec3 right = car.rotation() * Vec3::right();
    // The height of the unit right vector is the sine of the roll. Rounding can push it just past
    // 1, where asin gives NaN, and std::max would then quietly keep the old value; hence the
    // clamp.
    worstRoll = std::max(worstRoll, std::fabs(std::asin(std::clamp(right.y, -1.0f, 1.0f))));
    leastGrounded = std::min(leastGrounded, car.groundedWheels());
    // The first second is for turning in. After it the yaw rate must stay positive, which is to
    // the right as steered, and below 2 rad/s, about 115 degrees a second.
    if (i > 60) {
      float yawRate = world.angularVelocity(car.body()).y;
      ASSERT_GT(yawRate, 0.0f) << "turning the wrong way at step " << i;
      ASSERT_LT(yawRate, 2.0f) << "spinning at step " << i;
    }
  }
  // 0.1 rad is a little under 6 degrees of roll.
  EXPECT_LT(worstRoll, 0.1f);
  EXPECT_EQ(leastGrounded, car.wheelCount());
  EXPECT_GT(car.speedKmh(), 15.0f);
}

TEST_F(VehicleTrigger, SteeringLockNarrowsWithSpeedExceptInRealistic) {
  // Both cars share one world, 10 m apart, and get the same inputs, so the handling preset is the
  // one setting that differs.
  Car semi(world, CarDesc::car(), {0, 0, 0});
  CarDesc realistic = CarDesc::car();
  realistic.handling = HandlingPreset::Realistic;
  Car real(world, realistic, {10, 0, 0});
  for (int i = 0; i < 30 * 60 && semi.speedKmh() < 90; ++i) {
    semi.setInput({1, 0, 0, 0});
    real.setInput({1, 0, 0, 0});
    world.simulate(kDt);
  }
  semi.setInput({0, 0, 0, 1});
  real.setInput({0, 0, 0, 1});
  run(0.5f);  // the wheel turns in over a few steps
  // The steering input has reached its full value, so the small wheel angle checked next comes
  // from a narrower lock and not from a wheel still turning in.
  EXPECT_FLOAT_EQ(semi.steering(), 1.0f);
  EXPECT_LT(semi.steerAngle(), 0.5f * semi.desc().maxSteerAngle);
  EXPECT_FLOAT_EQ(real.steerAngle(), realistic.maxSteerAngle);
}

struct VehicleReset : CarScene {};

TEST_F(VehicleReset, PutsARolledCarUprightAboveWhereItIs) {
  Car car(world, CarDesc::car(), {5, 0, 5}, Quat::euler(0, 30, 0));
  run(0.5f);
  world.setPose(car.body(), {5, 1.2f, 5}, Quat::euler(0, 30, 180));  // on its roof
  world.setAngularVelocity(car.body(), {0.5f, 0, 0.5f});
  run(2);
  // Makes sure the car really lies on its roof; otherwise the reset would have nothing to put
  // right.
  ASSERT_LT((car.rotation() * Vec3::up()).y, -0.9f);

  car.reset();
  EXPECT_GT((car.rotation() * Vec3::up()).y, 0.999f);
  EXPECT_NEAR(test::headingDegrees(car.rotation()), 30.0f, 1.0f);
  // Checked before any further step: reset leaves the car half a metre above its resting height
  // with no motion, and the two seconds after that let it drop onto its wheels.
  EXPECT_NEAR(car.position().y, car.restingHeight() + 0.5f, 0.05f);
  EXPECT_NEAR(car.position().x, 5.0f, 0.5f);
  EXPECT_EQ(world.linearVelocity(car.body()), Vec3{});
  EXPECT_EQ(world.angularVelocity(car.body()), Vec3{});
  run(2);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_NEAR(car.position().y, car.restingHeight(), 0.05f);
  EXPECT_GT((car.rotation() * Vec3::up()).y, 0.99f);
}

struct VehicleControls : CarScene {};

TEST_F(VehicleControls, SteeringRightTurnsTowardsPlusX) {
  Car car(world);
  for (int i = 0; i < 4 * 60; ++i) {
    car.setInput({0.4f, 0, 0, 1});
    world.simulate(kDt);
  }
  EXPECT_GT(car.position().x, 2.0f);
  EXPECT_GT(test::headingDegrees(car.rotation()), 20.0f);
}

TEST_F(VehicleControls, WithoutControlThrottleIsIgnoredAndEngineOffDropsTheRevs) {
  Car car(world);
  car.setCanControl(false);
  for (int i = 0; i < 120; ++i) {
    car.setInput({1, 0, 0, 1});
    world.simulate(kDt);
  }
  EXPECT_LT(std::fabs(car.speedKmh()), 0.5f);
  EXPECT_FLOAT_EQ(car.steering(), 0.0f);
  EXPECT_GT(car.engineRevs(), 0.1f);  // idling
  car.setEnabled(false);
  run(1);
  EXPECT_FLOAT_EQ(car.engineRevs(), 0.0f);
  car.setEnabled(true);
  car.setCanControl(true);
  // Set once; the car keeps accelerating on it through the whole run.
  car.setInput({1, 0, 0, 0});
  run(2);
  EXPECT_GT(car.speedKmh(), 15.0f);
  EXPECT_GT(car.engineRevs(), 0.3f);
  EXPECT_GE(car.gear(), 1);
}

TEST_F(VehicleControls, NegativeThrottleBrakesThenReversesSlowly) {
  Car car(world);
  driveUpTo(car, 30);
  car.setInput({-1, 0, 0, 0});
  // Long enough to brake from 30 km/h to a stop and then back up; speed reads negative in reverse.
  run(8);
  EXPECT_LT(car.speedKmh(), -5.0f);  // stopped, then backing up
  EXPECT_GT(car.speedKmh(), -car.desc().reverseTopSpeedKmh - 1.0f);
  EXPECT_EQ(car.gear(), -1);
}

TEST_F(VehicleControls, KinematicStopsTheCarAndDynamicLetsItDriveOn) {
  Car car(world);
  driveUpTo(car, 40);
  world.setKinematic(car.body(), true);
  Vec3 p = car.position();
  // Given while the body is kinematic and not repeated: once it is dynamic again, the same input
  // has to drive the car off.
  car.setInput({1, 0, 0, 0});
  run(1);
  EXPECT_EQ(car.position(), p);
  world.setKinematic(car.body(), false);
  run(3);
  EXPECT_GT(car.speedKmh(), 15.0f);
  EXPECT_EQ(car.groundedWheels(), 4);
  EXPECT_NEAR(car.position().y, car.restingHeight(), 0.1f);
}

TEST_F(VehicleControls, WheelPosesFollowTheChassisAndSpin) {
  Car car(world);
  run(0.5f);
  ASSERT_EQ(car.wheelCount(), 4);
  WheelPose before = car.wheelPose(0);
  EXPECT_TRUE(before.grounded);
  // The ground is at y = 0, so a hub one wheel radius up means the tyre just touches it.
  EXPECT_NEAR(before.position.y, car.desc().wheelRadius, 0.02f);  // the tyre touches the ground
  EXPECT_NEAR(before.position.x, car.desc().wheels[0].position.x, 0.01f);
  car.setInput({0.5f, 0, 0, 0});
  run(1);
  WheelPose after = car.wheelPose(0);
  EXPECT_GT(after.position.z, before.position.z + 0.5f);
  EXPECT_GT(angleBetween(before.rotation, after.rotation), 10.0f);
  // Spinning turns the wheel about its axle, so the axle must stay in line with the chassis
  // however far the wheel has rolled. The absolute value accepts an axle pointing either way.
  Vec3 axle = after.rotation * Vec3::right();
  EXPECT_GT(std::fabs(dot(axle, car.rotation() * Vec3::right())), 0.99f);
}

// Rough ground: at full throttle along +Z, a car or a truck on ground that holds it back slows by
// the ground's deceleration, never faster (overlapping pieces are one piece), to the speed the
// ground allows for its heading, and holds it there against the engine.
struct RoughCase {
  const char* what;
  bool truck;
  std::vector<Vec3> aways;  // one per overlapping piece
  float held;               // m/s it settles at
};

class RoughGround : public CarScene, public ::testing::WithParamInterface<RoughCase> {};

TEST_P(RoughGround, SlowsAtTheGroundsRateToTheSpeedItsHeadingAllows) {
  const RoughCase& r = GetParam();
  Car car(world, r.truck ? CarDesc::truck() : CarDesc::car());
  driveUpTo(car, r.truck ? 70.0f : 100.0f);
  float last = car.speedKmh() / 3.6f, hardest = 0;
  for (int i = 0; i < 4 * 60; ++i) {
    car.setInput({1, 0, 0, 0});
    // Added anew before each step; once the calls stop, the ground lets go. The numbers are the
    // slow speed, the speed for heading home and the deceleration. The car heads +Z, so with away
    // = (0.5, 0, -0.866) it heads 0.866 homewards and may do 2 + 6 * 0.866 = 7.2 m/s; heading out
    // or along gives 2.
    for (Vec3 away : r.aways) car.addGroundDrag({away, 2, 8, 60});
    world.simulate(kDt);
    const float now = car.speedKmh() / 3.6f;
    hardest = std::max(hardest, last - now);
    last = now;
  }
  EXPECT_NEAR(last, r.held, 0.25f);
  // At 60 m/s² a step of 1/60 s takes off 1 m/s. Three overlapping pieces that added up would take
  // off up to 3 and fail here; the lower bound below shows that the full rate is reached.
  EXPECT_LT(hardest, 60 * kDt * 1.05f) << "pulled harder than the ground's deceleration";
  EXPECT_GT(hardest, 60 * kDt * 0.8f);
  // Off the rough ground, it is a car again.
  car.setInput({1, 0, 0, 0});
  run(3);
  EXPECT_GT(car.speedKmh() / 3.6f, r.held + 2);
}

// The last argument names each case after its text, so those texts must be unique and hold just
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Headings, RoughGround,
    ::testing::Values(RoughCase{"HeadingOutCrawls", false, {{0, 0, 1}}, 2},
                      RoughCase{"AlongCrawls", false, {{1, 0, 0}}, 2},
                      RoughCase{"HeadingHomeDrivesOut", false, {{0, 0, -1}}, 8},
                      RoughCase{"HalfWayHomeInBetween", false, {{0.5f, 0, -0.866f}}, 2 + 6 * 0.866f},
                      RoughCase{"OverlappingPiecesAreOne", false, {{0, 0, 1}, {0.5f, 0, 0.866f}, {0, 0, 1}}, 2},
                      RoughCase{"ATruckToo", true, {{0, 0, 1}}, 2}),
    [](const ::testing::TestParamInfo<RoughCase>& i) { return std::string(i.param.what); });

TEST(VehicleLifetime, OutlivingTheWorldOrLosingTheBodyIsSurvived) {
  auto world = std::make_unique<PhysicsWorld>();
  test::addFlatGround(*world);
  Car lost(*world);
  auto orphan = std::make_unique<Car>(*world);
  world->destroyBody(lost.body());  // someone else destroyed the chassis
  lost.setInput({1, 0, 0, 1});
  // Steps the world with the bodiless car still around, so its part in the step has to cope with
  // the loss as well.
  for (int i = 0; i < 30; ++i) world->simulate(kDt);
  EXPECT_EQ(lost.speedKmh(), 0.0f);
  EXPECT_FALSE(lost.wheelPose(0).grounded);
  world.reset();
  orphan->setInput({1, 0, 0, 0});
  EXPECT_EQ(orphan->speedKmh(), 0.0f);
  // This is the car's own reset, called without a world; the next line is the pointer's reset,
  // which destroys the car.
  orphan->reset();
  orphan.reset();  // destroyed after its world: must not touch it
}

struct CarTrailer : CarScene, ::testing::WithParamInterface<JointKind> {};

TEST_P(CarTrailer, FollowsTheTruckThroughCorners) {
  Car truck(world, CarDesc::truck());
  // Neither vehicle is turned yet, so adding one hitch offset and taking off the other puts both
  // hitch points on the same spot, and the joint starts without a gap to pull shut.
  Car trailer(world, CarDesc::trailer(), truck.position() + CarDesc::truckHitch() - CarDesc::trailerHitch());
  // The trailer is a Car too, but gets no control and no input: what moves it is the joint.
  trailer.setCanControl(false);
  ASSERT_TRUE(world.isValid(
      world.createJoint(truck.body(), trailer.body(), CarDesc::truckHitch(), CarDesc::trailerHitch(), GetParam())));
  Autopilot driver(AutopilotDesc::truck());
  driver.setRoute({{0, 0, 0}, {0, 0, 40}, {30, 0, 40}}, {30, 0, 70}, 3);
  float worstGap = 0, leastUpright = 1;
  bool passedCorner = false;
  for (int i = 0; i < 60 * 60 && !driver.arrived(); ++i) {
    truck.setInput(driver.drive(truck.position(), truck.rotation(), truck.speedKmh(), kDt));
    world.simulate(kDt);
    // Turns each hitch offset by its body's rotation to get the world point; the distance between
    // the two shows how far the joint has stretched.
    Vec3 a = truck.position() + truck.rotation() * CarDesc::truckHitch();
    Vec3 b = trailer.position() + trailer.rotation() * CarDesc::trailerHitch();
    // Must come before the figures below: std::max would drop a NaN gap and let a broken trailer
    // pass.
    ASSERT_TRUE(test::finite(trailer.position()));
    worstGap = std::max(worstGap, distance(a, b));
    leastUpright = std::min(leastUpright, (trailer.rotation() * Vec3::up()).y);
    // Stays true once the trailer has been near the second corner at (30, 0, 40), which shows that
    // it followed the road round.
    passedCorner = passedCorner || (trailer.position().x > 20 && trailer.position().z > 35);
  }
  ASSERT_TRUE(driver.arrived());
  EXPECT_LT(worstGap, 0.05f);
  EXPECT_GT(leastUpright, 0.95f);
  EXPECT_TRUE(passedCorner);
  // Lined up behind the truck on the last leg.
  EXPECT_GT(dot(truck.position() - trailer.position(), truck.forward()), 8.0f);
  EXPECT_NEAR(test::headingDegrees(trailer.rotation()), test::headingDegrees(truck.rotation()), 15.0f);
  EXPECT_EQ(trailer.groundedWheels(), 4);
}

INSTANTIATE_TEST_SUITE_P(VehicleTrailer, CarTrailer, ::testing::Values(JointKind::HingeY, JointKind::Ball));

// Everything a run produces that could drift: poses of every body and the events.
std::vector<float> recordRun() {
  PhysicsWorld world;
  test::addFlatGround(world);
  Car car(world);
  // Six loose boxes in a row at x = -5 to 5, 2 m apart, just beyond the first corner at (0, 0,
  // 40).
  for (int i = 0; i < 6; ++i) {
    BodyDesc box;
    box.position = {2.0f * static_cast<float>(i) - 5, 0.5f, 42};
    box.shapes = {ShapeDesc::box({0.4f, 0.5f, 0.4f})};
    box.mass = 20;
    world.createBody(box);
  }
  TriggerDesc t;
  t.shape = ShapeDesc::box({3, 1, 3});
  t.position = {15, 0, 40};
  world.createTrigger(t);
  Autopilot driver(AutopilotDesc::car());
  driver.setRoute({{0, 0, 0}, {0, 0, 40}, {30, 0, 40}}, {30, 0, 70}, 3);
  std::vector<float> trace;
  // The callback holds references to the car and the driver, so the world may be stepped only
  // while both exist.
  world.onFixedStep = [&](float dt) { car.setInput(driver.drive(car.position(), car.rotation(), car.speedKmh(), dt)); };
  for (int i = 0; i < 15 * 60; ++i) {
    world.simulate(kDt);
    Vec3 p = car.position();
    Quat q = car.rotation();
    // Eight values a step, for the car alone; the boxes show up through its motion and through the
    // events, which add four values each.
    trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, car.engineRevs()});
    for (const PhysicsEvent& e : world.drainEvents())
      trace.insert(trace.end(), {static_cast<float>(e.type), e.relativeSpeed, e.point.x, e.point.z});
  }
  return trace;
}

TEST(VehicleDeterminism, TwoIdenticalRunsGiveIdenticalPoses) {
  std::vector<float> a = recordRun();
  std::vector<float> b = recordRun();
  // A different number of events changes the length, so this comes first and also keeps the index
  // below within both traces.
  ASSERT_EQ(a.size(), b.size());
  // Exact, and stops at the first difference, since later ones mostly follow from it. With no
  // events before it, value 1606 is step 200, offset 6: the rotation's w.
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first difference at value " << i;
}

TEST(VehicleTestDrive, PrintsPlausibleFiguresForEachKind) {
  struct Range {
    const char* kind;
    float topMin, topMax, accelMin, accelMax;
  };
  // For each kind: top speed, 0-50 time, braking distance, in that order; the comparisons at the
  // end go by these indices.
  std::map<std::string, std::array<float, 3>> figures;
  for (Range r : {Range{"car", 140, 180, 3, 5}, Range{"truck", 90, 110, 8, 14}, Range{"tanker", 75, 105, 10, 20},
                  Range{"bike", 120, 160, 1, 4}}) {
    std::ostringstream out;
    ASSERT_EQ(runVehicleTest(r.kind, out), 0) << out.str();
    // A figure that is never printed stays at 0 and fails its lower bound.
    float top = 0, accel = 0, brake = 0, cost = 0;
    std::istringstream in(out.str());
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
      ++lines;
      // sscanf returns the number of values read, so 1 means that the label matched and a figure
      // followed it.
      if (std::sscanf(line.c_str(), "top speed: %f km/h", &top) == 1) continue;
      if (std::sscanf(line.c_str(), "0-50 km/h: %f s", &accel) == 1) continue;
      if (std::sscanf(line.c_str(), "braking 50-0: %f m", &brake) == 1) continue;
      if (std::sscanf(line.c_str(), "step cost: %f us", &cost) == 1) continue;
      ADD_FAILURE() << "unexpected line: " << line;
    }
    EXPECT_EQ(lines, 4);
    EXPECT_NE(out.str().find("top speed: " + std::to_string(static_cast<int>(top))), std::string::npos);
    EXPECT_GE(top, r.topMin) << r.kind;
    EXPECT_LE(top, r.topMax) << r.kind;
    EXPECT_GE(accel, r.accelMin) << r.kind;
    EXPECT_LE(accel, r.accelMax) << r.kind;
    EXPECT_GT(brake, 5.0f) << r.kind;
    EXPECT_LT(brake, 40.0f) << r.kind;
    EXPECT_GT(cost, 0.0f);
    figures[r.kind] = {top, accel, brake};
  }
  // Heavier is slower off the line and longer to stop.
  EXPECT_GT(figures["truck"][1], figures["car"][1]);
  // The ranges overlap: a truck at 13 s and a tanker at 11 s would both pass them, so the order is
  // checked separately.
  EXPECT_GT(figures["tanker"][1], figures["truck"][1]);
  EXPECT_GT(figures["truck"][2], figures["car"][2]);
  EXPECT_GT(figures["tanker"][2], figures["truck"][2]);
  EXPECT_LT(figures["bike"][1], figures["car"][1]);
}

TEST(VehicleTestDrive, UnknownKindIsRefusedWithTheKnownOnes) {
  std::ostringstream out;
  // 2 is the refusal, as against 0 for a finished run; the message has to repeat the unknown word
  // and list the valid kinds.
  EXPECT_EQ(runVehicleTest("hovercraft", out), 2);
  EXPECT_NE(out.str().find("hovercraft"), std::string::npos);
  EXPECT_NE(out.str().find("truck, tanker, car or bike"), std::string::npos);
}

}  // namespace
}  // namespace rh
