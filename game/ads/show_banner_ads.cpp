// SPDX-License-Identifier: MIT
#include "game/ads/show_banner_ads.h"

namespace rh {

// Requests the banner whenever the object is enabled, if the banner switch is on, and on disabling
// hides it only when HideAds is set.
Handle<ShowBannerAds> ShowBannerAds::instance;

void ShowBannerAds::onEnable() {
  instance = this;
  ShowBanner();
}

void ShowBannerAds::ShowBanner() {
  AdsManager* ads = AdsManager::Instance.get();
  if (ads && ads->adUnits.BannerIds.IsShowBanner)
    ads->ShowBannerads(bannerPositionNames()[static_cast<size_t>(_BannerPosition)]);
}

void ShowBannerAds::onDisable() {
  if (AdsManager* ads = AdsManager::Instance.get(); ads && HideAds) ads->HideBannerAd();
  instance = nullptr;
}

}  // namespace rh

using rh::ShowBannerAds;
RH_COMPONENT(ShowBannerAds) {
  // The same name list is indexed by the enum's value in ShowBanner, so their orders must match.
  t.field("_BannerPosition", &ShowBannerAds::_BannerPosition, rh::bannerPositionNames());
  t.field("HideAds", &ShowBannerAds::HideAds);
  t.method("ShowBanner", &ShowBannerAds::ShowBanner);
}
