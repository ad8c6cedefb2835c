// Tweens of interface values. Each animates through Tweens::value with the component as the
// target, so a destroyed component ends its tween without a callback.
#include "platform/ui_tweens.h"

namespace rh {

namespace {
// Tweens add frame times up in single precision: sixty frames of 1/60 s come to 0.9999997 s, one
// frame short of a 1 s tween. Trimming a hundred-thousandth of the duration (far less than a
// frame) lets a tween of N whole frames end on its Nth frame.
float frames(float seconds) { return seconds - seconds * 1e-5f; }
}  // namespace

Tween tweenSliderValue(Tweens& tweens, Slider* slider, float to, float seconds) {
  if (!slider) return {};
  return tweens.value(
      slider, [slider] { return slider->value; }, [slider](float v) { slider->setValue(v); }, to,
      frames(seconds));
}

Tween tweenFillAmount(Tweens& tweens, Image* image, float to, float seconds) {
  if (!image) return {};
  return tweens.value(
      image, [image] { return image->fillAmount; }, [image](float v) { image->setFillAmount(v); }, to,
      frames(seconds));
}

Tween tweenAnchoredPosition(Tweens& tweens, RectTransform* rect, Vec2 to, float seconds) {
  if (!rect) return {};
  const Vec2 from = rect->anchoredPosition;
  return tweens.value(rect, 0.0f, 1.0f, frames(seconds),
                      [rect, from, to](float t) { rect->anchoredPosition = from + (to - from) * t; });
}

Tween tweenAnchoredPositionX(Tweens& tweens, RectTransform* rect, float to, float seconds) {
  if (!rect) return {};
  return tweens.value(
      rect, [rect] { return rect->anchoredPosition.x; }, [rect](float v) { rect->anchoredPosition.x = v; },
      to, frames(seconds));
}

Tween tweenAnchoredPositionY(Tweens& tweens, RectTransform* rect, float to, float seconds) {
  if (!rect) return {};
  return tweens.value(
      rect, [rect] { return rect->anchoredPosition.y; }, [rect](float v) { rect->anchoredPosition.y = v; },
      to, frames(seconds));
}

}  // namespace rh
