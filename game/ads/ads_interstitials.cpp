// SPDX-License-Identifier: MIT
// The ad manager's interstitials: a tier chain whose fallbacks wait 0.2 s of game time (posted to
// the main thread), a reload 1 s after every close, and the show of the best tier that is ready.
#include "game/ads/ads_manager.h"
#include "game/ads/ads_manager_shared.h"
#include "platform/world.h"

namespace rh {

using adtiers::Tier;

void AdsManager::Shared::requestInterstitial(Tier t) {
  if (!online) return;
  std::shared_ptr<ads::InterstitialAd> ad;
  {
    std::lock_guard lock(m);
    if (!sdk) return;
    const InterstitalIDs& ids = units.interstitalIds;
    const std::string& unit = adtiers::unitId(isTestAds, TestInterstitalID, ids.HighPricesInterstitalID,
                                              ids.MediumPricesInterstitalID, ids.NormalPricesInterstitalID, t);
    if (interstitials[t]) interstitials[t]->destroy();
    ad = sdk->createInterstitial(unit);
    interstitials[t] = ad;
  }
  std::weak_ptr<Shared> weak = weak_from_this();
  static const char* kLoaded[3] = {"Handle Interstitial Ad Loaded event received High Prices",
                                   "Handle Interstitial Ad Loaded event received Medium Prices",
                                   "Handle Interstitial Ad Loaded event received Normal Prices"};
  ad->onLoaded([weak, t] {
    if (auto s = weak.lock()) s->log(kLoaded[t]);
  });
  if (t != adtiers::Normal) {  // a failed normal tier is silent and ends the chain
    ad->onFailedToLoad([weak, t](const ads::AdError&) {
      auto s = weak.lock();
      if (!s) return;
      s->log(t == adtiers::High ? "Handle Interstitial Ad Loaded Failed received High Prices"
                                : "Handle Ad Failed event received Medium Prices");
      std::optional<Tier> next;
      {
        std::lock_guard lock(s->m);
        next = adtiers::below(s->ecpm, t);
      }
      if (next)
        s->postInvoke(*next == adtiers::Medium ? "LoadInterstitialAdsMediumPrices" : "LoadInterstitialAdsNormalPrices",
                      0.2f);
    });
  }
  ad->onClosed([weak] {
    auto s = weak.lock();
    if (!s) return;
    s->log("Handle Ad Closed event received ");
    s->postInvoke("LoadInterstitialAds", 1);
  });
  ad->load(request());
}

void AdsManager::LoadInterstitialAds() {
  refreshShared();
  if (!adUnits.interstitalIds.IsShowInterstitaleAds) return;
  if (auto t = adtiers::first(Ecpm)) shared_->requestInterstitial(*t);
}

void AdsManager::LoadInterstitialAdsHighPrices() {
  refreshShared();
  shared_->requestInterstitial(adtiers::High);
}
void AdsManager::LoadInterstitialAdsMediumPrices() {
  refreshShared();
  shared_->requestInterstitial(adtiers::Medium);
}
void AdsManager::LoadInterstitialAdsNormalPrices() {
  refreshShared();
  shared_->requestInterstitial(adtiers::Normal);
}

// Shown without a network test: an interstitial that loaded earlier shows even offline.
void AdsManager::ShowInterstitialAd() {
  refreshShared();
  if (!adUnits.interstitalIds.IsShowInterstitaleAds) return;
  std::shared_ptr<ads::InterstitialAd> ready;
  {
    std::lock_guard lock(shared_->m);
    if (auto t = adtiers::showable(Ecpm, [&](Tier k) { return shared_->interstitials[k] && shared_->interstitials[k]->isLoaded(); }))
      ready = shared_->interstitials[*t];
  }
  if (ready) ready->show();
  else LoadInterstitialAds();
}

}  // namespace rh
