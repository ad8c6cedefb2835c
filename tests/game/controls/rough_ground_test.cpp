// SPDX-License-Identifier: MIT
// The rough ground before bike transport's hedge, in the shipped levels: a car or a motorbike that
// leaves the street at full throttle toward the edge arrives at the hedge at a crawl, stops there
// and (the motorbike) keeps its rider; turned back toward the road it drives out of the band
// faster than it went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "engine/vehicles/car.h"
#include "engine/vehicles/motorbike.h"
#include "game/controls/rough_ground.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHedge = 34;  // metres from the lanes to the hedge's middle (its foot is 0.8 nearer)

struct StreetScene {
  World w{[] {
    WorldOptions o;
    o.contentDir = std::string(RH_SOURCE_DIR) + "/content";
    o.quietLog = true;
    return o;
  }()};
  std::string level;
  GameObject* vehicle = nullptr;
  std::vector<Vec3> route;
  std::vector<RoughGround*> strips;

  // Level 1 of bike transport (open streets, nothing lining them), its car or, once the car is
  // parked and has handed over, its motorbike.
  explicit StreetScene(bool motorbike) {
    if (!WorldInternals::loader(w).readBuildList()) throw std::runtime_error("no build list");
    w.prefs().setInt("SelectedLevelIndexBike", 0);
    w.scenes().load("BikeTransportMode");
    w.step(kFrame);
    w.step(kFrame);
    level = "LevelParent/Level1/";
    vehicle = at(level + "Vehicle1");
    if (motorbike) {
      vehicle->addComponent<AutoDriver>();
      for (float t = 0; t < 60 && !at("Canvas/Hud/ParkingImage")->activeInHierarchy(); t += kFrame) w.step(kFrame);
      run(2.2f);  // the hand-over
      vehicle = at(level + "Vehicle2");
      if (!vehicle->activeInHierarchy()) throw std::runtime_error("the motorbike never took over");
    }
    for (GameObject* s : at(level + "Edge/RoughGround")->children()) strips.push_back(s->getComponent<RoughGround>());
    std::function<void(GameObject*)> find = [&](GameObject* o) {
      if (!o->activeInHierarchy()) return;
      if (auto* r = o->getComponent<AutopilotRoute>(); r && route.empty()) route = r->points();
      for (GameObject* c : o->children()) find(c);
    };
    find(at("LevelParent"));
    if (route.size() < 2) throw std::runtime_error("no route");
    if (auto* b = vehicle->getComponent<MotorbikeController>()) b->addCrashListener([this] { ++crashes; });
    run(0.5f);  // the vehicles settle
  }
  GameObject* at(const std::string& path) const {
    GameObject* o = w.findAny(path);
    if (!o) throw std::runtime_error("no object " + path);
    return o;
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) w.step(kFrame);
  }
  bool bike() const { return vehicle->getComponent<MotorbikeController>() != nullptr; }
  // The vehicle's dynamics; nullptr once it is gone (a fall ends the level).
  Vehicle* dynamics() const {
    if (auto* b = vehicle->getComponent<MotorbikeController>()) return static_cast<Motorbike*>(b->dynamics);
    return static_cast<Car*>(vehicle->getComponent<CarController>()->dynamics);
  }
  int crashes = 0;  // riders thrown
  Vec3 velocity() const {
    Vehicle* d = dynamics();
    if (!d) return {};
    Vec3 v = d->world().linearVelocity(d->body());
    return {v.x, 0, v.z};
  }
  float speed() const { return velocity().length(); }
  Vec3 at() const { return vehicle->transform().position(); }
  // Metres seen from above from the vehicle to the nearest stretch of its route.
  float offRoute() const {
    const Vec3 p = at();
    float best = 1e9f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      const Vec3 a = route[i], b = route[i + 1];
      const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
      const float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
      best = std::min(best, std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t)));
    }
    return best;
  }
  bool inBand() const {
    return std::any_of(strips.begin(), strips.end(), [](RoughGround* s) { return s->vehiclesInside() > 0; });
  }
  // The route's middle point, and the way out from it to the nearest rough ground (that strip's
  // forward): toward the hedge, not toward a neighbouring street.
  Vec3 middle() const { return route[route.size() / 2]; }
  Vec3 outward() const {
    RoughGround* best = nullptr;
    float nearest = 1e9f;
    for (RoughGround* r : strips)
      if (float d = distance(r->transform().position(), middle()); d < nearest) nearest = d, best = r;
    Vec3 f = best->transform().forward();
    return Vec3{f.x, 0, f.z}.normalized();
  }
  // Puts the vehicle `fromRoute` metres out from the route's middle point, turned `turn` degrees
  // from straight out toward the hedge, rolling at `speed` m/s.
  void launch(float turn, float speed, float fromRoute = 0) {
    const Vec3 out = outward();
    const float yaw = std::atan2(out.x, out.z) + turn * kDegToRad;
    const Vec3 start = middle() + out * fromRoute;
    if (auto* b = vehicle->getComponent<MotorbikeController>()) b->putBack(start, yaw);
    else vehicle->getComponent<CarController>()->putBack(start, yaw);
    run(kFrame);
    dynamics()->world().setLinearVelocity(dynamics()->body(), Vec3{std::sin(yaw), 0, std::cos(yaw)} * speed);
  }
};

struct EdgeRun {
  const char* what;
  bool motorbike;
  float turn;     // degrees off straight out toward the hedge
  float speedKmh; // as it leaves the route
};

class RoughGroundEdge : public ::testing::TestWithParam<EdgeRun> {};

// Full throttle off the street toward the hedge: slowed in the band, at the hedge below the speed
// that throws a rider, stopped there once the throttle is let go, never through.
TEST_P(RoughGroundEdge, FullThrottleOffTheStreetEndsStoppedAtTheHedge) {
  const EdgeRun& r = GetParam();
  StreetScene s(r.motorbike);
  ASSERT_EQ(s.bike(), r.motorbike);
  s.launch(r.turn, r.speedKmh / 3.6f);
  s.w.input().setKey(Key::W, true);
  bool entered = false;
  std::vector<std::pair<float, float>> drive;  // metres off the route and speed, frame by frame
  for (float t = 0; t < 16; t += kFrame) {
    s.run(kFrame);
    entered = entered || s.inBand();
    drive.push_back({s.offRoute(), s.speed()});
  }
  s.w.input().setKey(Key::W, false);
  s.run(2.0f);
  float farthest = 0, atHedge = 0;
  for (auto [off, speed] : drive) farthest = std::max(farthest, off);
  // The last metre before it came to rest is where it met the hedge.
  for (auto [off, speed] : drive)
    if (off > farthest - 1) atHedge = std::max(atHedge, speed);
  EXPECT_TRUE(entered) << "the vehicle never met the rough ground";
  EXPECT_EQ(s.crashes, 0) << "the rider was thrown";
  EXPECT_LT(atHedge, 3.0f) << "at the hedge too fast";
  EXPECT_GT(farthest, kHedge - 6) << "stopped short of the hedge: the band is not what stopped it";
  EXPECT_LT(farthest, kHedge) << "through the hedge";
  EXPECT_LT(s.speed(), 0.3f) << "still rolling";
  EXPECT_GT(s.offRoute(), 12.0f) << "the vehicle is back on the street";
}

INSTANTIATE_TEST_SUITE_P(
    CarAndBike, RoughGroundEdge,
    ::testing::Values(EdgeRun{"CarStraightOutAtTopSpeed", false, 0, 160}, EdgeRun{"CarOutAtAnAngle", false, 50, 160},
                      EdgeRun{"CarFromRest", false, 0, 0}, EdgeRun{"BikeStraightOutAtTopSpeed", true, 0, 138},
                      EdgeRun{"BikeOutAtAnAngle", true, -50, 138}, EdgeRun{"BikeFromRest", true, 0, 0}),
    [](const ::testing::TestParamInfo<EdgeRun>& i) { return std::string(i.param.what); });

struct WayOut {
  const char* what;
  bool motorbike;
  float fromRoute;  // metres out, in the band
  float turn;       // degrees from straight out: 180 faces the street
  float steerFor;   // seconds of full right lock first (a U-turn), 0: none
};

class RoughGroundWayOut : public ::testing::TestWithParam<WayOut> {};

// The band slows what heads out, not what heads home: turned toward the street, a vehicle drives
// out of it at more than a crawl (up to 8 m/s heading straight back) and is on the street soon.
TEST_P(RoughGroundWayOut, TurnedBackTowardTheStreetItDrivesOutOfTheBand) {
  const WayOut& r = GetParam();
  StreetScene s(r.motorbike);
  s.launch(r.turn, 0, r.fromRoute);
  s.run(0.3f);
  ASSERT_TRUE(s.inBand());
  s.w.input().setKey(Key::W, true);
  s.w.input().setKey(Key::D, r.steerFor > 0);
  float fastest = 0, took = 0;
  for (; took < 15 && (s.inBand() || s.offRoute() > 12); took += kFrame) {
    if (took >= r.steerFor) s.w.input().setKey(Key::D, false);
    s.run(kFrame);
    if (s.inBand() && took > r.steerFor) fastest = std::max(fastest, s.speed());
  }
  EXPECT_LT(took, r.steerFor + (r.fromRoute - 12) / 4) << "slow to leave the band";
  EXPECT_FALSE(s.inBand());
  EXPECT_GT(fastest, 5.0f) << "held to a crawl on the way home";
  EXPECT_LE(fastest, 8.2f) << "rough ground is rough both ways";
  EXPECT_EQ(s.crashes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    CarAndBike, RoughGroundWayOut,
    ::testing::Values(WayOut{"CarFacingTheStreet", false, 28, 180, 0}, WayOut{"CarUTurnAtTheHedge", false, 29, 90, 2.5f},
                      WayOut{"BikeFacingTheStreet", true, 30, 180, 0}, WayOut{"BikeUTurnAtTheHedge", true, 31, 90, 1.0f}),
    [](const ::testing::TestParamInfo<WayOut>& i) { return std::string(i.param.what); });

}  // namespace
}  // namespace rh::test
