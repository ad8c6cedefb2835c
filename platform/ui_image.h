// SPDX-License-Identifier: MIT
// Interface images: a sprite (or a plain colour without one) filling the object's rectangle;
// Filled images show only fillAmount of it (timers, fuel gauges). An image catches touches unless
// raycastTarget is off, which makes it a decoration that touches pass through.
#pragma once

#include <memory>

#include "platform/assets.h"
#include "platform/object.h"

namespace rh {

class Image : public Component {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<Sprite> sprite;  // none: a plain rectangle of `color`
  Color color = Color::white();
  Type type = Type::Simple;  // (this member hides Component::type(); reach that through Component&)
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where filling starts: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; Radial360
  // 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;  // 0..1; clamped by setFillAmount and when the image wakes
  bool raycastTarget = true;
  // Draw (and hit-test) the largest rectangle of the sprite's shape inside the object's
  // rectangle, keeping the pivot where it is.
  bool preserveAspect = false;

  void setFillAmount(float amount);

 protected:
  void awake() override;
};

}  // namespace rh
