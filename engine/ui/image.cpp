// SPDX-License-Identifier: MIT
// Interface images: fill clamping and registration.
#include <algorithm>
#include <cmath>

#include "platform/ui_image.h"

namespace rh {

namespace {
// Keeps an image's fill fraction between 0 and 1, both when it is set through the setter and when
// the component wakes with a value already in the field. NaN becomes 0, since std::clamp would
// hand it back unchanged.
float clampFill(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Image::setFillAmount(float amount) { fillAmount = clampFill(amount); }

void Image::awake() { fillAmount = clampFill(fillAmount); }

RH_COMPONENT(Image) {
  t.field("sprite", &Image::sprite);
  t.field("color", &Image::color);
  t.field("type", &Image::type, {"Simple", "Sliced", "Filled"});
  t.field("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"});
  t.field("fillOrigin", &Image::fillOrigin);
  t.field("fillAmount", &Image::fillAmount);
  t.field("raycastTarget", &Image::raycastTarget);
  t.field("preserveAspect", &Image::preserveAspect);
  t.method("setFillAmount", &Image::setFillAmount);
}

}  // namespace rh
