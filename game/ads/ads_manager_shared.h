// SPDX-License-Identifier: MIT
// The ad manager's state that the SDK's thread shares with the main thread: the ad objects of each
// tier, the medium rectangle's flags, the last banner and rectangle request, and a copy of the
// settings. Everything here is behind `m`; the network gate is an atomic refreshed by the main
// thread. The tier requests live here because the fallbacks run them from SDK events.
// Internal to the ad manager's files.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "game/ads/ads_manager.h"
#include "game/ads/ads_tiers.h"
#include "platform/ads.h"

namespace rh {

class World;

struct AdsManager::Shared : std::enable_shared_from_this<AdsManager::Shared> {
  World* world = nullptr;          // for posting to the main thread; outlives every SDK event
  Handle<AdsManager> self;         // read only on the main thread
  std::atomic<bool> online{false};  // the network gate

  std::mutex m;
  ads::AdsSdk* sdk = nullptr;
  // Settings, copied from the component on the main thread before each use.
  bool isTestAds = false;
  AdsEcpm ecpm;
  AdUnits units;
  bool personalized = false;  // the player agreed to personalised ads

  // What every request carries: the default request and the player's consent.
  ads::AdRequest request() {
    std::lock_guard lock(m);
    return ads::AdRequest{personalized};
  }

  std::shared_ptr<ads::BannerView> banners[3];     // HighPricesbannerView, MediumPricesbannerView, NormalPricesbannerView
  std::shared_ptr<ads::BannerView> rectangles[3];  // ...bannerViewMediumRectangle of each tier
  bool rectangleLoaded[3] = {false, false, false};  // IsLoadHigh/Medium/NormalMediumRectangle
  bool displayRectangle = false;                    // IsDisPlayMediumRectangle
  ads::AdSize bannerSize, rectangleSize;            // BannerTempadSize, MediumRectangleTempadSize
  ads::AdPosition bannerPosition = ads::AdPosition::Top, rectanglePosition = ads::AdPosition::BottomLeft;
  std::shared_ptr<ads::InterstitialAd> interstitials[3];
  std::shared_ptr<ads::RewardedAd> rewarded[3];
  std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitial;

  // Runs `work` on the main thread in a later frame, with the manager if it still exists.
  void post(std::function<void(AdsManager&)> work);
  // A log line from any thread, kept in order with posted work.
  void log(std::string line, bool error = false);
  // Schedules a manager method by name after `delay` s of game time, posted from any thread.
  void postInvoke(const char* method, float delay);

  void requestBanner(adtiers::Tier t, ads::AdSize size, ads::AdPosition position);
  void requestRectangle(adtiers::Tier t, ads::AdSize size, ads::AdPosition position);
  void requestInterstitial(adtiers::Tier t);
  void requestRewarded(adtiers::Tier t);
  void requestRewardedInterstitial();
};

}  // namespace rh
