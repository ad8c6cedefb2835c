// SPDX-License-Identifier: MIT
// What the pointer acts on: buttons, sliders, drop-down lists. A touch is caught by the top-most
// image or text with raycastTarget under it; the nearest enabled Selectable on that object or one of
// its parents receives it. One that is not interactable keeps the touch but does nothing with it.
#pragma once

#include "platform/object.h"
#include "platform/ui_rect_transform.h"

namespace rh {

class UiSystem;

// A pointer as the interface system hands it to a Selectable.
struct UiPointer {
  int id = 0;     // 0 for the mouse, touch ids otherwise
  Vec2 position;  // screen pixels, origin top left
  UiRect rect;    // the receiving object's rectangle in screen pixels (empty when off canvas)
};

class Selectable : public Component {
 public:
  bool interactable = true;

  // Whether it reacts to the pointer now: interactable, enabled and on an active object.
  bool isInteractable() const;

 protected:
  friend class UiSystem;
  // The pointer went down on it (only while it is interactable).
  virtual void pointerDown(const UiPointer& /*p*/) {}
  // The pointer that went down on it moved.
  virtual void pointerDrag(const UiPointer& /*p*/) {}
  // The pointer that went down on it went up, anywhere. `click`: up over this same object, and it
  // is still interactable.
  virtual void pointerUp(const UiPointer& p, bool click) = 0;
};

}  // namespace rh
