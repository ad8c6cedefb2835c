// SPDX-License-Identifier: MIT
// Sliders: a value between minValue and maxValue, shown by the fill object's anchorMax.x (and the
// handle's anchors) following the normalised value, left to right. Dragging a pointer across the
// slider's rectangle sets the value while it is interactable.
#pragma once

#include "platform/event.h"
#include "platform/ui_selectable.h"

namespace rh {

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  // Set it through setValue; a value written directly is clamped (silently) when the slider wakes
  // and at the end of each frame.
  float value = 0;
  bool wholeNumbers = false;
  Handle<GameObject> fillRect;    // object with a RectTransform: anchorMax.x follows the value
  Handle<GameObject> handleRect;  // object with a RectTransform: both anchors' x follow the value
  Event onValueChanged;           // with the new value (a number)

  // Clamps (and rounds with wholeNumbers); fires onValueChanged when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0..1 across the range (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float n);

 protected:
  void awake() override;
  void lateUpdate() override;
  void pointerDown(const UiPointer& p) override;
  void pointerDrag(const UiPointer& p) override;
  void pointerUp(const UiPointer& p, bool click) override;

 private:
  float clamped(float v) const;
  void updateVisuals();
  void follow(const UiPointer& p);
};

}  // namespace rh
