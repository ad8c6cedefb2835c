// SPDX-License-Identifier: MIT
// Text measurement for the interface: how wide a string is and how tall a line, at a font size.
// Layout, word wrap and best fit need it with or without a window, so it is pluggable: the
// interface system starts with a simple estimate and the font module plugs the real glyph metrics
// in (UiSystem::setTextMeasurer, or per font with setFontMeasurer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace rh {

struct TextMeasurer {
  virtual ~TextMeasurer() = default;
  // Advance width of `text` (UTF-8, one line) at `size`, in the same units as `size`.
  virtual float width(std::string_view text, int size) const = 0;
  // Distance between the baselines of two lines at `size`.
  virtual float lineHeight(int size) const = 0;
};

// The estimate used until a real font is plugged in: every character 0.55 x size wide, lines
// 1.15 x size apart.
struct SimpleTextMeasurer final : TextMeasurer {
  float width(std::string_view text, int size) const override;
  float lineHeight(int size) const override;
};

// Text broken into lines: at each '\n', and at spaces wherever the next word would pass maxWidth.
// A word wider than maxWidth stays whole on a line of its own (it overflows).
struct WrappedText {
  int size = 0;
  float lineHeight = 0;
  std::vector<std::string> lines;
  std::vector<float> widths;  // of each line

  float width() const;  // of the widest line
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
  bool fits(Vec2 box) const;
};

WrappedText wrapText(const TextMeasurer& m, std::string_view text, int size, float maxWidth);

// The largest size in minSize..maxSize at which the wrapped text fits `box`; minSize when none
// does. Sizes are tried from the largest down, since wrapping makes fitting not quite monotonic.
int bestFitSize(const TextMeasurer& m, std::string_view text, Vec2 box, int minSize, int maxSize);

}  // namespace rh
