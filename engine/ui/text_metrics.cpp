// SPDX-License-Identifier: MIT
// Text measurement: the default estimate, word wrap and best fit.
#include "engine/ui/text_metrics.h"

#include <algorithm>

namespace rh {

namespace {
// Estimates text size from the number of characters, breaks text into lines and searches for the
// largest font size that fits a box. The wrapping and the search take their widths and line
// heights from the measurer passed in, so the same code serves the estimate and real fonts. Sizes
// and boxes must be in the same units.
size_t codepoints(std::string_view s) {
  // UTF-8 continuation bytes are 10xxxxxx; every other byte starts a character.
  return static_cast<size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
constexpr float kFitSlack = 1e-3f;  // rounding in measured widths must not decide a fit
}  // namespace

float SimpleTextMeasurer::width(std::string_view text, int size) const {
  return 0.55f * static_cast<float>(size) * static_cast<float>(codepoints(text));
}

float SimpleTextMeasurer::lineHeight(int size) const { return 1.15f * static_cast<float>(size); }

float WrappedText::width() const {
  float w = 0;
  for (float x : widths) w = std::max(w, x);
  return w;
}

bool WrappedText::fits(Vec2 box) const {
  return width() <= box.x + kFitSlack && height() <= box.y + kFitSlack;
}

WrappedText wrapText(const TextMeasurer& m, std::string_view text, int size, float maxWidth) {
  WrappedText out;
  out.size = size;
  out.lineHeight = m.lineHeight(size);
  auto emit = [&](std::string line) {
    out.widths.push_back(m.width(line, size));
    out.lines.push_back(std::move(line));
  };
  if (text.empty()) return out;  // no lines at all
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view para =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    size_t i = 0;
    // Runs of spaces shrink to one between words, and spaces at the ends of a paragraph are
    // dropped.
    while (i < para.size()) {
      while (i < para.size() && para[i] == ' ') ++i;
      if (i >= para.size()) break;
      size_t j = para.find(' ', i);
      std::string_view word = para.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
      i = j == std::string_view::npos ? para.size() : j;
      // The first word is taken unmeasured: a new line would not make it any narrower.
      if (line.empty()) {
        line = std::string(word);
      } else {
        std::string candidate = line + " " + std::string(word);
        if (m.width(candidate, size) <= maxWidth + kFitSlack) {
          line = std::move(candidate);
        } else {
          emit(std::move(line));
          line = std::string(word);
        }
      }
    }
    emit(std::move(line));  // an empty paragraph is an empty line
    if (end == std::string_view::npos) break;
    // A newline at the very end still leads to one more round, so "a\n" gives two lines, the
    // second empty.
    start = end + 1;
  }
  return out;
}

int bestFitSize(const TextMeasurer& m, std::string_view text, Vec2 box, int minSize, int maxSize) {
  if (maxSize < minSize) std::swap(minSize, maxSize);
  // Sizes start at 1, whatever the content asks for.
  minSize = std::max(minSize, 1);
  maxSize = std::max(maxSize, minSize);
  // The smallest size is returned untested. With the simple estimate, "AB" in a box of 11 by 12
  // and sizes 8 to 20 gives 10: the width is 0.55 * 10 * 2 = 11 and the height 11.5, while size 11
  // is 12.1 wide.
  for (int s = maxSize; s > minSize; --s)
    if (wrapText(m, text, s, box.x).fits(box)) return s;
  return minSize;
}

}  // namespace rh
