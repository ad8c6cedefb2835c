// SPDX-License-Identifier: MIT
// Physics world: fixed stepping, bodies, kinematic switching, freeze constraints, trigger and
// collision events, joints and ray queries. Stepped with the fixed frame time; nothing sleeps.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rh {
namespace {

// Exercises PhysicsWorld through its public calls alone. Tests create bodies, triggers and joints
// from descriptions, advance time with simulate(), then read poses back by id or drain the queued
// events. The helpers fix a common scene: ground whose top face is at y = 0, and boxes of 10 kg
// with a half size of 0.5 by default, so a box at rest has its centre at y = 0.5. User data
// numbers tell bodies and shapes apart in events and ray hits. Events wait in the queue until
// drained, so a test that counts them must mind when it last drained.
constexpr float kDt = PhysicsWorld::kFixedDt;

BodyId addGround(PhysicsWorld& w, float half = 200, uint64_t userData = 1) {
  BodyDesc d;
  d.type = BodyType::Static;
  d.position = {0, -0.5f, 0};
  d.shapes = {ShapeDesc::box({half, 0.5f, half}, {}, 11)};
  d.userData = userData;
  return w.createBody(d);
}

// The mass is the same whatever the half size or type, which keeps impulses easy to reckon: 10
// units of impulse change the speed by 1 m/s.
BodyId addBox(PhysicsWorld& w, Vec3 p, BodyType type = BodyType::Dynamic, uint64_t userData = 2, float half = 0.5f) {
  BodyDesc d;
  d.type = type;
  d.mass = 10;
  d.position = p;
  d.shapes = {ShapeDesc::box({half, half, half}, {}, 21)};
  d.userData = userData;
  return w.createBody(d);
}

// Rounds to whole steps and passes exactly kDt each time, so no call comes near the cap on steps
// per call that one long simulate() would meet.
void run(PhysicsWorld& w, float seconds) {
  int steps = static_cast<int>(std::lround(seconds / kDt));
  for (int i = 0; i < steps; ++i) w.simulate(kDt);
}

// Keeps the order of the events, so the first element is the earliest of its type.
std::vector<PhysicsEvent> ofType(const std::vector<PhysicsEvent>& events, PhysicsEventType type) {
  std::vector<PhysicsEvent> out;
  for (const PhysicsEvent& e : events)
    if (e.type == type) out.push_back(e);
  return out;
}

TEST(PhysicsStepping, RunsWholeFixedStepsOfScaledTime) {
  PhysicsWorld w;
  int hooked = 0;
  float hookDt = 0;
  w.onFixedStep = [&](float dt) {
    ++hooked;
    hookDt = dt;
  };
  EXPECT_EQ(w.simulate(0), 0);  // a time scale of 0 stops physics
  EXPECT_EQ(w.simulate(kDt * 0.5f), 0);
  // The half step left over from the call before is kept, and this half completes it: 0.5 + 0.5 =
  // 1 step.
  EXPECT_EQ(w.simulate(kDt * 0.5f), 1);  // halves add up
  EXPECT_EQ(w.simulate(kDt), 1);
  EXPECT_EQ(w.simulate(1.0f / 30.0f), 2);
  EXPECT_EQ(w.simulate(1.0f), PhysicsWorld::kMaxStepsPerCall);  // a long frame is capped ...
  EXPECT_EQ(w.simulate(0), 0);                                  // ... and the rest dropped
  EXPECT_EQ(w.simulate(kDt), 1);
  // The sum of the calls above: 1 + 1 + 2 + 8 + 1, where 8 is the capped call. The hook runs once
  // for each step, not once for each simulate().
  EXPECT_EQ(hooked, 13);
  EXPECT_FLOAT_EQ(hookDt, kDt);
  EXPECT_EQ(w.stepCount(), 13u);
}

TEST(PhysicsStepping, StepListenersRunInOrderAndMayRemoveThemselves) {
  PhysicsWorld w;
  std::vector<int> calls;
  int second = 0;
  w.onFixedStep = [&](float) { calls.push_back(0); };
  w.addStepListener([&](float) { calls.push_back(1); });
  // The lambda captures second by reference because its id is known only after addStepListener
  // returns. That works since listeners are not called until simulate(). Removing itself in the
  // middle of a call must not upset the round in progress, and from the second step on only 0 and
  // 1 are recorded.
  second = w.addStepListener([&](float) {
    calls.push_back(2);
    w.removeStepListener(second);
  });
  w.simulate(kDt);
  w.simulate(kDt);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST(PhysicsBodies, BoxFallsOntoGroundAndRests) {
  PhysicsWorld w;
  addGround(w);
  BodyId box = addBox(w, {0, 3, 0});
  // Three seconds is ample: the drop of 2.5 m takes about 0.7 s, and the rest lets the box settle
  // before its speed is checked.
  run(w, 3);
  EXPECT_NEAR(w.position(box).y, 0.5f, 0.02f);
  EXPECT_NEAR(w.linearVelocity(box).length(), 0.0f, 0.05f);
}

// Static bodies go to the resting tree as they are made, ahead of any step: what rays find, and
// what lands on them, is the same whether the scenery is searched, moved or thinned out before the
// first step or after it.
TEST(PhysicsBodies, SceneryIsSearchedMovedAndThinnedBeforeTheFirstStepAsAfter) {
  for (bool steppedFirst : {false, true}) {
    SCOPED_TRACE(steppedFirst ? "after a step" : "before any step");
    PhysicsWorld w;
    std::vector<BodyId> tiles;
    for (int i = 0; i < 200; ++i) {  // a floor of tiles, row by row
      BodyDesc d;
      d.type = BodyType::Static;
      // Tile i has its centre at x = (i % 20) * 2 and z = (i / 20) * 2. With half sizes of 1 the
      // tiles touch without overlapping. Tile 57 is in column 17 of row 2, so it lies at (34, 4),
      // and tile 199 lies at (38, 18).
      d.position = {static_cast<float>(i % 20) * 2.0f, -0.5f, static_cast<float>(i / 20) * 2.0f};
      d.shapes = {ShapeDesc::box({1, 0.5f, 1})};
      d.userData = static_cast<uint64_t>(1000 + i);
      tiles.push_back(w.createBody(d));
    }
    if (steppedFirst) w.simulate(kDt);
    auto down = [&](float x, float z) { return w.raycast({x, 5, z}, {x, -5, z}); };
    for (int i : {0, 57, 199}) {
      auto hit = down(static_cast<float>(i % 20) * 2.0f, static_cast<float>(i / 20) * 2.0f);
      ASSERT_TRUE(hit.has_value()) << i;
      EXPECT_EQ(hit->bodyUserData, static_cast<uint64_t>(1000 + i));
    }
    w.destroyBody(tiles[57]);
    EXPECT_FALSE(down(34, 4).has_value()) << "the hole where tile 57 was";
    // Tile 58 starts next to the hole, at (36, 4). The move has to show at both ends, with the
    // tile found at its new place and gone from the old one, and no step is run in between.
    w.setPose(tiles[58], {100, -0.5f, 100}, Quat::identity());
    ASSERT_TRUE(down(100, 100).has_value());
    EXPECT_EQ(down(100, 100)->bodyUserData, 1058u);
    EXPECT_FALSE(down(36, 4).has_value());
    // Dropped over the tile at (10, 10), number 105, which neither the destroying nor the moving
    // has touched.
    BodyId box = addBox(w, {10, 2, 10});
    TriggerDesc t;
    t.shape = ShapeDesc::box({2, 2, 2});
    t.position = {10, 0, 10};
    w.createTrigger(t);
    run(w, 2);
    EXPECT_NEAR(w.position(box).y, 0.5f, 0.05f) << "rests on the floor";
    auto hit = down(38, 18);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->bodyUserData, 1199u);
  }  // and the world goes with the box on its floor and inside the trigger
}

TEST(PhysicsBodies, StaleIdsAreRecognised) {
  PhysicsWorld w;
  BodyId a = addBox(w, {0, 1, 0});
  w.destroyBody(a);
  BodyId b = addBox(w, {0, 1, 0});
  // An id is an index together with a generation. The equal indices show that comparing the index
  // alone would take the dead body for the new one.
  EXPECT_EQ(a.index, b.index);  // the slot is reused ...
  EXPECT_FALSE(w.isValid(a));   // ... under a new generation
  EXPECT_TRUE(w.isValid(b));
  w.destroyBody(a);  // a no-op, not a crash and not b
  EXPECT_TRUE(w.isValid(b));
  EXPECT_EQ(w.bodyCount(), 1);
  EXPECT_FALSE(w.isValid(BodyId{}));
}

TEST(PhysicsBodies, BadDescriptionsAreRefusedWithAReason) {
  Log log;
  log.setQuiet(true);
  PhysicsWorld w(&log);
  // A default description has no shapes and is dynamic, which is why the mesh below is refused
  // without its type being set.
  BodyDesc none;
  EXPECT_TRUE(w.createBody(none).isNull());
  EXPECT_TRUE(log.contains("without shapes"));

  BodyDesc mesh;
  mesh.shapes = {ShapeDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2})};
  EXPECT_TRUE(w.createBody(mesh).isNull());  // dynamic
  EXPECT_TRUE(log.contains("static bodies only"));

  BodyDesc badIndex;
  badIndex.type = BodyType::Static;
  // Three vertices allow indices 0 to 2, so the 3 is the first value out of range.
  badIndex.shapes = {ShapeDesc::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3})};
  EXPECT_TRUE(w.createBody(badIndex).isNull());
  EXPECT_TRUE(log.contains("past the 3 vertices"));

  BodyDesc massless;
  massless.mass = 0;
  massless.shapes = {ShapeDesc::sphere(1)};
  EXPECT_TRUE(w.createBody(massless).isNull());
  // Counts across all four attempts: a refused description must leave no half-made body behind.
  EXPECT_EQ(w.bodyCount(), 0);
}

TEST(PhysicsBodies, StaticMeshCarriesBodies) {
  PhysicsWorld w;
  BodyDesc ground;
  ground.type = BodyType::Static;
  // Both triangles are wound to face up. For the first, the edges from vertex 0 to 2 and from 0 to
  // 1 give (40, 0, 40) x (40, 0, 0) = (0, 1600, 0).
  ground.shapes = {ShapeDesc::mesh({{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2})};
  w.createBody(ground);
  BodyDesc ball;
  ball.position = {1, 2, 1};
  ball.shapes = {ShapeDesc::capsule(0.3f, 1.6f)};
  BodyId b = w.createBody(ball);
  run(w, 2);
  // Capsule height counts both caps: standing upright it rests with its centre 0.8 m up.
  EXPECT_NEAR(w.position(b).y, 0.8f, 0.03f);
}

// Grounds of the same triangles share their mesh: each still carries its own body, a body on one
// outlives the other ground being destroyed, and a ground made again afterwards carries too.
TEST(PhysicsBodies, GroundsOfTheSameTrianglesEachCarryBodies) {
  PhysicsWorld w;
  auto ground = [&](Vec3 at) {
    BodyDesc d;
    d.type = BodyType::Static;
    d.position = at;
    d.shapes = {ShapeDesc::mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2})};
    return w.createBody(d);
  };
  auto ball = [&](Vec3 at) {
    BodyDesc d;
    d.position = at;
    d.shapes = {ShapeDesc::sphere(0.5f)};
    return w.createBody(d);
  };
  BodyId near = ground({0, 0, 0}), far = ground({20, -3, 0});
  BodyId a = ball({0, 2, 0}), b = ball({20, -1, 0});
  // Destroyed while the far ground still uses the same triangles, and before any step, so ball a
  // has nothing below it from the start. The far ground must keep its mesh through this.
  w.destroyBody(near);
  BodyId again = ground({-20, 1, 0});
  BodyId c = ball({-20, 3, 0});
  run(w, 2);
  // Each ball rests one radius above its ground: -3 + 0.5 = -2.5 here, and 1 + 0.5 = 1.5 for the
  // ground made afterwards.
  EXPECT_NEAR(w.position(b).y, -2.5f, 0.03f);
  EXPECT_NEAR(w.position(c).y, 1.5f, 0.03f);
  EXPECT_LT(w.position(a).y, -5.0f) << "its ground is gone";
  EXPECT_TRUE(w.isValid(far) && w.isValid(again));
}

TEST(PhysicsKinematic, StopsAMovingBodyWhereItIsAndReleasesIt) {
  PhysicsWorld w;
  addGround(w);
  BodyId box = addBox(w, {0, 10, 0});
  w.setLinearVelocity(box, {3, 0, 0});
  run(w, 0.5f);
  Vec3 frozenAt = w.position(box);
  w.setKinematic(box, true);
  EXPECT_TRUE(w.isKinematic(box));
  // Switching to kinematic clears the velocity at once, without a step. The comparisons here are
  // exact because a kinematic body that nobody moves must not drift at all.
  EXPECT_EQ(w.linearVelocity(box), Vec3{});
  run(w, 1);
  EXPECT_EQ(w.position(box), frozenAt);

  w.setKinematic(box, false);
  EXPECT_EQ(w.bodyType(box), BodyType::Dynamic);
  run(w, 0.5f);
  EXPECT_LT(w.position(box).y, frozenAt.y - 0.5f);  // falls again
  run(w, 3);
  EXPECT_NEAR(w.position(box).y, 0.5f, 0.02f);  // and lands on the ground, not through it
}

TEST(PhysicsKinematic, CreatedKinematicThenMadeDynamicCollidesWithStatics) {
  PhysicsWorld w;
  addGround(w);
  // The body starts its life kinematic, so it hangs at y = 2 without falling. Made dynamic later,
  // it must gain both gravity and contact with static bodies, or it would stay up or drop through
  // the ground.
  BodyId box = addBox(w, {0, 2, 0}, BodyType::Kinematic);
  run(w, 1);
  EXPECT_FLOAT_EQ(w.position(box).y, 2.0f);
  w.setKinematic(box, false);
  run(w, 3);
  EXPECT_NEAR(w.position(box).y, 0.5f, 0.02f);
}

TEST(PhysicsKinematic, MovedKinematicBodyPushesDynamicOnes) {
  PhysicsWorld w;
  addGround(w);
  BodyId pusher = addBox(w, {-3, 0.5f, 0}, BodyType::Kinematic, 3);
  BodyId box = addBox(w, {0, 0.5f, 0});
  for (int i = 0; i < 120; ++i) {
    // The target is where the pusher should be at the end of the coming step, hence i + 1 and the
    // call ahead of simulate(). That amounts to 4 m/s. The faces start 2 m apart, from -2.5 to
    // -0.5, so contact comes after half a second.
    w.movePose(pusher, {-3 + 4.0f * (i + 1) * kDt, 0.5f, 0}, {});
    w.simulate(kDt);
  }
  EXPECT_GT(w.position(box).x, 1.5f);
}

TEST(PhysicsConstraints, FreezeXAndZKeepsThemWhileYMoves) {
  PhysicsWorld w;
  addGround(w);
  BodyId box = addBox(w, {2, 5, -3});
  w.setLinearVelocity(box, {4, 0, 4});
  run(w, 0.2f);
  Vec3 p = w.position(box);
  // The box is already moving sideways when the flags are set, and it is given a new velocity and
  // an impulse afterwards. None of the three may shift a frozen axis, so x and z are compared
  // exactly with the position at the time of freezing.
  w.setConstraints(box, 10);  // freeze position X (2) + Z (8)
  EXPECT_EQ(w.constraints(box), 10);
  w.setLinearVelocity(box, {5, 0, -5});
  w.addImpulse(box, {100, 0, 100});
  // A tilted obstacle on the way down would push it sideways if X or Z were free.
  BodyDesc ramp;
  ramp.type = BodyType::Static;
  ramp.position = {p.x + 0.4f, 1.5f, p.z};
  ramp.rotation = Quat::euler(0, 0, 30);
  ramp.shapes = {ShapeDesc::box({1, 0.1f, 1})};
  w.createBody(ramp);
  run(w, 2);
  Vec3 q = w.position(box);
  EXPECT_EQ(q.x, p.x);
  EXPECT_EQ(q.z, p.z);
  EXPECT_LT(q.y, p.y - 1.0f);
}

TEST(PhysicsConstraints, TableOfFreezeFlags) {
  struct Case {
    int flags;
    bool x, y, z;  // axis held
  };
  // Position flags are 2 for x, 4 for y and 8 for z, and they add up: 14 holds all three. Adding
  // 112 to 10 changes nothing for position, so y must still be free there.
  for (Case c : {Case{2, true, false, false}, Case{4, false, true, false}, Case{8, false, false, true},
                 Case{14, true, true, true}, Case{10 + 112, true, false, true}}) {
    PhysicsWorld w;
    w.setGravity({0, 0, 0});
    BodyId box = addBox(w, {1, 1, 1});
    w.setConstraints(box, c.flags);
    w.setLinearVelocity(box, {1, 1, 1});
    // With a mass of 10 this adds 1 m/s to the 1 m/s already set on each axis. Gravity is off, so
    // a free axis clearly leaves 1.0 while a held one stays exactly there.
    w.addImpulse(box, {10, 10, 10});
    run(w, 0.5f);
    Vec3 p = w.position(box);
    EXPECT_EQ(p.x == 1.0f, c.x) << "flags " << c.flags;
    EXPECT_EQ(p.y == 1.0f, c.y) << "flags " << c.flags;
    EXPECT_EQ(p.z == 1.0f, c.z) << "flags " << c.flags;
  }
}

// Each test starts with the ground and one trigger that reaches from -2 to 2 in x and z and from
// -1 to 1 in y. The trigger overlaps the static ground throughout, so expected event counts also
// rest on static bodies not being reported.
struct PhysicsTriggerEvents : ::testing::Test {
  PhysicsWorld w;
  TriggerId trigger;
  void SetUp() override {
    addGround(w);
    TriggerDesc t;
    t.shape = ShapeDesc::box({2, 1, 2});
    t.position = {0, 0, 0};  // half in the ground, like a parking bay
    t.userData = 77;
    trigger = w.createTrigger(t);
  }
};

TEST_F(PhysicsTriggerEvents, MultiShapeBodyPassingThroughGivesOneEnterAndOneExit) {
  BodyDesc d;
  d.position = {-6, 0.6f, 0};
  // The two shapes sit side by side across the direction of travel, so both enter and both leave.
  // Events are counted for the body, not for each shape, and the Enter may name either shape.
  d.shapes = {ShapeDesc::box({0.5f, 0.5f, 0.5f}, {0, 0, 0.6f}, 31), ShapeDesc::sphere(0.5f, {0, 0, -0.6f}, 32)};
  d.userData = 9;
  // With y and rotation frozen the body glides 0.1 m above the ground, so friction and tumbling
  // play no part in the crossing.
  d.constraints = kFreezeRotation | kFreezePositionY;
  BodyId b = w.createBody(d);
  std::vector<PhysicsEvent> events;
  for (int i = 0; i < 240; ++i) {
    w.setLinearVelocity(b, {4, 0, 0});
    w.simulate(kDt);
    for (const PhysicsEvent& e : w.drainEvents()) events.push_back(e);
  }
  auto enters = ofType(events, PhysicsEventType::TriggerEnter);
  auto exits = ofType(events, PhysicsEventType::TriggerExit);
  ASSERT_EQ(enters.size(), 1u);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(enters[0].triggerUserData, 77u);
  EXPECT_EQ(enters[0].trigger, trigger);
  EXPECT_EQ(enters[0].bodyUserData, 9u);
  EXPECT_EQ(enters[0].body, b);
  EXPECT_TRUE(enters[0].shapeUserData == 31u || enters[0].shapeUserData == 32u);
  EXPECT_EQ(exits[0].bodyUserData, 9u);
  EXPECT_EQ(exits[0].triggerUserData, 77u);
}

TEST_F(PhysicsTriggerEvents, KinematicBodiesAreSeenStaticOnesAreNot) {
  BodyId k = addBox(w, {-5, 0.5f, 0}, BodyType::Kinematic, 5);
  addBox(w, {1, 0.5f, 1}, BodyType::Static, 6);  // inside from the start, never reported
  std::vector<PhysicsEvent> events;
  for (int i = 0; i < 180; ++i) {
    w.movePose(k, {-5 + 5.0f * (i + 1) * kDt, 0.5f, 0}, {});
    w.simulate(kDt);
    // The moving box slides along the top of the ground and past the static box, so events of
    // other kinds are left out of the count.
    for (const PhysicsEvent& e : w.drainEvents())
      if (e.type == PhysicsEventType::TriggerEnter || e.type == PhysicsEventType::TriggerExit) events.push_back(e);
  }
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, PhysicsEventType::TriggerEnter);
  EXPECT_EQ(events[0].bodyUserData, 5u);
  EXPECT_EQ(events[1].type, PhysicsEventType::TriggerExit);
}

TEST_F(PhysicsTriggerEvents, SwitchingKinematicInsideDoesNotLeaveAndReenter) {
  BodyId b = addBox(w, {0, 0.5f, 0});
  run(w, 0.5f);
  // This drain also empties the queue. What the last drain returns therefore comes only from the
  // time of the two switches.
  ASSERT_EQ(ofType(w.drainEvents(), PhysicsEventType::TriggerEnter).size(), 1u);
  w.setKinematic(b, true);
  run(w, 0.5f);
  w.setKinematic(b, false);
  run(w, 0.5f);
  auto events = w.drainEvents();
  EXPECT_TRUE(ofType(events, PhysicsEventType::TriggerEnter).empty());
  EXPECT_TRUE(ofType(events, PhysicsEventType::TriggerExit).empty());
}

TEST_F(PhysicsTriggerEvents, DestroyingEitherSideReportsExitAndPendingEventsSurvive) {
  // The boxes span 0 to 1 and -1.5 to -0.5 in x. Both are inside the trigger and they do not touch
  // each other.
  BodyId a = addBox(w, {0.5f, 0.5f, 0}, BodyType::Dynamic, 41);
  BodyId b = addBox(w, {-1, 0.5f, 0}, BodyType::Dynamic, 42);
  run(w, 0.2f);
  w.destroyBody(a);  // Enter still queued, then its Exit
  auto events = w.drainEvents();
  auto exits = ofType(events, PhysicsEventType::TriggerExit);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].bodyUserData, 41u);
  // By the time the Exit is read its body id is already stale. Whoever handles the event has to
  // recognise the body by its user data.
  EXPECT_FALSE(w.isValid(exits[0].body));
  EXPECT_EQ(ofType(events, PhysicsEventType::TriggerEnter).size(), 2u);

  // Destroying the trigger queues an Exit for what is still inside, without a step. Box a has
  // already had its Exit, so only 42 is reported.
  w.destroyTrigger(trigger);
  exits = ofType(w.drainEvents(), PhysicsEventType::TriggerExit);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].bodyUserData, 42u);
  EXPECT_EQ(exits[0].triggerUserData, 77u);
  run(w, 0.2f);
  // The queue was drained just before and box b has been lying still, so neither the lost trigger
  // nor the resting contact may queue anything more.
  EXPECT_EQ(w.pendingEventCount(), 0u);
  EXPECT_TRUE(w.isValid(b));
}

TEST(PhysicsTriggers, AttachedTriggerRidesOnItsBody) {
  PhysicsWorld w;
  w.setGravity({0, 0, 0});
  BodyId carrier = addBox(w, {0, 0, 0}, BodyType::Dynamic, 1);
  BodyId target = addBox(w, {10, 3, 0}, BodyType::Dynamic, 2, 0.3f);
  TriggerDesc t;
  t.shape = ShapeDesc::sphere(1);
  t.position = {0, 3, 0};  // 3 m above the carrier
  t.attachedTo = carrier;
  t.userData = 99;
  TriggerId trig = w.createTrigger(t);
  // The sphere of radius 1 first meets the target, whose near face is at x = 9.7, when the carrier
  // is at x = 8.7, after about 1.74 s. The carrier itself passes well below the target and does
  // not push it.
  w.setLinearVelocity(carrier, {5, 0, 0});
  int enters = 0;
  for (int i = 0; i < 180; ++i) {
    w.simulate(kDt);
    for (const PhysicsEvent& e : w.drainEvents()) {
      EXPECT_NE(e.body, carrier);  // never its own body
      if (e.type == PhysicsEventType::TriggerEnter && e.body == target) ++enters;
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_NEAR(w.triggerPosition(trig).x, w.position(carrier).x, 1e-4f);
  EXPECT_NEAR(w.triggerPosition(trig).y, 3.0f, 1e-4f);
}

TEST(PhysicsCollisions, LandingReportsOneEnterWithImpactSpeedThenExit) {
  PhysicsWorld w;
  BodyId ground = addGround(w);
  // The bottom of the box starts at y = 5, and the speed follows from sqrt(2 * 9.81 * 5) = 9.9.
  BodyId box = addBox(w, {0, 5.5f, 0});  // falls 5 m: about 9.9 m/s at impact
  std::vector<PhysicsEvent> events;
  for (int i = 0; i < 180; ++i) {
    w.simulate(kDt);
    for (const PhysicsEvent& e : w.drainEvents()) events.push_back(e);
  }
  auto enters = ofType(events, PhysicsEventType::CollisionEnter);
  ASSERT_EQ(enters.size(), 1u);
  const PhysicsEvent& e = enters[0];
  // Which of the two bodies comes first in the event is left open. The shape data and the normal
  // are therefore picked by comparing ids.
  EXPECT_TRUE((e.body == ground && e.otherBody == box) || (e.body == box && e.otherBody == ground));
  uint64_t boxShape = e.body == box ? e.shapeUserData : e.otherShapeUserData;
  uint64_t groundShape = e.body == ground ? e.shapeUserData : e.otherShapeUserData;
  EXPECT_EQ(boxShape, 21u);
  EXPECT_EQ(groundShape, 11u);
  EXPECT_NEAR(e.relativeSpeed, 9.9f, 0.4f);
  EXPECT_NEAR(e.point.y, 0.0f, 0.1f);
  // The normal points from the other body towards the body.
  float up = e.body == box ? e.normal.y : -e.normal.y;
  EXPECT_GT(up, 0.9f);

  // Lifting the box by setPose breaks the contact. In the 0.1 s that follow it falls only about 5
  // cm, so it cannot land again and the single event wanted is the Exit.
  w.setPose(box, {0, 5, 0}, {});
  run(w, 0.1f);
  auto exits = ofType(w.drainEvents(), PhysicsEventType::CollisionExit);
  ASSERT_EQ(exits.size(), 1u);
}

TEST(PhysicsRaycast, NearestHitSkipsTriggersAndTheIgnoredBody) {
  PhysicsWorld w;
  BodyId ground = addGround(w, 3000);  // large boxes must still be hit exactly
  BodyDesc d;
  d.type = BodyType::Static;
  d.position = {0, 2, 0};
  // Shape offsets are relative to the body at y = 2. The box on the left has its top at 2 + 0.25 =
  // 2.25, and the sphere on the right has its top at 2 + 0.5 = 2.5.
  d.shapes = {ShapeDesc::box({1, 0.25f, 1}, {-3, 0, 0}, 51), ShapeDesc::sphere(0.5f, {3, 0, 0}, 52)};
  d.userData = 50;
  BodyId shelf = w.createBody(d);
  TriggerDesc t;
  t.shape = ShapeDesc::box({10, 0.5f, 10});
  t.position = {0, 5, 0};  // across every ray below
  w.createTrigger(t);

  auto hit = w.raycast({-3, 10, 0}, {-3, -10, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, shelf);
  EXPECT_EQ(hit->bodyUserData, 50u);
  EXPECT_EQ(hit->shapeUserData, 51u);
  EXPECT_NEAR(hit->point.y, 2.25f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

  hit = w.raycast({3, 10, 0}, {3, -10, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->shapeUserData, 52u);
  EXPECT_NEAR(hit->point.y, 2.5f, 0.01f);

  // The same ray as the first, now told to ignore the shelf. It must go on to the ground rather
  // than report a miss.
  hit = w.raycast({-3, 10, 0}, {-3, -10, 0}, shelf);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, ground);
  EXPECT_EQ(hit->shapeUserData, 11u);
  // The last value lies 1 m inside the edge of the ground. The tolerance of 1 mm holds over the
  // whole 6 km width.
  for (float x : {-2900.f, -700.f, 13.7f, 1234.5f, 2999.f}) {
    hit = w.raycast({x, 1.0f, x * 0.5f}, {x, -0.5f, x * 0.5f});
    ASSERT_TRUE(hit.has_value()) << x;
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f) << x;
  }
  // The ray ends at y = 40, above everything in the world. A hit may not lie beyond the end point.
  EXPECT_FALSE(w.raycast({0, 50, 0}, {0, 40, 0}).has_value());
}


// Rays cast among the entries gathered for a box find exactly what a ray over the whole broadphase
// finds: the same body, shape and fraction, over rows of touching boxes (a deep tree) and a ground.
TEST(PhysicsRaycast, RaysAmongGatheredEntriesFindWhatTheWholeWalkFinds) {
  PhysicsWorld w;
  addGround(w, 3000);
  BodyDesc d;
  d.type = BodyType::Static;
  for (int i = 0; i < 60; ++i) {  // a row of kerbs, then a second row flush against it
    d.position = {static_cast<float>(i % 30) * 1.0f - 15.0f, 0.1f, i < 30 ? 0.0f : 1.0f};
    d.shapes = {ShapeDesc::box({0.5f, 0.1f, 0.5f}, {}, static_cast<uint64_t>(100 + i))};
    w.createBody(d);
  }
  for (int i = 0; i < 3; ++i) w.simulate(kDt);  // the boxes move into the tree of resting bodies
  std::vector<const void*> near;
  // The box encloses every ray cast below, from -3.5 to 3.5 in x, -0.5 to 1.5 in y and -1.5 to 2.5
  // in z. A ray that left it could meet a body that was never gathered. No step or change of
  // bodies comes between gathering and casting.
  w.gatherNear({-4, -1, -2}, {4, 2, 3}, near);
  EXPECT_FALSE(near.empty());
  int hits = 0;
  for (float x = -3.5f; x <= 3.5f; x += 0.25f)
    for (float z = -1.5f; z <= 2.5f; z += 0.25f) {
      SCOPED_TRACE(testing::Message() << x << ", " << z);
      const auto whole = w.raycast({x, 1.5f, z}, {x, -0.5f, z});
      const auto among = w.raycastNear(near, {x, 1.5f, z}, {x, -0.5f, z});
      ASSERT_EQ(whole.has_value(), among.has_value());
      if (!whole) continue;
      ++hits;
      EXPECT_EQ(whole->body, among->body);
      EXPECT_EQ(whole->shapeUserData, among->shapeUserData);
      // Fractions are compared exactly. Rays such as x = -3.5 run down the seam between two kerbs,
      // where both are equally near, so the two searches must also settle a tie in the same way.
      EXPECT_EQ(whole->fraction, among->fraction);
    }
  // There are 29 values of x and 17 of z, 493 rays in all, and the ground lies under each of them.
  // The count guards against the two searches agreeing only because both find nothing.
  EXPECT_GT(hits, 400);
}
TEST(PhysicsJoints, BallJointHoldsAPendulumAndGoesWithItsBody) {
  PhysicsWorld w;
  BodyId bob = addBox(w, {2, 5, 0}, BodyType::Dynamic, 1, 0.2f);
  // The null second body ties the joint to the world, so the last point is a world position. The
  // first is local to the bob: 2 - 2 = 0 in x puts both at (0, 5, 0), and the joint starts without
  // strain.
  JointId j = w.createJoint(bob, {}, {-2, 0, 0}, {0, 5, 0}, JointKind::Ball);
  ASSERT_TRUE(w.isValid(j));
  float lowest = 5;
  for (int i = 0; i < 240; ++i) {
    w.simulate(kDt);
    lowest = std::min(lowest, w.position(bob).y);
    EXPECT_NEAR(distance(w.position(bob), {0, 5, 0}), 2.0f, 0.04f);
  }
  // The lowest point of a 2 m pendulum hung at y = 5 is 3. Without this check a bob that never
  // moved would pass the distance test.
  EXPECT_LT(lowest, 3.2f);  // it swung down
  w.destroyBody(bob);
  EXPECT_FALSE(w.isValid(j));
}

TEST(PhysicsJoints, HingeYOnlyTurnsAboutY) {
  PhysicsWorld w;
  w.setGravity({0, 0, 0});
  BodyId a = addBox(w, {0, 0, 0}, BodyType::Kinematic);
  BodyId b = addBox(w, {0, 0, -2});
  // Both anchors name the same world point: 0 - 1 = -1 in z from the first body and -2 + 1 = -1
  // from the second.
  w.createJoint(a, b, {0, 0, -1}, {0, 0, 1}, JointKind::HingeY);
  // Spins about all three axes at once, so the hinge has something to take away on x and z and
  // something to let through on y.
  w.setAngularVelocity(b, {1, 1, 1});
  run(w, 1);
  Vec3 up = w.rotation(b) * Vec3::up();
  EXPECT_GT(up.y, 0.999f);                                    // no pitch or roll
  EXPECT_GT(std::fabs((w.rotation(b) * Vec3::forward()).x), 0.1f);  // but it turned about Y
}

}  // namespace
}  // namespace rh
