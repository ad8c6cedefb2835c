// SPDX-License-Identifier: MIT
// Tweens of interface values. Each animates through Tweens::value with the component as the
// target, so a destroyed component ends its tween without a callback.
#include "platform/ui_tweens.h"

namespace rh {

// Starts animations of slider values, image fill and rectangle positions, returning an empty Tween
// for a null component; slider and fill steps go through the component's setter, while position
// steps write the field directly.
Tween tweenSliderValue(Tweens& tweens, Slider* slider, float to, float seconds) {
  if (!slider) return {};
  return tweens.value(
      slider, [slider] { return slider->value; }, [slider](float v) { slider->setValue(v); }, to,
      seconds);
}

Tween tweenFillAmount(Tweens& tweens, Image* image, float to, float seconds) {
  if (!image) return {};
  return tweens.value(
      image, [image] { return image->fillAmount; }, [image](float v) { image->setFillAmount(v); }, to,
      seconds);
}

Tween tweenAnchoredPosition(Tweens& tweens, RectTransform* rect, Vec2 to, float seconds) {
  if (!rect) return {};
  // The start is captured at the call, so each step overwrites both axes from it: from (0, 10) to
  // (100, 30), t = 0.25 gives (25, 15), whatever moved the rectangle meanwhile.
  const Vec2 from = rect->anchoredPosition;
  return tweens.value(rect, 0.0f, 1.0f, seconds,
                      [rect, from, to](float t) { rect->anchoredPosition = from + (to - from) * t; });
}

// Writes x alone, so it can run beside a y tween on the same rectangle.
Tween tweenAnchoredPositionX(Tweens& tweens, RectTransform* rect, float to, float seconds) {
  if (!rect) return {};
  return tweens.value(
      rect, [rect] { return rect->anchoredPosition.x; }, [rect](float v) { rect->anchoredPosition.x = v; },
      to, seconds);
}

Tween tweenAnchoredPositionY(Tweens& tweens, RectTransform* rect, float to, float seconds) {
  if (!rect) return {};
  return tweens.value(
      rect, [rect] { return rect->anchoredPosition.y; }, [rect](float v) { rect->anchoredPosition.y = v; },
      to, seconds);
}

}  // namespace rh
