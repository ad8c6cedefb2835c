// SPDX-License-Identifier: MIT
// Buttons. A click is a press and a release of the same pointer over the same button. onPress
// fires when a pointer goes down on it and onRelease when that pointer goes up (anywhere, so a
// held pedal button always lets go); disabled, inactive and non-interactable buttons ignore touches.
#pragma once

#include "platform/event.h"
#include "platform/ui_image.h"
#include "platform/ui_selectable.h"

namespace rh {

class Button : public Selectable {
 public:
  Event onClick;
  Event onPress;
  Event onRelease;
  // The image tinted by the button's state; its own object's Image when left empty.
  Handle<Image> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Held down by at least one pointer.
  bool pressed() const { return presses_ > 0; }
  // The colour the renderer multiplies the target graphic's colour by.
  Color tint() const;

 protected:
  void awake() override;
  void onDisable() override { presses_ = 0; }
  void pointerDown(const UiPointer& p) override;
  void pointerUp(const UiPointer& p, bool click) override;

 private:
  int presses_ = 0;
};

}  // namespace rh
