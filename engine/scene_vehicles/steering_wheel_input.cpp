// SPDX-License-Identifier: MIT
// The on-screen steering wheel's drag: the angle follows the pointer round the wheel's centre.
#include <algorithm>
#include <cmath>

#include "platform/registry.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Clockwise from straight up, in degrees; screen Y points down.
float SteeringWheelInput::pointerAngle(const UiPointer& p) const {
  Vec2 c = p.rect.center();
  // The arguments are swapped from the usual order to measure from the top: a pointer right of the
  // centre gives 90, left gives -90.
  return std::atan2(p.position.x - c.x, c.y - p.position.y) * kRadToDeg;
}

void SteeringWheelInput::pointerDown(const UiPointer& p) {
  holder_ = p.id;
  grabPointer_ = pointerAngle(p);
  // The wheel's present angle is kept, so grabbing it anywhere doesn't make it jump.
  grabWheel_ = angle;
}

void SteeringWheelInput::pointerDrag(const UiPointer& p) {
  // Other fingers can't turn a held wheel.
  if (p.id != holder_) return;
  float delta = pointerAngle(p) - grabPointer_;
  // From 170 to -170 the raw difference is -340; adding a full turn gives 20.
  delta -= 360 * std::round(delta / 360);  // the short way round across the bottom
  angle = std::clamp(grabWheel_ + delta, -maxAngle, maxAngle);
  // Grabbing afresh at each event lets turns add up beyond 180 degrees, and at the limit a
  // reversed drag acts at once.
  grabPointer_ = pointerAngle(p);
  grabWheel_ = angle;
}

void SteeringWheelInput::pointerUp(const UiPointer& p, bool) {
  if (p.id == holder_) holder_ = -1;
}

void SteeringWheelInput::update() {
  if (holder_ < 0 && angle != 0) {
    // Unscaled time, so the wheel recentres even when game time is slowed or stopped.
    float step = returnSpeed * world().time().unscaledDeltaTime();
    // The last step lands on 0 instead of swinging past it.
    angle = std::fabs(angle) <= step ? 0 : angle - std::copysign(step, angle);
  }
  if (!controls)  // the controls it sits in
    for (GameObject* o = gameObject().parent(); o && !controls; o = o->parent())
      if (auto* c = o->getComponent<VehicleControls>()) controls = c;
  // Sent as -1 to 1.
  if (VehicleControls* c = controls.get()) c->setWheel(maxAngle > 0 ? angle / maxAngle : 0);
  if (RectTransform* k = knob.get()) {
    auto* wheel = gameObject().getComponent<RectTransform>();
    float r = wheel ? 0.38f * std::min(wheel->sizeDelta.x, wheel->sizeDelta.y) : 0;
    float a = angle / kRadToDeg;
    // Sine goes to x because the angle starts at the top: 90 degrees puts the knob at (r, 0).
    k->anchoredPosition = {r * std::sin(a), r * std::cos(a)};
  }
}

}  // namespace rh

using rh::SteeringWheelInput;
RH_COMPONENT(SteeringWheelInput) {
  t.field("interactable", &SteeringWheelInput::interactable);
  t.field("controls", &SteeringWheelInput::controls);
  t.field("knob", &SteeringWheelInput::knob);
  t.field("maxAngle", &SteeringWheelInput::maxAngle);
  t.field("returnSpeed", &SteeringWheelInput::returnSpeed);
  t.field("angle", &SteeringWheelInput::angle);
}
