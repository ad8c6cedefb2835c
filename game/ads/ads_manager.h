// SPDX-License-Identifier: MIT
// The ad manager: owns every advertisement of the game (banner, medium rectangle, interstitial,
// rewarded ad, rewarded interstitial), survives scene loads and is reached through Instance. The
// tiered formats load as a waterfall over three price tiers (high, medium, normal) and show the
// best tier that is ready; the tier rules live once, in ads_tiers.h. Also the network gate, the
// link buttons, the back key (quits the game from any scene) and the loading overlay.
//
// Threads: SDK events arrive on the SDK's thread. What a handler does there at once (a banner
// fallback, the rewarded normal tier's hand-over to the rewarded interstitial) touches only the
// SDK, whose calls are thread-safe, and the ad state in `Shared`, behind its mutex. Everything
// that touches the game (scheduling, rewards, the log) is posted to the main thread. The fields
// below that mirror the ad state are refreshed from it every frame, for scenes and tests to read.
//
// Needs the world's ads SDK (none: the manager loads nothing), its device services and prefs.
#pragma once

#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/math.h"

namespace rh {

class Canvas;

struct AdsEcpm {
  bool HighEcpmAds = false;
  bool MediumEcpmAds = false;
  bool NormalEcpmAds = false;
};

enum class BannerPosition { TopSmartBanner, BottomSmartBanner, TopCenter, TopRight, TopLeft, BottomCenter,
                            BottomRight, BottomLeft, AdaptiveTop, AdaptiveBottom };
enum class MediumAdsPosition { TopLeft, TopRight, BottomLeft, BottomRight };
const std::vector<std::string>& bannerPositionNames();
const std::vector<std::string>& mediumAdsPositionNames();

struct BannerIDs {
  bool IsShowBanner = false;
  BannerPosition BannerAdsPosition = BannerPosition::TopSmartBanner;
  std::string HighPricesBannerID, MediumPricesBannerID, NormalPricesBannerID;
};
struct MediumRectangleIDs {
  bool IsShowMediumRectangleAds = false;
  MediumAdsPosition MediumRectanglePosition = MediumAdsPosition::BottomLeft;
  std::string HighPricesMediumRectangleID, MediumPricesMediumRectangleID, NormalPricesMediumRectangleID;
};
struct InterstitalIDs {
  bool IsShowInterstitaleAds = false;
  std::string HighPricesInterstitalID, MediumPricesInterstitalID, NormalPricesInterstitalID;
};
struct RewardedIDs {
  bool IsShowRewardedAds = false;
  std::string HighPricesRewardedID, MediumPricesRewardedID, NormalPricesRewardedID;
};
struct RewardedInterstitialIDs {
  bool IsShowRewardedInterstitialAds = false;
  std::string NormalPricesRewardedInterstitialID;
};
struct AdUnits {
  BannerIDs BannerIds;
  MediumRectangleIDs MediumRectangleIds;
  InterstitalIDs interstitalIds;
  RewardedIDs RewardedIds;
  RewardedInterstitialIDs RewardedInterstitialIds;
};
struct GameLinks {
  std::string MoreGamesLink, RateUsLink, PrivacyLink;
};

class AdsManager : public Component {
 public:
  static Handle<AdsManager> Instance;

  // ---- product settings ----
  bool isTestAds = false;
  AdsEcpm Ecpm;
  AdUnits adUnits;
  GameLinks Links;
  std::shared_ptr<Sprite> LoadingBg;

  // ---- state, mirrored from the SDK side every frame ----
  bool IsDisPlayMediumRectangle = false;
  bool IsLoadHighMediumRectangle = false;
  bool IsLoadMediumMediumRectangle = false;
  bool IsLoadNormalMediumRectangle = false;
  std::string RewardType;  // the pending reward: "coins", "Unlock" or empty
  int Reward = 0;
  Handle<GameObject> ob;   // what an "Unlock" reward unlocks
  Handle<Canvas> LoadingCanvas;
  Vec3 LoadingPanelPosition;
  Vec2 Loadinganchor_Min{0, 0};
  Vec2 Loadinganchor_Mix{1, 1};

  // ---- core ----
  bool InternetStatus();
  void Initializing();
  void RateUs();
  void MoreGames();
  void PrivacyPolicy();
  void ExitGame();
  void NextScene();

  // ---- banner and medium rectangle ----
  void ShowBannerads(std::string name);
  void LoadBanner(ads::AdSize size, ads::AdPosition position);
  void HideBannerAd();
  void LoadMediumRectangle();
  void LoadMediumRectangle(ads::AdSize size, ads::AdPosition position);
  void ShowMediumRectangleads();
  void HideMediumRectangleAd();

  // ---- interstitial ----
  void LoadInterstitialAds();
  void LoadInterstitialAdsHighPrices();
  void LoadInterstitialAdsMediumPrices();
  void LoadInterstitialAdsNormalPrices();
  void ShowInterstitialAd();

  // ---- rewarded ----
  void LoadRewardedAd();
  void LoadRewardedAdHighPrices();
  void LoadRewardedAdMediumPrice();
  void LoadRewardedAdNormalPrices();
  void RequestAndLoadRewardedInterstitialAd();
  void ShowTieredRewardedAd();
  void ShowRewardedInterstitialAd();
  void ShowAllRewardedAd(std::string rewardType, int reward, GameObject* object);
  void GiveRewardedNoCallBack();

  // ---- loading overlay ----
  void ShowLoading();
  void CloseLoading();
  Vec3 SetPanelPosition();

  // The SDK's published test unit ids, one per format (the rectangle uses the banner's).
  static const std::string TestBannerID, TestMediumRectangleID, TestInterstitalID, TestRewardedID,
      TestRewardedInterstitialID;

  struct Shared;

  // The consent card of the start-up scene waits for the player's choice: nothing is requested
  // until then, so no request carries a consent the player never gave.
  bool consentPending();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void refreshShared();
  void mirrorShared();
  // Logs from any thread: a line from the SDK's thread is posted to the main thread in order.
  void adLog(std::string line, bool error = false);
  // The SDK's start and Initializing, once nothing waits for the consent choice.
  void startAds();
  std::shared_ptr<Shared> shared_;
  bool duplicate_ = false;
  bool waitingForConsent_ = false;
};

}  // namespace rh
