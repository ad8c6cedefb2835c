// SPDX-License-Identifier: MIT
#include "game/controls/camrotate.h"

#include "platform/world.h"

namespace rh {

// Circles Target by aiming at it and then stepping sideways.
void camrotate::update() {
  GameObject* target = Target.get();
  if (!target) return;
  Transform& t = transform();
  t.setRotation(lookAt(t.position(), target->transform().position()));
  // The right axis is read after the turn, so the step is square to the line of sight.
  t.setPosition(t.position() + t.right() * (speed * world().time().deltaTime()));
}

}  // namespace rh

using rh::camrotate;
RH_COMPONENT(camrotate) {
  t.field("Target", &camrotate::Target);
  t.field("speed", &camrotate::speed);
}
