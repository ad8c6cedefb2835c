// SPDX-License-Identifier: MIT
// Tweens of interface values, on top of rh::Tweens: a slider's value, an image's fill amount, a
// rectangle's anchored position or one axis of it. Each holds its component weakly: once the
// component is destroyed the tween ends silently. A null target gives an empty, finished tween.
//
//   tweenFillAmount(world().tweens(), timerBar.get(), 0.0f, 30.0f).onComplete([this] { timeUp(); });
#pragma once

#include "platform/tweens.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_slider.h"

namespace rh {

// Through Slider::setValue, so onValueChanged fires as it moves.
Tween tweenSliderValue(Tweens& tweens, Slider* slider, float to, float seconds);
// Through Image::setFillAmount (clamped to 0..1).
Tween tweenFillAmount(Tweens& tweens, Image* image, float to, float seconds);
Tween tweenAnchoredPosition(Tweens& tweens, RectTransform* rect, Vec2 to, float seconds);
Tween tweenAnchoredPositionX(Tweens& tweens, RectTransform* rect, float to, float seconds);
Tween tweenAnchoredPositionY(Tweens& tweens, RectTransform* rect, float to, float seconds);

}  // namespace rh
