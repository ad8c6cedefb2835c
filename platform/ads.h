// SPDX-License-Identifier: MIT
// The ads SDK: a mediation layer with banner views, interstitials, rewarded ads and rewarded
// interstitials, as the game's ad manager sees it. The implementation lives in sdk/ads and is
// handed to the world by app/; game code reaches it through World::ads(), which may be empty.
//
// Threads: every event (loaded, failed, closed, earned, the initialisation's completion) is
// raised on the SDK's own thread, never on the main thread, as a real mediation SDK does. Every
// call on the SDK and on its ad objects is thread-safe, so a handler may request, show, hide or
// destroy ads straight from an event. Work that touches the game goes through mainThread().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/executor.h"

namespace rh::ads {

// Banner sizes, in density-independent pixels. Smart and adaptive banners take the screen's width.
struct AdSize {
  enum class Kind { Fixed, Smart, AnchoredAdaptive };
  Kind kind = Kind::Fixed;
  int width = 320;
  int height = 50;

  static constexpr int FullWidth = -1;  // "as wide as the screen", for adaptive sizes
  static AdSize Banner() { return {Kind::Fixed, 320, 50}; }
  static AdSize SmartBanner() { return {Kind::Smart, FullWidth, 50}; }
  static AdSize MediumRectangle() { return {Kind::Fixed, 300, 250}; }
  static AdSize AnchoredAdaptiveLandscape(int width) { return {Kind::AnchoredAdaptive, width, 50}; }
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* positionName(AdPosition p);

// The default request: the game never sets targeting. It carries the player's consent choice:
// without it the network serves ads that are not personalised.
struct AdRequest {
  bool personalized = false;
};

struct AdError {
  std::string message;
};

enum class AdapterState { NotReady, Ready };
using AdapterStatusMap = std::map<std::string, AdapterState>;

// A banner view: loads once per load() call; a loaded view is on screen unless hidden.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void onLoaded(std::function<void()> handler) = 0;
  virtual void onFailedToLoad(std::function<void(const AdError&)> handler) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Gone from the screen for good; later calls do nothing.
  virtual void destroy() = 0;
  virtual const std::string& unitId() const = 0;
};

// A full-screen ad with a close button.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void onLoaded(std::function<void()> handler) = 0;
  virtual void onFailedToLoad(std::function<void(const AdError&)> handler) = 0;
  virtual void onClosed(std::function<void()> handler) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  // Shows it when loaded (once per load); nothing otherwise.
  virtual void show() = 0;
  virtual void destroy() = 0;
  virtual const std::string& unitId() const = 0;
};

// A full-screen ad that earns a reward when watched to its end.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void onLoaded(std::function<void()> handler) = 0;
  virtual void onFailedToLoad(std::function<void(const AdError&)> handler) = 0;
  virtual void onClosed(std::function<void()> handler) = 0;
  // The amount and type configured on the ad unit.
  virtual void onUserEarnedReward(std::function<void(int amount, const std::string& type)> handler) = 0;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual const std::string& unitId() const = 0;
};

// Loaded through AdsSdk::loadRewardedInterstitial; shown with its own reward callback.
class RewardedInterstitialAd {
 public:
  virtual ~RewardedInterstitialAd() = default;
  virtual void onPresented(std::function<void()> handler) = 0;
  virtual void onDismissed(std::function<void()> handler) = 0;
  virtual void onFailedToPresent(std::function<void(const AdError&)> handler) = 0;
  virtual void show(std::function<void(int amount, const std::string& type)> onReward) = 0;
  virtual const std::string& unitId() const = 0;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  // Starts the mediation adapters; `done` gets their states once they have answered.
  virtual void initialize(std::function<void(const AdapterStatusMap&)> done) = 0;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
  // `done` gets the ad, or an error (and no ad).
  virtual void loadRewardedInterstitial(
      const std::string& unitId, const AdRequest& request,
      std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)> done) = 0;
  // Runs posted work on the main thread during a later frame, in posting order.
  virtual MainThreadExecutor& mainThread() = 0;
};

}  // namespace rh::ads
