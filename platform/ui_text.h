// SPDX-License-Identifier: MIT
// Interface text: a string drawn inside its object's rectangle, wrapped at spaces, aligned, and
// optionally shrunk to the largest size that fits (best fit). Measuring goes through the interface
// system's text measurer, so layout and best fit work the same with or without a window.
#pragma once

#include <string>

#include "platform/object.h"

namespace rh {

class Text : public Component {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  std::string text;
  std::string font = "DejaVuSans";  // font name
  int fontSize = 14;                // canvas units
  Alignment alignment = Alignment::UpperLeft;
  // Best fit: the largest size in resizeTextMinSize..resizeTextMaxSize at which the wrapped text
  // fits the rectangle's width and height (the minimum when none does).
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  Color color{0.196f, 0.196f, 0.196f, 1};
  // Text does not catch touches unless asked: it would hide the button under its label.
  bool raycastTarget = false;

  void setText(std::string value) { text = std::move(value); }
  // The size the text is laid out at: fontSize, or the best fit for its current rectangle.
  int resolvedFontSize() const;
};

}  // namespace rh
