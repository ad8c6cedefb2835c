// SPDX-License-Identifier: MIT
// The ad manager's banner and medium rectangle: placements by name, the two tier chains (their
// fallbacks run at once, on the SDK's thread) and the rectangle's show and hide.
#include <map>

#include "game/ads/ads_manager.h"
#include "game/ads/ads_manager_shared.h"
#include "platform/world.h"

namespace rh {

namespace {

using adtiers::Tier;

// Requests banners and medium rectangles one price tier at a time: the manager picks the first
// enabled tier, and a failed load requests the next one below from inside the SDK's callback.
// Shared carries what both threads need, namely a view slot per tier, the last size and position
// asked for and the rectangle's loaded and shown flags, and its mutex guards them. The manager's
// methods write there under the lock and release it before they call a request, which takes the
// lock itself.
struct Placement {
  ads::AdSize size;
  ads::AdPosition position;
};

// Exact, case-sensitive names: those of BannerPosition.
const std::map<std::string, Placement>& placements() {
  using ads::AdPosition;
  using ads::AdSize;
  static const std::map<std::string, Placement> table{
      {"TopSmartBanner", {AdSize::SmartBanner(), AdPosition::Top}},
      {"BottomSmartBanner", {AdSize::SmartBanner(), AdPosition::Bottom}},
      {"TopCenter", {AdSize::Banner(), AdPosition::Top}},
      {"TopRight", {AdSize::Banner(), AdPosition::TopRight}},
      {"TopLeft", {AdSize::Banner(), AdPosition::TopLeft}},
      {"BottomCenter", {AdSize::Banner(), AdPosition::Bottom}},
      {"BottomRight", {AdSize::Banner(), AdPosition::BottomRight}},
      {"BottomLeft", {AdSize::Banner(), AdPosition::BottomLeft}},
      {"AdaptiveTop", {AdSize::AnchoredAdaptiveLandscape(AdSize::FullWidth), AdPosition::Top}},
      {"AdaptiveBottom", {AdSize::AnchoredAdaptiveLandscape(AdSize::FullWidth), AdPosition::BottomLeft}},
  };
  return table;
}

ads::AdPosition rectanglePosition(MediumAdsPosition p) {
  switch (p) {
    case MediumAdsPosition::TopLeft: return ads::AdPosition::TopLeft;
    case MediumAdsPosition::TopRight: return ads::AdPosition::TopRight;
    case MediumAdsPosition::BottomLeft: return ads::AdPosition::BottomLeft;
    case MediumAdsPosition::BottomRight: return ads::AdPosition::BottomRight;
  }
  return ads::AdPosition::Center;  // a value outside the four corners
}

}  // namespace

// ---- tier requests (main thread or SDK thread) --------------------------------------------------

void AdsManager::Shared::requestBanner(Tier t, ads::AdSize size, ads::AdPosition position) {
  // Returning here, before the slot is touched, leaves a banner that is already up in place while
  // offline.
  if (!online) return;
  std::shared_ptr<ads::BannerView> old, view;
  {
    std::lock_guard lock(m);
    if (!sdk) return;
    const BannerIDs& ids = units.BannerIds;
    const std::string& unit = adtiers::unitId(isTestAds, TestBannerID, ids.HighPricesBannerID, ids.MediumPricesBannerID,
                                              ids.NormalPricesBannerID, t);
    // The tier's former view is destroyed before its successor is created, so a slot never has two
    // live banners. `old` is declared outside the locked block, so this reference to the view is
    // dropped only after the lock is released.
    old = std::move(banners[t]);
    if (old) old->destroy();
    view = sdk->createBanner(unit, size, position);
    banners[t] = view;
  }
  // The callbacks hold a weak pointer because a result can arrive after the manager's state is
  // gone. A shared one would also form a cycle, from Shared to its view to the callback and back.
  std::weak_ptr<Shared> weak = weak_from_this();
  static const char* kLoaded[3] = {"Banner HandleAdLoaded event received High Prices",
                                   "Banner HandleAdLoaded event received Medium Prices",
                                   "Banner HandleAdLoaded event received Normal Prices"};
  static const char* kFailed[3] = {"Banner HandleAd Failed event received High Prices",
                                   "Banner HandleAd Failed event received Medium Prices",
                                   "Banner HandleAd Failed event received Normal Prices"};
  view->onLoaded([weak, t] {
    if (auto s = weak.lock()) s->log(kLoaded[t]);
  });
  view->onFailedToLoad([weak, t](const ads::AdError&) {
    auto s = weak.lock();
    if (!s) return;
    // The medium tier hands over before it logs; the others log first.
    if (t != adtiers::Medium) s->log(kFailed[t]);
    // The fallback takes size and position from Shared, not from this request's own arguments. If
    // TopLeft was asked for and BottomRight follows before the first load fails, the next tier is
    // requested at BottomRight.
    std::optional<Tier> next;
    ads::AdSize size;
    ads::AdPosition position;
    {
      std::lock_guard lock(s->m);
      next = adtiers::below(s->ecpm, t);
      size = s->bannerSize;
      position = s->bannerPosition;
    }
    // Called with the lock released, since requestBanner locks the same mutex. With no enabled
    // tier below, the chain ends here.
    if (next) s->requestBanner(*next, size, position);
    if (t == adtiers::Medium) s->log(kFailed[t]);
  });
  view->load(request());
}

void AdsManager::Shared::requestRectangle(Tier t, ads::AdSize size, ads::AdPosition position) {
  std::shared_ptr<ads::BannerView> view;
  {
    std::lock_guard lock(m);
    // Checked here as well as in LoadMediumRectangle, because a fallback comes straight from the
    // SDK's callback and the settings or the connection may have changed since the first request.
    if (!units.MediumRectangleIds.IsShowMediumRectangleAds || !online || !sdk) return;
    const MediumRectangleIDs& ids = units.MediumRectangleIds;
    const std::string& unit =
        adtiers::unitId(isTestAds, TestMediumRectangleID, ids.HighPricesMediumRectangleID,
                        ids.MediumPricesMediumRectangleID, ids.NormalPricesMediumRectangleID, t);
    if (rectangles[t]) rectangles[t]->destroy();
    view = sdk->createBanner(unit, size, position);
    rectangles[t] = view;
  }
  std::weak_ptr<Shared> weak = weak_from_this();
  view->onLoaded([weak, t] {
    auto s = weak.lock();
    if (!s) return;
    s->log(t == adtiers::High ? " High PricesMedium Banner Loaded" : "MediumBanner:Loaded");
    std::lock_guard lock(s->m);
    // At most one tier counts as loaded, the latest to arrive: a medium load leaves the flags at
    // false, true, false. ShowMediumRectangleads picks its view by them.
    for (int k = 0; k < 3; ++k) s->rectangleLoaded[k] = k == t;
  });
  if (t != adtiers::Normal) {  // a failed normal rectangle ends the chain silently
    view->onFailedToLoad([weak, t](const ads::AdError& e) {
      auto s = weak.lock();
      if (!s) return;
      s->log("MediumBannerLoadError: " + e.message);
      std::optional<Tier> next;
      ads::AdSize size;
      ads::AdPosition position;
      {
        std::lock_guard lock(s->m);
        next = adtiers::below(s->ecpm, t);
        size = s->rectangleSize;
        position = s->rectanglePosition;
      }
      if (next) s->requestRectangle(*next, size, position);
    });
  }
  view->load(request());
  view->hide();  // a rectangle stays hidden until it is asked for
}

// ---- the manager's operations (main thread) -----------------------------------------------------

void AdsManager::ShowBannerads(std::string name) {
  refreshShared();
  // Each early return, like the one for an unknown name below, leaves the present banner as it is.
  if (!InternetStatus() || name.empty() || !adUnits.BannerIds.IsShowBanner) return;
  auto it = placements().find(name);
  if (it == placements().end()) return;
  LoadBanner(it->second.size, it->second.position);
}

void AdsManager::LoadBanner(ads::AdSize size, ads::AdPosition position) {
  refreshShared();
  if (!adUnits.BannerIds.IsShowBanner) return;
  {
    std::lock_guard lock(shared_->m);
    // Stored before the request goes out, because its failure callback may run on the SDK's thread
    // and reads these to place the next tier.
    shared_->bannerSize = size;
    shared_->bannerPosition = position;
  }
  // Only the first enabled tier is requested; the lower ones follow from failures. With no tier
  // enabled nothing is requested.
  if (auto t = adtiers::first(Ecpm)) shared_->requestBanner(*t, size, position);
}

// Goes through every tier, since a view whose load failed stays in its slot when the chain moves
// on. The views are hidden, not destroyed.
void AdsManager::HideBannerAd() {
  std::lock_guard lock(shared_->m);
  for (auto& view : shared_->banners)
    if (view) view->hide();
}

void AdsManager::LoadMediumRectangle() {
  refreshShared();
  if (!adUnits.MediumRectangleIds.IsShowMediumRectangleAds || !InternetStatus()) return;
  LoadMediumRectangle(ads::AdSize::MediumRectangle(),
                      rectanglePosition(adUnits.MediumRectangleIds.MediumRectanglePosition));
}

// Makes no check of its own: requestRectangle tests the setting and the connection under the lock.
void AdsManager::LoadMediumRectangle(ads::AdSize size, ads::AdPosition position) {
  refreshShared();
  {
    std::lock_guard lock(shared_->m);
    shared_->rectangleSize = size;
    shared_->rectanglePosition = position;
  }
  if (auto t = adtiers::first(Ecpm)) shared_->requestRectangle(*t, size, position);
}

void AdsManager::ShowMediumRectangleads() {
  refreshShared();
  // Starts true, so the banner is hidden also when no rectangle gets shown, as when offline, when
  // none is loaded or when one is up already. It stays only beside a medium or normal rectangle
  // shown by this call.
  bool hideBanner = true;
  {
    std::lock_guard lock(shared_->m);
    Shared& s = *shared_;
    if (adUnits.MediumRectangleIds.IsShowMediumRectangleAds && InternetStatus() && !s.displayRectangle) {
      // Goes through the tiers in kOrder for one that is both enabled and loaded. With all three
      // enabled and only medium loaded, high is passed over, medium is shown and hideBanner turns
      // false.
      for (Tier t : adtiers::kOrder) {
        if (!adtiers::on(Ecpm, t) || !s.rectangleLoaded[t]) continue;
        if (s.rectangles[t]) s.rectangles[t]->show();
        s.displayRectangle = true;
        hideBanner = t == adtiers::High;  // only the high rectangle takes the banner's place
        break;
      }
    }
  }
  // Waits until the block above has released the lock, because HideBannerAd takes it again.
  if (hideBanner) HideBannerAd();
  mirrorShared();
}

void AdsManager::HideMediumRectangleAd() {
  {
    std::lock_guard lock(shared_->m);
    for (auto& view : shared_->rectangles)
      if (view) {
        view->hide();
        shared_->displayRectangle = false;
      }
  }
  mirrorShared();
  // Requests a new rectangle for the next showing, which replaces the hidden view in the first
  // enabled tier's slot, and then asks for the banner again.
  LoadMediumRectangle();
  // The enum's value is used as an index, so bannerPositionNames() must keep the enum's order, and
  // its names must be keys of placements() or no banner is requested.
  ShowBannerads(bannerPositionNames()[static_cast<size_t>(adUnits.BannerIds.BannerAdsPosition)]);
}

}  // namespace rh
