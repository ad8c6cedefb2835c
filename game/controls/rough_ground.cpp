// SPDX-License-Identifier: MIT
#include "game/controls/rough_ground.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/vehicles.h"

namespace rh {

namespace {

// The vehicle a collider belongs to: the object of its car or motorbike controller.
GameObject* vehicleOf(Collider& c) {
  if (auto* car = c.gameObject().getComponentInParent<CarController>()) return &car->gameObject();
  if (auto* bike = c.gameObject().getComponentInParent<MotorbikeController>()) return &bike->gameObject();
  return nullptr;
}

// Metres round the strip within which a vehicle said to be inside still counts: a safety net
// for an exit the physics never reported (a vehicle switched off inside).
constexpr float kSlack = 4;

}  // namespace

void RoughGround::onTriggerEnter(Collider& other) {
  GameObject* v = vehicleOf(other);
  if (!v) return;
  for (Inside& in : inside_)
    if (in.vehicle.get() == v) {
      ++in.colliders;
      return;
    }
  inside_.push_back({Handle<GameObject>(v), 1});
}

void RoughGround::onTriggerExit(Collider& other) {
  GameObject* v = vehicleOf(other);
  if (!v) return;
  for (Inside& in : inside_)
    if (in.vehicle.get() == v) --in.colliders;
  std::erase_if(inside_, [](const Inside& in) { return in.colliders <= 0 || !in.vehicle.get(); });
}

void RoughGround::fixedUpdate() {
  std::erase_if(inside_, [](const Inside& in) { return !in.vehicle.get(); });
  if (inside_.empty()) return;
  const Transform& t = transform();
  GroundDrag drag;
  drag.away = t.forward();
  drag.crawl = crawlSpeed;
  drag.rough = std::max(crawlSpeed, roughSpeed);
  drag.decel = decel;
  const Vec3 half = t.lossyScale() * 0.5f;
  for (const Inside& in : inside_) {
    GameObject* v = in.vehicle.get();
    const Vec3 local = t.inverseTransformDirection(v->transform().position() - t.position());
    if (std::fabs(local.x) > std::fabs(half.x) + kSlack || std::fabs(local.z) > std::fabs(half.z) + kSlack) continue;
    if (auto* car = v->getComponent<CarController>()) car->holdBack(drag);
    else if (auto* bike = v->getComponent<MotorbikeController>()) bike->holdBack(drag);
  }
}

}  // namespace rh

using rh::RoughGround;
RH_COMPONENT(RoughGround) {
  t.field("crawlSpeed", &RoughGround::crawlSpeed).within(0.5, 10);
  t.field("roughSpeed", &RoughGround::roughSpeed).within(0.5, 40);
  t.field("decel", &RoughGround::decel).within(5, 200);
}
