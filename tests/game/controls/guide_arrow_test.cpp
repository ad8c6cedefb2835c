// SPDX-License-Identifier: MIT
// The guide arrow over the driven vehicle: it aims at the checkpoint on show before the route's
// goal, follows a hand-over to the next vehicle and its route, hides while nobody drives, and
// floats ahead of the windscreen in a cab view that cannot see it over the roof.
#include <gtest/gtest.h>

#include <cmath>

#include "game/controls/camera_flip.h"
#include "game/controls/guide_arrow.h"
#include "game/controls/checkpoint.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// A small world is built by hand with flat ground, the guide arrow and, as a test asks for them,
// trucks and routes. The guide finds the driven vehicle and the goal by itself from what is
// active, so a test steers it by switching objects on and off and then running frames. A
// checkpoint on show goes before the route's goal, and without a vehicle or a goal the arrow
// object is hidden. The aim is measured as an angle, which leaves the arrow's own position out of
// the comparison.
struct ArrowYard {
  std::unique_ptr<World> w = gameWorld();
  GameObject* guide = nullptr;
  GameObject* arrowObject = nullptr;
  GuideArrow* arrow = nullptr;

  ArrowYard() {
    GameObject* ground = w->createObject("Ground");
    ground->addComponent<BoxCollider>()->size = {400, 1, 400};
    // The box is 1 high and centred at -0.5, so its top is at height 0, where the trucks are
    // placed.
    ground->transform().setPosition({0, -0.5f, 0});
    guide = w->createObject("GuideArrow");
    GameObject* dummy = w->createObject("Dummy", guide);
    arrowObject = w->createObject("Arrow", guide);
    // Starts hidden, so an arrow seen later was switched on by the guide.
    arrowObject->setActive(false);
    auto* look = arrowObject->addComponent<LookatTarget>();
    look->DummyArrow = dummy;
    arrow = guide->addComponent<GuideArrow>();
    // Set before the first frame is run, so the guide has its arrow when it starts.
    arrow->arrow = look;
  }
  GameObject* truck(const char* name, Vec3 at, bool active) {
    GameObject* v = w->createObject(name);
    // Switched before the components are added, so an inactive truck does not wake with them.
    v->setActive(active);
    v->transform().setPosition(at);
    v->addComponent<Rigidbody>();
    v->addComponent<BoxCollider>()->size = {2.5f, 3, 8};
    v->addComponent<CarController>()->kind = VehicleKind::Truck;
    return v;
  }
  // A route of one point and its goal; returns the goal.
  GameObject* route(const char* name, Vec3 goal, bool active) {
    GameObject* r = w->createObject(name);
    r->setActive(active);
    r->addComponent<AutopilotRoute>();
    // The single point lies halfway: a goal at {40, 0, 40} puts it at {20, 0, 20}. The goal is
    // added after it and is the last child.
    w->createObject("P1", r)->transform().setPosition(goal * 0.5f);
    GameObject* g = w->createObject("Goal", r);
    g->transform().setPosition(goal);
    return g;
  }
  // The arrow's heading less the bearing from it to `target`, degrees in -180..180.
  double offFrom(GameObject* target) const {
    Vec3 f = arrowObject->transform().rotation() * Vec3{0, 0, 1};
    Vec3 to = target->transform().position() - arrowObject->transform().position();
    // atan2(x, z) is the yaw measured from +z. The remainder folds the difference, so headings of
    // 179 and -179 degrees give -2 instead of 358.
    return std::remainder((std::atan2(f.x, f.z) - std::atan2(to.x, to.z)) * kRadToDeg, 360.0);
  }
};

TEST(GuideArrow, PointsAtTheCheckpointOnShowThenAtTheRouteGoalAndFollowsTheHandOver) {
  ArrowYard y;
  GameObject* first = y.truck("Truck1", {0, 0, 0}, true);
  GameObject* second = y.truck("Truck2", {30, 0, 0}, false);
  GameObject* goal1 = y.route("Route1", {40, 0, 40}, true);
  GameObject* goal2 = y.route("Route2", {30, 0, -50}, false);
  GameObject* gate = y.w->createObject("Checkpoint");
  // From the first truck the gate bears -45 degrees and the goal of Route1 +45, so aiming at the
  // wrong one cannot pass.
  gate->transform().setPosition({-20, 0, 20});
  gate->addComponent<BoxCollider>()->isTrigger = true;
  gate->addComponent<checkpoint>();
  steps(*y.w, 3);

  ASSERT_TRUE(y.arrowObject->activeInHierarchy());
  EXPECT_EQ(y.arrow->goal(), gate);
  EXPECT_NEAR(y.offFrom(gate), 0, 0.5);
  Vec3 over = y.guide->transform().position() - first->transform().position();
  EXPECT_NEAR(over.x, 0, 1e-3);
  EXPECT_NEAR(over.y, y.arrow->truckOffset.y, 1e-3);
  EXPECT_NEAR(over.z, 0, 1e-3);

  gate->setActive(false);  // passed
  // Seven frames are about 0.117 s, just over the 0.1 s between two turns of the arrow.
  steps(*y.w, 7);
  EXPECT_EQ(y.arrow->goal(), goal1);
  EXPECT_NEAR(y.offFrom(goal1), 0, 0.5);

  // Parked: no control, no arrow; the next truck and its route take over.
  first->getComponent<CarController>()->canControl = false;
  // The old route goes off together with the control, so its goal cannot be chosen for the next
  // truck.
  goal1->parent()->setActive(false);
  // One frame is enough to hide the arrow; unlike the turning, this does not wait for the 0.1 s.
  steps(*y.w, 1);
  EXPECT_FALSE(y.arrowObject->activeInHierarchy());
  second->setActive(true);
  goal2->parent()->setActive(true);
  steps(*y.w, 7);
  ASSERT_TRUE(y.arrowObject->activeInHierarchy());
  EXPECT_EQ(y.arrow->goal(), goal2);
  EXPECT_NEAR(y.offFrom(goal2), 0, 0.5);
  EXPECT_NEAR(y.guide->transform().position().x, second->transform().position().x, 1e-3);
}

TEST(GuideArrow, HidesWithoutAGoalAndWithoutAVehicle) {
  {
    // In a scope of its own, so this world is gone before the next is made.
    ArrowYard empty;
    empty.route("Route", {0, 0, 50}, true);
    steps(*empty.w, 10);
    EXPECT_FALSE(empty.arrowObject->activeInHierarchy()) << "no vehicle under control";
  }
  ArrowYard y;
  y.truck("Truck", {0, 0, 0}, true);
  steps(*y.w, 10);
  EXPECT_FALSE(y.arrowObject->activeInHierarchy()) << "no route: nothing to point at";
  // The route comes after the arrow has run for ten frames, so the guide must keep looking for a
  // goal.
  GameObject* goal = y.route("Route", {0, 0, 50}, true);
  steps(*y.w, 7);
  EXPECT_TRUE(y.arrowObject->activeInHierarchy());
  EXPECT_EQ(y.arrow->goal(), goal);
}

// Along a route the arrow shows the way a few metres on from the vehicle, round the bend before
// the vehicle reaches it, never at the far goal across the grass; on a route that backs into its
// goal it shows the turning point until the vehicle is there, then the way back.
TEST(GuideArrow, ShowsTheWayAlongTheRouteAFewMetresOn) {
  struct Case {
    const char* what;
    int reverseFrom;
    std::vector<Vec3> stops;  // where the truck stands, one after another
    Vec3 aimed;               // the point aimed at from the last
  };
  // 30 m north in steps of 3 m, then 30 m east (or, backing, south-east).
  std::vector<Vec3> north, east, back;
  for (int i = 0; i <= 10; ++i) north.push_back({0, 0, 3.0f * i});
  for (int i = 1; i <= 10; ++i) east.push_back({3.0f * i, 0, 30}), back.push_back({1.5f * i, 0, 30 - 2.5f * i});
  const Case cases[] = {
      {"at the start", -1, {{0, 0, 0}}, {0, 0, 9}},
      {"short of the bend", -1, {{0, 0, 0}, {0, 0, 12}, {0, 0, 27}}, {6, 0, 30}},
      {"short of the turning point", 11, {{0, 0, 0}, {0, 0, 12}, {0, 0, 27}}, {0, 0, 30}},
      {"at the turning point", 11, {{0, 0, 0}, {0, 0, 12}, {0, 0, 27}, {0, 0, 29.5f}}, {4.5f, 0, 22.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArrowYard y;
    GameObject* truck = y.truck("Truck", c.stops[0], true);
    GameObject* r = y.w->createObject("Route");
    r->addComponent<AutopilotRoute>()->reverseFrom = c.reverseFrom;
    std::vector<Vec3> points = north;
    points.insert(points.end(), (c.reverseFrom < 0 ? east : back).begin(), (c.reverseFrom < 0 ? east : back).end());
    for (size_t i = 0; i < points.size(); ++i)
      y.w->createObject("P" + std::to_string(i), r)->transform().setPosition(points[i]);
    for (Vec3 at : c.stops) {
      truck->transform().setPosition(at);
      y.arrow->Retarget();
      steps(*y.w, 1);
    }
    steps(*y.w, 7);
    ASSERT_TRUE(y.arrowObject->activeInHierarchy());
    GameObject* aimed = y.arrow->goal();
    ASSERT_NE(aimed, nullptr);
    EXPECT_NEAR(distance(aimed->transform().position(), c.aimed), 0, 0.01f) << aimed->name();
    EXPECT_NEAR(y.offFrom(aimed), 0, 0.5);
  }
}

// Every view the camera button gives shows the arrow: over the roof from the follow camera and
// from a view high behind, ahead of the windscreen from the cab, and back over the roof after.
TEST(GuideArrow, EachOfTheVehiclesViewsSeesTheArrow) {
  ArrowYard y;
  GameObject* truck = y.truck("Truck", {0, 0, 0}, true);
  y.route("Route", {0, 0, 80}, true);
  GameObject* kit = y.w->createObject("CabKit", truck);
  auto view = [&](const char* name, Vec3 at, Vec3 euler) {
    GameObject* v = y.w->createObject(name, kit);
    v->transform().setLocalPosition(at);
    v->transform().setLocalEulerAngles(euler);
    v->addComponent<Camera>()->fieldOfView = 70;
    v->setActive(false);
    return v;
  };
  GameObject* cab = view("CabCamera", {-0.55f, 2.55f, 2.5f}, {4, 0, 0});
  GameObject* high = view("RearCamera", {0, 8.5f, -15}, {18, 0, 0});
  auto* flip = kit->addComponent<CameraFlip>();
  flip->cameras = {cab, high};
  steps(*y.w, 3);
  const Vec3 overRoof{0, y.arrow->truckOffset.y, 0};
  auto at = [&] { return y.guide->transform().position(); };
  auto overTruck = [&] { return truck->transform().position() + overRoof; };
  EXPECT_NEAR((at() - overTruck()).length(), 0, 1e-3);

  // The cab camera's own switching is CameraFlip's; here the views are set as it sets them.
  flip->current = 1;
  cab->setActive(true);
  steps(*y.w, 1);
  Vec3 eye = cab->transform().position();
  EXPECT_NEAR(at().z - eye.z, y.arrow->viewOffset.z, 1e-3) << "ahead of the windscreen";
  EXPECT_NEAR(at().y - eye.y, y.arrow->viewOffset.y, 1e-3);
  EXPECT_NEAR(y.guide->transform().localScale().x, y.arrow->truckSize * y.arrow->viewScale, 1e-4);

  flip->current = 2;
  cab->setActive(false);
  high->setActive(true);
  steps(*y.w, 1);
  EXPECT_NEAR((at() - overTruck()).length(), 0, 1e-3) << "the high view sees it over the roof";
  EXPECT_NEAR(y.guide->transform().localScale().x, y.arrow->truckSize, 1e-4);
}

}  // namespace
}  // namespace rh::test
