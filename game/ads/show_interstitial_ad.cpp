// SPDX-License-Identifier: MIT
#include "game/ads/show_interstitial_ad.h"

#include "game/ads/ads_manager.h"

namespace rh {

// Asks the ad manager for one interstitial each time the object is enabled, and does nothing more
// until it is enabled again.
Handle<Show_InterstitialAd> Show_InterstitialAd::Instance;

void Show_InterstitialAd::onEnable() {
  Instance = this;
  if (AdsManager* ads = AdsManager::Instance.get()) {
    // The overlay is requested first, so that it comes before the ad.
    if (ShowLoading) ads->ShowLoading();
    ads->ShowInterstitialAd();
  }
}

void Show_InterstitialAd::onDisable() {
  if (Instance) Instance = nullptr;
}

}  // namespace rh

using rh::Show_InterstitialAd;
RH_COMPONENT(Show_InterstitialAd) {
  t.field("ShowLoading", &Show_InterstitialAd::ShowLoading);
  t.field("MediumRectangle_Ads", &Show_InterstitialAd::MediumRectangle_Ads);
}
