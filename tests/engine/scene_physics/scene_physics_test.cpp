// SPDX-License-Identifier: MIT
// Physics and vehicles as the game sees them: components on scene objects, stepped frame by frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/vehicles/car.h"
#include "engine/vehicles/motorbike.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Counts the physics callbacks its object receives, with the other side's object name.
class ContactCounter : public Component {
 public:
  // Names are kept in order of arrival, so a doubled callback shows as {"Bay", "Bay"} and fails a
  // comparison with {"Bay"}.
  std::vector<std::string> enters, exits, hits;

 protected:
  void onTriggerEnter(Collider& other) override { enters.push_back(other.gameObject().name()); }
  void onTriggerExit(Collider& other) override { exits.push_back(other.gameObject().name()); }
  // The other side of a collision may have no object, so the pointer is checked before its name is
  // read.
  void onCollisionEnter(const Collision& c) override { hits.push_back(c.gameObject ? c.gameObject->name() : "?"); }
};

}  // namespace rh

using rh::ContactCounter;
RH_COMPONENT(ContactCounter) {}

namespace rh {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A new world for each test, with a ground box 1 m thick centred at y = -0.5. Its top is therefore
// at y = 0, and a 1 m crate lying on it has its centre at 0.5.
struct Scene {
  World w{[] { WorldOptions o; o.quietLog = true; return o; }()};
  Scene() {
    GameObject* ground = w.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->size = {600, 1, 600};
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame. Half a second is 30 frames, and a quotient of
    // 29.999 would otherwise be cut to 29.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) w.step(kFrame);
  }
  // Without a Rigidbody the box is a static collider; tests that need a falling crate add one to
  // the returned object.
  GameObject* box(const char* name, Vec3 at, Vec3 size, bool trigger, const char* tag = "Untagged") {
    GameObject* o = w.createObject(name);
    o->transform().setPosition(at);
    o->setTag(tag);
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  // Yaw is in degrees about the vertical axis, and 0 faces along +z, the way the tests lay out
  // their bays, walls and ridges.
  GameObject* vehicle(const char* name, VehicleKind kind, Vec3 at, float yaw = 0) {
    GameObject* v = w.createObject(name);
    v->setTag("Player");
    v->transform().setPositionAndRotation(at, Quat::euler(0, yaw, 0));
    v->addComponent<Rigidbody>();
    v->addComponent<BoxCollider>()->size = {2, 1.5f, 4.5f};
    v->addComponent<CarController>()->kind = kind;
    return v;
  }
  GameObject* bike(const char* name, Vec3 at, float yaw = 0) {
    GameObject* v = w.createObject(name);
    v->setTag("Player");
    v->transform().setPositionAndRotation(at, Quat::euler(0, yaw, 0));
    v->addComponent<Rigidbody>();
    v->addComponent<BoxCollider>()->size = {0.6f, 1.2f, 2};
    v->addComponent<MotorbikeController>();
    return v;
  }
};

TEST(ScenePhysics, VehicleEnteringAParkPointFiresOneEnterOnBothSides) {
  Scene s;
  GameObject* car = s.vehicle("Car", VehicleKind::Car, {0, 0, 0});
  GameObject* bay = s.box("Bay", {0, 1, 20}, {4, 2, 6}, true, "ParkPoint");
  auto* carSide = car->addComponent<ContactCounter>();
  auto* baySide = bay->addComponent<ContactCounter>();
  // Half a second without throttle lets the car settle before it drives off.
  s.run(0.5f);
  car->getComponent<CarController>()->throttleInput = 0.6f;
  // Stops at the first enter, or after 600 frames (10 s) if the bay is never reached, so a failure
  // cannot hang the test.
  for (int i = 0; i < 600 && carSide->enters.empty(); ++i) s.w.step(kFrame);
  car->getComponent<CarController>()->throttleInput = 0;
  car->getComponent<CarController>()->handbrakeInput = 1;
  // The counters keep listening while the car brakes; a second enter in these two seconds would
  // break the comparisons below.
  s.run(2);
  EXPECT_EQ(carSide->enters, std::vector<std::string>{"Bay"});
  EXPECT_EQ(baySide->enters, std::vector<std::string>{"Car"});
  EXPECT_TRUE(carSide->hits.empty()) << "a trigger has no contact response";
}

TEST(ScenePhysics, KinematicStopsABodyWhereItIsAndDynamicLetsItGo) {
  Scene s;
  GameObject* crate = s.box("Crate", {0, 20, 0}, {1, 1, 1}, false);
  auto* rb = crate->addComponent<Rigidbody>();
  s.run(0.5f);
  // Free fall at 9.8 m/s² covers about 1.2 m in half a second, from 20 to about 18.8. Passing 19.5
  // shows the body was really moving before it is stopped.
  float falling = crate->transform().position().y;
  ASSERT_LT(falling, 19.5f);
  rb->setKinematic(true);
  s.run(0.5f);
  EXPECT_NEAR(crate->transform().position().y, falling, 0.05f);
  // The crate must fall again by itself: nothing pushes it, so a body left asleep or still held
  // would stay at `falling`.
  rb->setKinematic(false);
  s.run(0.5f);
  EXPECT_LT(crate->transform().position().y, falling - 0.5f);
}

// Static colliders that go, come back or are replaced in one frame hold things up at once: the
// records of removed colliders must not be mistaken for the new ones.
TEST(ScenePhysics, ReplacedAndReenabledStaticCollidersHoldACrate) {
  Scene s;
  GameObject* crate = s.box("Crate", {0, 8, 0}, {1, 1, 1}, false);
  crate->addComponent<Rigidbody>();
  s.box("Shelf", {0, 5, 0}, {4, 1, 4}, false);
  s.run(1.0f);
  // The shelf's top is at 5 + 0.5 and the crate's centre lies 0.5 above it, which gives 6.0. The
  // heights below follow the same sum: 2 + 0.5 + 0.5 = 3.0 for the lower shelf.
  ASSERT_NEAR(crate->transform().position().y, 6.0f, 0.1f) << "resting on the first shelf";
  // Swap the shelf for a lower one in the same frame, with many boxes made and dropped around it.
  s.w.destroy(s.w.find("Shelf"));
  s.w.step(kFrame);
  // Each junk box is destroyed before a step has run, so colliders come and go just ahead of the
  // new shelf. They start at x = 50, well away from the crate.
  for (int i = 0; i < 20; ++i) s.w.destroy(s.box("Junk", {50.0f + i * 3, 1, 50}, {1, 1, 1}, false));
  GameObject* low = s.box("LowShelf", {0, 2, 0}, {4, 1, 4}, false);
  s.run(1.5f);
  EXPECT_NEAR(crate->transform().position().y, 3.0f, 0.1f) << "resting on the lower shelf";
  // Off and on again within one frame: still there.
  low->getComponent<BoxCollider>()->setEnabled(false);
  // No step runs between the two calls, so the next one must find the shelf in place. If it were
  // lost, a second would be ample for the crate to reach the ground at 0.5.
  low->getComponent<BoxCollider>()->setEnabled(true);
  s.run(1.0f);
  EXPECT_NEAR(crate->transform().position().y, 3.0f, 0.1f);
  // Off for good: the crate falls to the ground.
  low->getComponent<BoxCollider>()->setEnabled(false);
  s.run(1.5f);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.1f);
}

// Static colliders are read again only when a transform at or above them changed: a shelf moved by
// itself, by its parent, by a grandparent it was moved under, or moved and destroyed in one frame.
TEST(ScenePhysics, StaticCollidersFollowMovesOfThemselvesAndEveryObjectAboveThem) {
  Scene s;
  GameObject* crate = s.box("Crate", {0, 8, 0}, {1, 1, 1}, false);
  crate->addComponent<Rigidbody>();
  GameObject* rack = s.w.createObject("Rack");
  GameObject* shelf = s.box("Shelf", {0, 5, 0}, {4, 1, 4}, false);
  // The rack stands at the origin, so the shelf's local height is 5 as well. From here its world
  // height is the sum of its own, the rack's and later the hall's.
  shelf->setParent(rack, true);
  // Two hundred boxes that never move, in ten rows of twenty at 3 m spacing, stand beside the few
  // that do. They start at x = 20 and z = 20, clear of the crate.
  for (int i = 0; i < 200; ++i) s.box("Still", {20.0f + (i % 20) * 3, 1, 20.0f + (i / 20) * 3}, {1, 1, 1}, false);
  s.run(1.0f);
  ASSERT_NEAR(crate->transform().position().y, 6.0f, 0.1f);
  struct Move {
    const char* what;
    std::function<void()> move;
    float restsAt;  // the crate's height after it
  };
  GameObject* hall = s.w.createObject("Hall");
  // The moves add up, so their order matters: the crate rests 1 m above the shelf's centre. After
  // the second the shelf is at 4 - 1 = 3 and the crate at 4. Under the hall it is at 4 - 1 - 2 =
  // 1, giving 2, and the last move takes it to 0.5, giving 1.5.
  const std::vector<Move> moves = {
      {"the shelf itself, down", [&] { shelf->transform().setLocalPosition({0, 4, 0}); }, 5.0f},
      {"its parent, down", [&] { rack->transform().setPosition({0, -1, 0}); }, 4.0f},
      {"moved under a grandparent that is lower", [&] { hall->transform().setPosition({0, -2, 0}); rack->setParent(hall, false); }, 2.0f},
      {"the grandparent, down", [&] { hall->transform().setPosition({0, -2.5f, 0}); }, 1.5f},
  };
  for (const Move& m : moves) {
    m.move();
    s.run(1.5f);
    EXPECT_NEAR(crate->transform().position().y, m.restsAt, 0.1f) << m.what;
  }
  // Moved, then gone within the frame: the step must not reach for it.
  GameObject* doomed = s.box("Doomed", {40, 1, 0}, {1, 1, 1}, false);
  // A few steps first, so the physics has seen this box before it is moved and destroyed with no
  // step in between.
  s.run(0.1f);
  doomed->transform().setPosition({41, 1, 0});
  s.w.destroy(doomed);
  s.run(0.2f);
  EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.1f);
}

TEST(ScenePhysics, ConstraintTenHoldsXAndZWhileYMoves) {
  Scene s;
  GameObject* crate = s.box("Crate", {3, 10, -2}, {1, 1, 1}, false);
  auto* rb = crate->addComponent<Rigidbody>();
  rb->setConstraints(FreezePositionX + FreezePositionZ);
  s.run(0.1f);
  // Unconstrained, 5 m/s for half a second would carry the crate 2.5 m along x and z, far beyond
  // the 1e-3 allowed. The fall goes on meanwhile, so the body is held on two axes and not frozen
  // as a whole.
  rb->setVelocity({5, 0, 5});
  s.run(0.5f);
  Vec3 p = crate->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-3);
  EXPECT_NEAR(p.z, -2, 1e-3);
  EXPECT_LT(p.y, 9.5f);
}

TEST(ScenePhysics, HandbrakeAndNoThrottleStopAMovingCar) {
  Scene s;
  GameObject* v = s.vehicle("Car", VehicleKind::Car, {0, 0, 0});
  auto* car = v->getComponent<CarController>();
  s.run(0.5f);
  car->throttleInput = 1;
  s.run(4);
  // Without a real speed first, the stop below would pass for a car that had never moved.
  ASSERT_GT(car->speedKmh(), 30);
  // What the game does to stop the player: controls off, handbrake on, no throttle.
  car->setEnabled(false);
  car->canControl = false;
  car->handbrakeInput = 1;
  car->throttleInput = 0;
  s.run(6);
  // The absolute value keeps a car that is rolling backwards from passing as stopped.
  EXPECT_LT(std::fabs(car->speedKmh()), 1.0f);
}

TEST(ScenePhysics, ResetPutsARolledCarUprightKeepingItsHeading) {
  Scene s;
  GameObject* v = s.vehicle("Car", VehicleKind::Car, {0, 0, 0}, 30);
  s.run(0.5f);
  // A roll of 170 degrees and not 180 leaves the car slightly tilted on its roof, with the heading
  // still at 30.
  v->transform().setRotation(Quat::euler(0, 30, 170));  // on its roof
  s.run(1.5f);
  v->getComponent<CarController>()->resetPosition();
  s.run(2);
  Vec3 up = v->transform().up();
  // An up.y of 0.98 allows a lean of about 11 degrees.
  EXPECT_GT(up.y, 0.98f);
  Vec3 fwd = v->transform().forward();
  // The heading is measured from +z towards +x: at 30 degrees forward is about (0.5, 0, 0.87), and
  // atan2(0.5, 0.87) gives 30 back. The 8 degrees allow for turning while it lay on its roof and
  // settled.
  EXPECT_NEAR(std::atan2(fwd.x, fwd.z) * kRadToDeg, 30, 8);
}

// A route of 100 m with two right-angle corners, ending in a bay.
GameObject* route(Scene& s) {
  GameObject* r = s.w.createObject("Route");
  // The last point is the centre of the bay, which is 5 m wide, so a goal radius of 2.5 reaches
  // just to its sides.
  r->addComponent<AutopilotRoute>()->goalRadius = 2.5f;
  Vec3 pts[] = {{0, 0, 10}, {0, 0, 35}, {25, 0, 40}, {30, 0, 60}, {30, 0, 75}};
  for (Vec3 p : pts) s.w.createObject("P", r)->transform().setPosition(p);
  s.box("Bay", {30, 1, 75}, {5, 2, 10}, true, "ParkPoint");
  return r;
}

TEST(ScenePhysics, AutopilotParksATruckAndABikeAroundTwoCorners) {
  // The bike case carries a VehicleKind merely to fill the field; bike() takes none. `seconds` is
  // the time limit for the drive, not its expected length.
  struct Case { const char* name; bool bike; VehicleKind kind; float seconds; } cases[] = {
      {"truck", false, VehicleKind::Truck, 60}, {"bike", true, VehicleKind::Car, 40}};
  for (const Case& c : cases) {
    Scene s;
    route(s);
    GameObject* v = c.bike ? s.bike("Player", {0, 0, 0}) : s.vehicle("Player", c.kind, {0, 0, 0});
    auto* counter = v->addComponent<ContactCounter>();
    auto* driver = v->addComponent<AutoDriver>();
    // The test sets no throttle or steering here: AutoDriver does the driving while the loop steps
    // the world, for at most 3600 frames with the truck.
    for (int i = 0; i < static_cast<int>(c.seconds / kFrame) && !driver->arrived(); ++i) s.w.step(kFrame);
    EXPECT_TRUE(driver->arrived()) << c.name << " stopped at " << v->transform().position().x << ", "
                                   << v->transform().position().z;
    // One enter also means the vehicle did not leave the bay and come back in to park.
    EXPECT_EQ(counter->enters, std::vector<std::string>{"Bay"}) << c.name;
    if (c.bike) {
      EXPECT_FALSE(v->getComponent<MotorbikeController>()->crashed());
    }
  }
}

// A press reaches the wheels on the next physics step: from the key (or the on-screen button)
// going down to the steered wheels turning, and from its release to their turning back, well
// under 100 ms, for a car, a truck and a motorbike.
TEST(ScenePhysics, SteeringAnswersAKeyWithinATenthOfASecond) {
  for (int kind = 0; kind < 3; ++kind)
    for (bool key : {true, false}) {
      SCOPED_TRACE(testing::Message() << (kind == 2 ? "bike" : kind == 1 ? "truck" : "car") << (key ? ", key" : ", button"));
      Scene s;
      GameObject* v = kind == 2 ? s.bike("Player", {0, 0, 0})
                                : s.vehicle("Player", kind == 1 ? VehicleKind::Truck : VehicleKind::Car, {0, 0, 0});
      auto* controls = s.w.createObject("Controls")->addComponent<VehicleControls>();
      s.run(1);  // settled on its wheels
      auto wheel = [&]() -> float {
        if (auto* c = v->getComponent<CarController>()) return c->dynamics ? static_cast<Vehicle*>(static_cast<Car*>(c->dynamics))->steerAngle() : 0;
        auto* b = v->getComponent<MotorbikeController>();
        return b && b->dynamics ? static_cast<Vehicle*>(static_cast<Motorbike*>(b->dynamics))->steerAngle() : 0;
      };
      ASSERT_NEAR(wheel(), 0, 1e-4f);
      auto press = [&](bool down) {
        if (key) s.w.input().setKey(Key::D, down);
        else down ? controls->RightDown() : controls->RightUp();
      };
      auto lag = [&](auto moved) {
        float t = 0;
        for (; t < 0.5f && !moved(); t += kFrame) s.w.step(kFrame);
        return t;
      };
      press(true);
      EXPECT_LT(lag([&] { return wheel() > 0.01f; }), 0.1f);
      s.run(0.5f);
      const float held = wheel();
      EXPECT_GT(held, 0.05f);
      press(false);
      EXPECT_LT(lag([&] { return wheel() < held - 0.01f; }), 0.1f);
    }
}

TEST(ScenePhysics, SteeringModesSwitchAtOnce) {
  Scene s;
  GameObject* v = s.vehicle("Car", VehicleKind::Car, {0, 0, 0});
  auto* car = v->getComponent<CarController>();
  auto* controls = s.w.createObject("Controls")->addComponent<VehicleControls>();
  s.w.input().setAcceleration(Vec3{0.4f, -0.9f, 0});  // the device tilted to the right
  struct Case { SteeringMode mode; bool rightButton; float wheel; float steerSign; } cases[] = {
      {SteeringMode::TouchButtons, true, 0, 1},
      {SteeringMode::TouchButtons, false, 0, 0},
      {SteeringMode::Tilt, false, 0, 1},
      {SteeringMode::SteeringWheel, false, -0.5f, -1},
  };
  for (const Case& c : cases) {
    s.w.vehicleSettings().steering = c.mode;
    c.rightButton ? controls->RightDown() : controls->RightUp();
    controls->setWheel(c.wheel);
    s.run(0.5f);
    float got = car->steerInput;
    EXPECT_EQ((got > 0.05f) - (got < -0.05f), static_cast<int>(c.steerSign)) << static_cast<int>(c.mode) << " steer " << got;
  }
}

// Each world keeps its own handling and steering: what one world's level chose never reaches a
// car or the controls of another, and a new world starts with the HUDs' preset and the buttons.
TEST(ScenePhysics, VehicleSettingsBelongToTheirWorld) {
  Scene chosen, fresh;
  chosen.w.vehicleSettings() = {HandlingPreset::Arcade, SteeringMode::SteeringWheel};
  EXPECT_EQ(fresh.w.vehicleSettings().handling, HandlingPreset::SemiArcade);
  EXPECT_EQ(fresh.w.vehicleSettings().steering, SteeringMode::TouchButtons);
  struct Case { Scene* scene; HandlingPreset handling; float steerSign; } cases[] = {
      {&chosen, HandlingPreset::Arcade, -1},  // the wheel, turned left, wins over the right button
      {&fresh, HandlingPreset::SemiArcade, 1},
  };
  for (const Case& c : cases) {
    GameObject* v = c.scene->vehicle("Car", VehicleKind::Car, {0, 0, 0});
    auto* controls = c.scene->w.createObject("Controls")->addComponent<VehicleControls>();
    GameObject* wheel = c.scene->w.createObject("Wheel");
    controls->steeringWheel = wheel;
    controls->RightDown();
    controls->setWheel(-0.5f);
    c.scene->run(0.5f);
    EXPECT_EQ(wheel->activeSelf(), c.scene == &chosen);
    auto* car = v->getComponent<CarController>();
    ASSERT_NE(car->dynamics, nullptr);
    EXPECT_EQ(static_cast<Car*>(car->dynamics)->handling(), c.handling);
    float got = car->steerInput;
    EXPECT_EQ((got > 0.05f) - (got < -0.05f), static_cast<int>(c.steerSign)) << "steer " << got;
  }
}

TEST(ScenePhysics, MotorbikeCrashFiresTheCrashReactionOnce) {
  Scene s;
  // The wall's near face is at z = 24.5, straight ahead of a bike that starts at the origin facing
  // +z.
  s.box("Wall", {0, 1.5f, 25}, {20, 3, 1}, false);
  GameObject* v = s.bike("Bike", {0, 0, 0});
  auto* bike = v->getComponent<MotorbikeController>();
  int falls = 0;
  bike->addCrashListener([&] { ++falls; });
  s.run(0.5f);
  bike->throttleInput = 1;
  // Full throttle stays on for the whole eight seconds, so a bike pushing on after its fall would
  // have time to report a second one.
  s.run(8);
  EXPECT_EQ(falls, 1);
  EXPECT_TRUE(bike->crashed());
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// Terrain: a mesh collider naming a model holds that model's triangles at its object's scale.
TEST(ScenePhysics, MeshCollidersOfHillsHoldBodiesAtTheModelsHeight) {
  struct Case {
    const char* mesh;
    // The models reach their height through the object's y scale of 3. Were a hill missing, the
    // ball would drop to the ground box and rest at 0.5 instead of 3.5.
    float height;  // expected ground height under the ball
  } cases[] = {{"hill", 3}, {"ridge", 3}, {"plane", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    Scene s;
    GameObject* hill = s.w.createObject("Hill");
    hill->transform().setLocalScale({30, 3, 30});
    hill->addComponent<MeshCollider>()->mesh = c.mesh;
    GameObject* ball = s.w.createObject("Ball");
    ball->transform().setPosition({0, 6, 0});
    ball->addComponent<Rigidbody>();
    ball->addComponent<SphereCollider>()->radius = 0.5f;
    s.run(3);
    EXPECT_NEAR(ball->transform().position().y, c.height + 0.5f, 0.1f);
  }
}

TEST(ScenePhysics, ATruckClimbsOverARidge) {
  Scene s;
  GameObject* ridge = s.w.createObject("Ridge");
  ridge->transform().setPosition({0, 0, 40});
  ridge->transform().setLocalScale({30, 2, 60});
  ridge->addComponent<MeshCollider>()->mesh = "ridge";
  GameObject* truck = s.vehicle("Truck", VehicleKind::Truck, {0, 0, 0});
  auto* car = truck->getComponent<CarController>();
  car->autopilot = true;
  float highest = 0;
  // At most 25 seconds of frames, ending early once the truck is past the ridge at z = 80.
  for (int i = 0; i < 60 * 25 && truck->transform().position().z < 80; ++i) {
    car->throttleInput = 0.8f;
    s.w.step(kFrame);
    highest = std::max(highest, truck->transform().position().y);
  }
  EXPECT_GT(truck->transform().position().z, 80);
  // The highest point is checked from both sides: driving through the ridge would leave it near 0,
  // and a leap off the crest would take it above 2.3.
  EXPECT_NEAR(highest, 2, 0.3f);  // over the crest, on its wheels
  EXPECT_LT(truck->transform().position().y, 0.3f);
}

}  // namespace
}  // namespace rh
