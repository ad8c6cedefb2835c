// SPDX-License-Identifier: MIT
// Interface text: registration; measuring and best fit live in the interface system.
#include "engine/ui/ui_system.h"
#include "platform/ui_text.h"

namespace rh {

// Registers the fields of a text and finds the font size it is laid out with, which depends on the
// box and the translated words and so comes from the world's interface system.
int Text::resolvedFontSize() const { return uiOf(*this).resolvedFontSize(*this); }

RH_COMPONENT(Text) {
  t.field("text", &Text::text);
  t.field("font", &Text::font);
  t.field("fontSize", &Text::fontSize).atLeast(0);
  // The layout reads the value as row * 3 + column, so this order matters: 5 is row 1, column 2,
  // MiddleRight.
  t.field("alignment", &Text::alignment,
          {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
           "LowerCenter", "LowerRight"});
  t.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
  t.field("resizeTextMinSize", &Text::resizeTextMinSize).atLeast(0);
  t.field("resizeTextMaxSize", &Text::resizeTextMaxSize).atLeast(0);
  t.field("color", &Text::color);
  t.field("raycastTarget", &Text::raycastTarget);
  t.method("setText", &Text::setText);
}

}  // namespace rh
