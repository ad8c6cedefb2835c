// SPDX-License-Identifier: MIT
// Asks for the banner at this object's placement while it is active; optionally hides it when the
// object goes away. Needs AdsManager::Instance (nothing happens without one).
#pragma once

#include "game/ads/ads_manager.h"
#include "platform/component.h"

namespace rh {

class ShowBannerAds : public Component {
 public:
  static Handle<ShowBannerAds> instance;  // the most recently enabled one
  BannerPosition _BannerPosition = BannerPosition::TopSmartBanner;
  bool HideAds = false;

  void ShowBanner();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace rh
