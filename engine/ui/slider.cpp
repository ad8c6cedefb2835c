// SPDX-License-Identifier: MIT
// Sliders: the clamped value, the fill and handle that follow it, and dragging.
#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/ui_slider.h"

namespace rh {

// Holds a number between two limits and shows it through the anchors of a fill and a handle.
// Setters, dragging and the per-frame check of direct writes all pass through the clamp and then
// updateVisuals(), but only setValue() tells listeners. The limits may be given in either order,
// and NaN becomes the lower one.
float Slider::clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  if (wholeNumbers) v = std::round(v);
  return std::clamp(v, lo, hi);
}

void Slider::setValue(float v) {
  const float c = clamped(v);
  // Compared after clamping, so pushing further past a limit the value already sits at raises no
  // event.
  const bool changed = c != value;
  value = c;
  updateVisuals();
  if (changed) onValueChanged.invoke({Value::ofFloat(value)});
}

void Slider::setValueWithoutNotify(float v) {
  value = clamped(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  // Equal limits would mean a division by zero below.
  if (std::fabs(range) < 1e-9f) return 0;
  // Reversed limits work too: from 10 to 0, a value of 2.5 gives (2.5 - 10) / -10 = 0.75.
  return std::clamp((clamped(value) - minValue) / range, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
  if (std::isnan(n)) return;
  setValue(lerp(minValue, maxValue, std::clamp(n, 0.0f, 1.0f)));
}

void Slider::awake() { setValueWithoutNotify(value); }

// A value written directly (not through setValue) is brought back into range and shown.
void Slider::lateUpdate() { setValueWithoutNotify(value); }

void Slider::updateVisuals() {
  const float n = normalizedValue();
  if (GameObject* f = fillRect.get())
    if (auto* rt = f->getComponent<RectTransform>()) {
      // Anchors from 0 to n stretch the fill over that share of its parent's width; 0.25 covers
      // the left quarter.
      rt->anchorMin.x = 0;
      rt->anchorMax.x = n;
    }
  if (GameObject* h = handleRect.get())
    if (auto* rt = h->getComponent<RectTransform>()) rt->anchorMin.x = rt->anchorMax.x = n;
}

void Slider::follow(const UiPointer& p) {
  // A key press on a button whose panel is away comes with an empty rectangle, which has no
  // position to follow.
  if (p.rect.width <= 0) return;
  setNormalizedValue((p.position.x - p.rect.x) / p.rect.width);
}

void Slider::pointerDown(const UiPointer& p) { follow(p); }
void Slider::pointerDrag(const UiPointer& p) { follow(p); }
void Slider::pointerUp(const UiPointer&, bool) {}

RH_COMPONENT(Slider) {
  t.inherit<Selectable>();
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("value", &Slider::value);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.method("setValue", &Slider::setValue);
  t.method("setValueWithoutNotify", &Slider::setValueWithoutNotify);
}

}  // namespace rh
