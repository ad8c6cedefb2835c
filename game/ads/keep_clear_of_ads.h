// SPDX-License-Identifier: MIT
// Keeps an interface card (a panel's card, a hint) clear of the ads on screen: while a banner or
// the medium rectangle would cover it at its own place, the card moves over by the least that
// clears them all and keeps it on screen, and shrinks when no move is enough; once the ads go it
// returns to its place. The ads are the "Banner …" children of the ads layer's root "AdsLayer"
// (sdk/ads/ad_layer.cpp); without that layer the card stays where the scene put it.
// Needs: a RectTransform on its object, under a canvas.
#pragma once

#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/ui_rect_transform.h"

namespace rh {

class KeepClearOfAds : public Component {
 public:
  // Canvas units left free between the card and an ad.
  float margin = 12;
  // The card never shrinks below this share of its size.
  float minScale = 0.6f;

  // Where the ads cover the screen now, in screen pixels (origin top left).
  static std::vector<UiRect> adRects(const World& world);

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  Vec2 home_;
  Vec3 homeScale_{1, 1, 1};
};

}  // namespace rh
