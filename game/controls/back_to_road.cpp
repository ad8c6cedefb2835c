// SPDX-License-Identifier: MIT
#include "game/controls/back_to_road.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {

void collectRoutes(GameObject* o, std::vector<Handle<GameObject>>& routes) {
  if (o->getComponent<AutopilotRoute>()) routes.emplace_back(o);
  for (GameObject* c : o->children()) collectRoutes(c, routes);
}

// The point of the segment a-b nearest to `p` seen from above, as p's offset from it in x and z.
void flatOffset(Vec3 p, Vec3 a, Vec3 b, float& ox, float& oz) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  float t = len2 > 1e-6f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  ox = p.x - (a.x + dx * t);
  oz = p.z - (a.z + dz * t);
}

// Distance seen from above from `p` to the segment a-b.
float flatDistance(Vec3 p, Vec3 a, Vec3 b) {
  float ox = 0, oz = 0;
  flatOffset(p, a, b, ox, oz);
  return std::hypot(ox, oz);
}
float flatDistanceSquared(Vec3 p, Vec3 a, Vec3 b) {
  float ox = 0, oz = 0;
  flatOffset(p, a, b, ox, oz);
  return ox * ox + oz * oz;
}

// The countdown's remaining seconds, found by field name: every mode's countdown has one.
float* remainingOn(GameObject* clock) {
  if (!clock) return nullptr;
  for (const auto& c : clock->components())
    if (const FieldInfo* f = c->type().field("timeToCompleteLevel"))
      return static_cast<float*>(f->address(c.get()));
  return nullptr;
}

}  // namespace

GameObject* BackToRoad::driven() const {
  CarController* car = CarController::activePlayer();
  if (car && car->isActiveAndEnabled() && car->canControl) return &car->gameObject();
  MotorbikeController* bike = MotorbikeController::activePlayer();
  if (bike && bike->isActiveAndEnabled() && bike->canControl) return &bike->gameObject();
  return nullptr;
}

const std::vector<Vec3>& BackToRoad::route(int& reverseFrom) {
  World& w = world();
  if (routesAt_ != w.componentsMade()) {
    routesAt_ = w.componentsMade();
    routes_.clear();
    for (GameObject* r : w.roots()) collectRoutes(r, routes_);
  }
  for (const Handle<GameObject>& h : routes_)
    if (GameObject* o = h.get(); o && o->activeInHierarchy())
      if (auto* r = o->getComponent<AutopilotRoute>(); r && o->childCount() > 0) {
        const Transform& t = o->transform();
        if (route_.get() != o) {
          route_ = Handle<GameObject>(o);
          lastPassed_ = 0;
          points_.clear();
        }
        if (points_.size() != o->childCount() || !(t.position() == pointsAt_) || !(t.rotation() == pointsTurn_)) {
          points_ = r->points();
          pointsAt_ = t.position();
          pointsTurn_ = t.rotation();
        }
        reverseFrom = r->reverseFrom;
        return points_;
      }
  route_ = Handle<GameObject>();
  points_.clear();
  return points_;
}

void BackToRoad::update() {
  GameObject* v = driven();
  int reverseFrom = -1;
  static const std::vector<Vec3> none;
  const std::vector<Vec3>& points = v ? route(reverseFrom) : none;
  if (!v || points.empty()) {
    lost_ = false;
    offFor_ = 0;
  } else {
    if (vehicle_.get() != v) {
      vehicle_ = Handle<GameObject>(v);
      lastPassed_ = 0;
      offFor_ = 0;
    }
    const Vec3 at = v->transform().position();
    // The nearest stretch from the last point passed on: the route is passed in order, and a
    // stretch driven back over (a reversing leg) never sends the vehicle back to its start.
    int best = -1;
    float nearest = 1e9f;
    const int from = std::max(0, lastPassed_);
    for (int i = from; i < static_cast<int>(points.size()); ++i) {
      const Vec3 a = points[static_cast<size_t>(i)];
      const Vec3 b = points[static_cast<size_t>(std::min(i + 1, static_cast<int>(points.size()) - 1))];
      // A stretch further than the nearest so far is passed over without its distance's square
      // root (with room for rounding, so that what is chosen is the same).
      const float below = nearest - 1e-3f;
      if (best >= 0 && (below <= 0 || flatDistanceSquared(at, a, b) > below * below * 1.0001f)) continue;
      const float d = flatDistance(at, a, b);
      if (d < below) nearest = d, best = i;
    }
    if (nearest <= offRoute) {
      offFor_ = 0;
      lastPassed_ = best;
    } else {
      offFor_ += world().time().deltaTime();
    }
    const bool overturned = v->transform().up().y < 0.3f;
    lost_ = overturned || offFor_ >= lostAfter;
  }
  if (GameObject* b = button.get(); b && b->activeSelf() != lost_) b->setActive(lost_);
}

void BackToRoad::Recover() {
  GameObject* v = driven();
  int reverseFrom = -1;
  if (!v) return;
  const std::vector<Vec3> points = route(reverseFrom);
  if (points.empty()) return;
  const size_t i = static_cast<size_t>(std::clamp(lastPassed_, 0, static_cast<int>(points.size()) - 1));
  const size_t next = std::min(i + 1, points.size() - 1);
  const Vec3 at = points[i];
  Vec3 along = points[next] - at;
  if (next == i && i > 0) along = at - points[i - 1];
  float yaw = std::hypot(along.x, along.z) > 1e-3f ? std::atan2(along.x, along.z) : v->transform().eulerAngles().y * kDegToRad;
  // A leg driven backwards is faced the other way.
  if (reverseFrom >= 0 && static_cast<int>(next) >= reverseFrom) yaw += kPi;
  // What hangs on the vehicle (a trailer on its joint) goes with it, in the same place behind it.
  const Transform& t = v->transform();
  const Quat undo = t.rotation().conjugate();
  struct Carried {
    Rigidbody* body;
    Vec3 offset;
    Quat turn;
  };
  std::vector<Carried> carried;
  for (Rigidbody* b : v->getComponentsInChildren<Rigidbody>())
    if (&b->gameObject() != v)
      carried.push_back({b, undo * (b->transform().position() - t.position()), undo * b->transform().rotation()});
  Vec3 placed;
  if (auto* car = v->getComponent<CarController>()) placed = car->putBack(at, yaw);
  else if (auto* bike = v->getComponent<MotorbikeController>()) placed = bike->putBack(at, yaw);
  const Quat heading = Quat::euler(0, yaw * kRadToDeg, 0);
  for (const Carried& c : carried) {
    c.body->teleport(placed + heading * c.offset, heading * c.turn);
    c.body->setVelocity(Vec3::zero());
    c.body->setAngularVelocity(Vec3::zero());
  }
  if (float* left = remainingOn(clock.get())) *left = std::max(std::min(*left, 1.0f), *left - penaltySeconds);
  offFor_ = 0;
  lost_ = false;
  if (GameObject* b = button.get()) b->setActive(false);
  log().info("back to road: \"" + v->path() + "\" at route point " + std::to_string(i));
}

}  // namespace rh

using rh::BackToRoad;
RH_COMPONENT(BackToRoad) {
  t.field("button", &BackToRoad::button);
  t.field("clock", &BackToRoad::clock);
  t.field("offRoute", &BackToRoad::offRoute);
  t.field("lostAfter", &BackToRoad::lostAfter);
  t.field("penaltySeconds", &BackToRoad::penaltySeconds);
  t.method("Recover", &BackToRoad::Recover);
}
