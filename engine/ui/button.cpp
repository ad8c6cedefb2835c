// SPDX-License-Identifier: MIT
// Buttons: press, release and click from the pointer, and the tint of the pressed state.
#include <algorithm>

#include "platform/object.h"
#include "platform/ui_button.h"

namespace rh {

// Keeps a press count that pointerDown raises and pointerUp lowers, firing the events along the
// way; tint() picks a colour on request, with disabled winning over pressed.
Color Button::tint() const {
  if (!interactable) return disabledColor;
  return pressed() ? pressedColor : normalColor;
}

void Button::awake() {
  // Only an unset graphic falls back to the Image on this object.
  if (!targetGraphic) targetGraphic = gameObject().getComponent<Image>();
}

void Button::pointerDown(const UiPointer&) {
  ++presses_;
  onPress.invoke();
}

void Button::pointerUp(const UiPointer&, bool click) {
  // Floored at zero, so a release without a press cannot cancel out the next press.
  presses_ = std::max(presses_ - 1, 0);
  onRelease.invoke();
  if (click) onClick.invoke();
}

RH_COMPONENT(Button) {
  t.inherit<Selectable>();
  t.field("onClick", &Button::onClick);
  t.field("onPress", &Button::onPress);
  t.field("onRelease", &Button::onRelease);
  t.field("targetGraphic", &Button::targetGraphic);
  t.field("normalColor", &Button::normalColor);
  t.field("pressedColor", &Button::pressedColor);
  t.field("disabledColor", &Button::disabledColor);
}

}  // namespace rh
