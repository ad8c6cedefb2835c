// SPDX-License-Identifier: MIT
#include "game/ads/show_medium_rectangle.h"

#include "game/ads/ads_manager.h"

namespace rh {

// Ties the medium rectangle to the object's active state, asking the ad manager to show it on
// enabling and hide it on disabling.
void ShowMediumRectangle::onEnable() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowMediumRectangleads();
}

void ShowMediumRectangle::onDisable() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->HideMediumRectangleAd();
}

}  // namespace rh

using rh::ShowMediumRectangle;
RH_COMPONENT(ShowMediumRectangle) {}
