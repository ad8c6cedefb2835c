#include "game/controls/camrotate.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace rh {

namespace {
// The rotation that looks from `from` at `at`, Y up.
Quat lookAt(Vec3 from, Vec3 at) {
  Vec3 d = at - from;
  if (d.length() < 1e-5f) return Quat::identity();
  d = d.normalized();
  float yaw = std::atan2(d.x, d.z) * kRadToDeg;
  float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg;
  return Quat::euler(pitch, yaw, 0);
}
}  // namespace

void camrotate::update() {
  GameObject* target = Target.get();
  if (!target) return;
  Transform& t = transform();
  t.setRotation(lookAt(t.position(), target->transform().position()));
  t.setPosition(t.position() + t.right() * (speed * world().time().deltaTime()));
}

}  // namespace rh

using rh::camrotate;
RH_COMPONENT(camrotate) {
  t.field("Target", &camrotate::Target);
  t.field("speed", &camrotate::speed);
}
