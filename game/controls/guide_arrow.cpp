// SPDX-License-Identifier: MIT
#include "game/controls/guide_arrow.h"

#include <algorithm>
#include <cmath>

#include "game/controls/checkpoint.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {

void collect(GameObject* o, std::vector<Handle<GameObject>>& checkpoints, std::vector<Handle<GameObject>>& routes) {
  if (o->getComponent<checkpoint>()) checkpoints.emplace_back(o);
  if (o->getComponent<AutopilotRoute>()) routes.emplace_back(o);
  for (GameObject* c : o->children()) collect(c, checkpoints, routes);
}

// The first of `objects` active in the scene that still has a T, as the scene's first active T.
template <class T>
T* firstActive(const std::vector<Handle<GameObject>>& objects) {
  for (const Handle<GameObject>& h : objects)
    if (GameObject* o = h.get(); o && o->activeInHierarchy())
      if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

// Whether `p` shows in the camera's picture, with a margin (for any screen from 4:3 to 16:9).
bool inView(const Camera& cam, Vec3 p) {
  const Transform& t = cam.transform();
  Vec3 local = t.rotation().conjugate() * (p - t.position());
  if (local.z <= cam.nearClip) return false;
  float half = std::tan(cam.fieldOfView * 0.5f * kDegToRad) * 0.85f;
  return std::fabs(local.y) < local.z * half && std::fabs(local.x) < local.z * half * 1.33f;
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// The vehicle's own camera that draws the picture now (a cab or rear view), or nullptr while the
// follow camera does.
const Camera* GuideArrow::vehicleView(GameObject& vehicle) {
  if (viewsOf_.get() != &vehicle) {
    viewsOf_ = &vehicle;
    views_ = vehicle.getComponentInChildren<CameraFlip>(true);
  }
  CameraFlip* flip = views_.get();
  if (!flip || flip->current <= 0 || static_cast<size_t>(flip->current) > flip->cameras.size()) return nullptr;
  GameObject* view = flip->cameras[static_cast<size_t>(flip->current - 1)].get();
  const Camera* cam = view ? view->getComponent<Camera>() : nullptr;
  return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

// The object a player drives towards now, or nullptr.
GameObject* GuideArrow::currentGoal() {
  World& w = world();
  if (candidatesAt_ != w.componentsMade()) {
    candidatesAt_ = w.componentsMade();
    checkpoints_.clear();
    routes_.clear();
    for (GameObject* r : w.roots()) collect(r, checkpoints_, routes_);
  }
  checkpoint* next = firstActive<checkpoint>(checkpoints_);
  AutopilotRoute* route = firstActive<AutopilotRoute>(routes_);
  if (!route || route->gameObject().childCount() == 0) return next ? &next->gameObject() : nullptr;
  GameObject& r = route->gameObject();
  Placement where{};
  GameObject* vehicle = drivenVehicle(where);
  GameObject* ahead = r.child(r.childCount() - 1);
  if (vehicle) {
    // Measured from where the arrow floats, so the way it shows starts there.
    const Transform& v = vehicle->transform();
    Vec3 fwd = v.rotation() * Vec3{0, 0, 1};
    fwd.y = 0;
    fwd = fwd.length() > 1e-4f ? fwd.normalized() : Vec3{0, 0, 1};
    ahead = routePointAhead(r, v.position() + fwd * where.offset.z);
  }
  if (next && vehicle) {
    const Vec3 at = vehicle->transform().position();
    if (flatDistance(next->transform().position(), at) < flatDistance(ahead->transform().position(), at))
      return &next->gameObject();
  } else if (next) {
    return &next->gameObject();
  }
  return ahead;
}

// The point of `route` `routeAhead` on from the vehicle's nearest place on it, never beyond the end
// of the run it is on (a route that backs into a bay turns there: the arrow shows the turning
// point until the vehicle is on it).
GameObject* GuideArrow::routePointAhead(GameObject& route, Vec3 vehicle) {
  const size_t n = route.childCount();
  std::vector<Vec3> p(n);
  for (size_t i = 0; i < n; ++i) p[i] = route.child(i)->transform().position();
  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + flatDistance(p[i - 1], p[i]);
  if (routeOn_.get() != &route) routeOn_ = &route, segment_ = 0, turned_ = false;
  const int back = route.getComponent<AutopilotRoute>() ? route.getComponent<AutopilotRoute>()->reverseFrom : -1;
  const bool turns = back > 0 && static_cast<size_t>(back) < n;
  // Once at the turning point, the way on is the run that backs away from it, wherever the run
  // that led there passes near.
  const size_t first = turns && turned_ ? static_cast<size_t>(back) - 1 : 0;
  // The nearest place near the last one, else anywhere (a reset, or a long way off the route).
  auto nearest = [&](size_t from, size_t to, float& best, float& progress) {
    size_t at = std::max(segment_, first);
    for (size_t s = std::max(from, first); s + 1 < n && s < to; ++s) {
      Vec3 a{p[s].x, 0, p[s].z}, b{p[s + 1].x, 0, p[s + 1].z}, v{vehicle.x, 0, vehicle.z};
      const Vec3 ab = b - a;
      const float len2 = dot(ab, ab);
      const float t = len2 > 1e-9f ? std::clamp(dot(v - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
      const float d = distance(v, a + ab * t);
      if (d < best) best = d, at = s, progress = along[s] + t * std::sqrt(len2);
    }
    return at;
  };
  float best = 1e30f, progress = 0;
  if (n == 1) return route.child(0);
  size_t at = nearest(segment_ > 8 ? segment_ - 8 : 0, segment_ + 24, best, progress);
  if (best > 12) at = nearest(0, n, best, progress);
  segment_ = at;
  // The end of the run the vehicle is on: the route's last point driven forwards, until the
  // vehicle is at it.
  size_t end = n - 1;
  if (turns && !turned_ && progress < along[static_cast<size_t>(back) - 1] - 1.5f) end = static_cast<size_t>(back) - 1;
  else if (turns) turned_ = true;
  for (size_t i = at + 1; i < end; ++i)
    if (along[i] >= progress + routeAhead) return route.child(i);
  return route.child(end);
}

// Fills `where` only when it returns a vehicle. A CarController under control is preferred to a
// motorbike, and each kind other than Car gets the truck placement.
GameObject* GuideArrow::drivenVehicle(Placement& where) const {
  CarController* car = CarController::activePlayer();
  if (car && car->isActiveAndEnabled() && car->canControl) {
    where = car->kind == VehicleKind::Car ? Placement{carOffset, carSize} : Placement{truckOffset, truckSize};
    return &car->gameObject();
  }
  MotorbikeController* bike = MotorbikeController::activePlayer();
  if (bike && bike->isActiveAndEnabled() && bike->canControl) {
    where = {bikeOffset, bikeSize};
    return &bike->gameObject();
  }
  return nullptr;
}

void GuideArrow::start() { Retarget(); }

void GuideArrow::Retarget() {
  sinceLook_ = 0;
  LookatTarget* a = arrow.get();
  if (!a) return;
  GameObject* g = currentGoal();
  if (g != a->Target.get()) {
    a->Target = g;
    // A new goal shows at once rather than after the arrow's next turn.
    if (g && a->gameObject().activeInHierarchy()) a->PointToTarget();
  }
}

void GuideArrow::update() {
  LookatTarget* a = arrow.get();
  if (!a) return;
  sinceLook_ += world().time().deltaTime();
  if (sinceLook_ >= retargetEvery) Retarget();
  Placement where{};
  GameObject* vehicle = drivenVehicle(where);
  bool show = vehicle && a->Target.get();
  if (show) {
    const Transform& v = vehicle->transform();
    Vec3 fwd = v.rotation() * Vec3{0, 0, 1};
    fwd.y = 0;
    fwd = fwd.length() > 1e-4f ? fwd.normalized() : Vec3{0, 0, 1};
    Vec3 right{fwd.z, 0, -fwd.x};
    Vec3 at = v.position() + right * where.offset.x + Vec3{0, where.offset.y, 0} + fwd * where.offset.z;
    float size = where.size;
    // A view from the cab looks out under the roof: the arrow goes ahead of the windscreen.
    if (const Camera* view = vehicleView(*vehicle); view && !inView(*view, at)) {
      Vec3 eye = view->transform().position();
      Vec3 look = view->transform().rotation() * Vec3{0, 0, 1};
      look.y = 0;
      look = look.length() > 1e-4f ? look.normalized() : fwd;
      Vec3 side{look.z, 0, -look.x};
      at = eye + side * viewOffset.x + Vec3{0, viewOffset.y, 0} + look * viewOffset.z;
      size *= viewScale;
    }
    // Upright and unturned: the arrow's own turn is then its heading in the world.
    transform().setPositionAndRotation(at, Quat::identity());
    transform().setLocalScale({size, size, size});
  }
  if (a->gameObject().activeSelf() != show) {
    a->gameObject().setActive(show);
    if (show) a->PointToTarget();
  }
}

}  // namespace rh

using rh::GuideArrow;
RH_COMPONENT(GuideArrow) {
  t.field("arrow", &GuideArrow::arrow);
  t.field("carOffset", &GuideArrow::carOffset);
  t.field("truckOffset", &GuideArrow::truckOffset);
  t.field("bikeOffset", &GuideArrow::bikeOffset);
  t.field("carSize", &GuideArrow::carSize);
  t.field("truckSize", &GuideArrow::truckSize);
  t.field("bikeSize", &GuideArrow::bikeSize);
  t.field("retargetEvery", &GuideArrow::retargetEvery);
  t.field("routeAhead", &GuideArrow::routeAhead);
  t.field("viewOffset", &GuideArrow::viewOffset);
  t.field("viewScale", &GuideArrow::viewScale);
  t.method("Retarget", &GuideArrow::Retarget);
}
