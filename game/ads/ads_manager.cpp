// SPDX-License-Identifier: MIT
#include "game/ads/ads_manager.h"

#include "game/ads/ads_consent_first_controller.h"
#include "game/ads/ads_manager_shared.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui_canvas.h"
#include "platform/world.h"

namespace rh {

// Keeps one ad manager alive across scenes and passes data between the game's main thread and the
// ad SDK's thread. awake() claims Instance and creates the shared state, start() begins the ads or
// waits for the consent answer, and update() ends that wait. Settings flow out through
// refreshShared() and the rectangle flags come back through mirrorShared(), both under the shared
// mutex. SDK handlers reach the game by posting work to the world's executor. The table at the end
// registers fields and methods by name.
Handle<AdsManager> AdsManager::Instance;

// Our SDK's published test units: they always fill, whatever the network table says of others.
const std::string AdsManager::TestBannerID = "rh-test-banner";
// Statics in one source file are initialised in the order of their definitions, so this copy must
// stay below TestBannerID; above it, it would read a string not yet constructed.
const std::string AdsManager::TestMediumRectangleID = AdsManager::TestBannerID;
const std::string AdsManager::TestInterstitalID = "rh-test-interstitial";
const std::string AdsManager::TestRewardedID = "rh-test-rewarded";
const std::string AdsManager::TestRewardedInterstitialID = "rh-test-rewarded-interstitial";

// The order must match the BannerPosition enum, because Initializing() uses the enum value as an
// index: BottomCenter is 5 and names[5] is "BottomCenter".
const std::vector<std::string>& bannerPositionNames() {
  static const std::vector<std::string> names{"TopSmartBanner", "BottomSmartBanner", "TopCenter", "TopRight",
                                              "TopLeft",        "BottomCenter",      "BottomRight", "BottomLeft",
                                              "AdaptiveTop",    "AdaptiveBottom"};
  return names;
}
// Same order as MediumAdsPosition, so the default BottomLeft, value 2, is the third name.
const std::vector<std::string>& mediumAdsPositionNames() {
  static const std::vector<std::string> names{"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
  return names;
}

// ---- shared state -------------------------------------------------------------------------------

void AdsManager::Shared::post(std::function<void(AdsManager&)> work) {
  // The task carries a copy of the handle rather than a pointer to Shared, which may be gone by
  // the time it runs. A dead handle then drops the work.
  Handle<AdsManager> target = self;
  world->executor().post([target, work = std::move(work)] {
    if (AdsManager* manager = target.get()) work(*manager);
  });
}

void AdsManager::Shared::log(std::string line, bool error) {
  // Copied to a local so that the task captures the world and not this; a line is still written
  // after the manager is destroyed.
  World* w = world;
  w->executor().post([w, line = std::move(line), error] {
    if (error) w->log().error(line);
    else w->log().info(line);
  });
}

// Only the pointer is captured, so `method` must outlive the posted task, as a string literal
// does. The delay starts when the task runs on the main thread, not at this call.
void AdsManager::Shared::postInvoke(const char* method, float delay) {
  post([method, delay](AdsManager& manager) { manager.invoke(method, delay); });
}

// ---- the component ------------------------------------------------------------------------------

void AdsManager::awake() {
  // A duplicate returns before shared_ exists, so duplicate_ has to stop start() and update() if
  // they still run on it; update() would dereference a null pointer.
  if (AdsManager* other = Instance.get(); other && other != this) {
    duplicate_ = true;
    world().destroy(&gameObject());
    return;
  }
  Instance = this;
  // Climbs to the topmost ancestor, since keeping only this object would not protect it from a
  // parent that is unloaded with its scene.
  GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  world().keepAcrossLoads(root);
  // Must be owned by a shared_ptr, because the requests take weak_from_this() for their handlers.
  // world and self are filled in before any request can post through them.
  shared_ = std::make_shared<Shared>();
  shared_->world = &world();
  shared_->self = this;
  refreshShared();
}

void AdsManager::start() {
  if (duplicate_) return;
  world().device().setScreenNeverSleeps(true);
  // With the choice still open, nothing is requested here; update() repeats the test each frame
  // and calls startAds() once it turns false.
  if (consentPending()) {
    waitingForConsent_ = true;
    return;
  }
  startAds();
}

void AdsManager::startAds() {
  if (InternetStatus()) {
    if (ads::AdsSdk* sdk = world().ads()) {
      // The callback may arrive after the manager is gone, so it holds a weak pointer and then
      // does nothing. It only logs, which is posted, and Initializing() below does not wait for
      // it.
      std::weak_ptr<Shared> weak = shared_;
      sdk->initialize([weak](const ads::AdapterStatusMap& adapters) {
        auto s = weak.lock();
        if (!s) return;
        for (const auto& [name, state] : adapters)
          s->log("Adapter: " + name + (state == ads::AdapterState::Ready ? " is initialized." : " not ready."));
      });
    }
    Initializing();
  }
}

bool AdsManager::consentPending() {
  // Both parts are needed: a scene without the consent controller never waits, and a refusal
  // counts as an answer, so ads then start without personalisation.
  return world().findComponent<AdsConsentFirstController>() && !AdsConsentFirstController::answered(world());
}

void AdsManager::update() {
  if (duplicate_) return;
  // Each operation copies the settings before it acts; a frame only refreshes the network gate.
  shared_->online = InternetStatus();
  mirrorShared();
  // The flag is tested first, which spares the search for the controller in every later frame, and
  // it is cleared before startAds() so that the start happens once.
  if (waitingForConsent_ && !consentPending()) {
    waitingForConsent_ = false;
    startAds();
  }
  // The back key quits only where no button of the screen took it (closing a panel, pausing).
  if (world().input().backUnhandled()) ExitGame();
}

void AdsManager::onDisable() {
  // The comparison keeps a duplicate that is being destroyed from clearing the surviving manager's
  // Instance.
  if (Instance.get() == this) Instance = nullptr;
}

void AdsManager::onDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// Copies the settings and the gate to the shared state, before anything the SDK thread may act on.
void AdsManager::refreshShared() {
  if (!shared_) return;
  // This mutex is not recursive, so no caller may hold it; ShowInterstitialAd() refreshes first
  // and locks afterwards. Without it an SDK handler could read the tier settings halfway through
  // the copy.
  std::lock_guard lock(shared_->m);
  shared_->sdk = world().ads();
  shared_->isTestAds = isTestAds;
  shared_->ecpm = Ecpm;
  shared_->units = adUnits;
  // Atomic as well as set under the lock, because requestInterstitial() tests it before locking.
  shared_->online = InternetStatus();
  // Ads are personalised only for a player who agreed to it.
  shared_->personalized = world().prefs().getInt(progress::kConsent) == 1;
}

// One way only: a value written to these fields from outside is overwritten in the next frame.
void AdsManager::mirrorShared() {
  std::lock_guard lock(shared_->m);
  IsDisPlayMediumRectangle = shared_->displayRectangle;
  IsLoadHighMediumRectangle = shared_->rectangleLoaded[adtiers::High];
  IsLoadMediumMediumRectangle = shared_->rectangleLoaded[adtiers::Medium];
  IsLoadNormalMediumRectangle = shared_->rectangleLoaded[adtiers::Normal];
}

// Writes on the calling thread; Shared::log() is the one that posts, so SDK handlers use that.
void AdsManager::adLog(std::string line, bool error) {
  if (error) log().error(line);
  else log().info(line);
}

bool AdsManager::InternetStatus() {
  Device& d = world().device();
  // A device reporting 1023 counts as offline whatever its connection, while 1024 goes on to the
  // reachability test.
  if (d.systemMemoryMB() < 1024) return false;  // such a device gets no ads and opens no links
  return d.reachability() != Reachability::NotReachable;
}

void AdsManager::Initializing() {
  // Tested again because this method is also registered and can be called without startAds().
  if (!InternetStatus()) return;
  LoadInterstitialAds();
  LoadRewardedAd();
  LoadMediumRectangle();
  // The enum value becomes a name because ShowBannerads() takes one: AdaptiveTop is 8 and gives
  // "AdaptiveTop". The index is not range-checked, so the setting must be a declared enumerator.
  ShowBannerads(bannerPositionNames()[static_cast<size_t>(adUnits.BannerIds.BannerAdsPosition)]);
}

void AdsManager::RateUs() {
  if (InternetStatus()) world().device().openUrl(Links.RateUsLink);
}
void AdsManager::MoreGames() {
  if (InternetStatus()) world().device().openUrl(Links.MoreGamesLink);
}
void AdsManager::PrivacyPolicy() {
  if (InternetStatus()) world().device().openUrl(Links.PrivacyLink);
}
void AdsManager::ExitGame() { world().device().quit(); }
// The same build position as AdsConsentFirstController::kMenuBuildIndex, written separately, so a
// change to the scene order concerns both.
void AdsManager::NextScene() { world().scenes().load(1); }

}  // namespace rh

using namespace rh;
// Each dotted name follows the chain of member pointers beside it, from the component down to the
// nested record's field.
RH_COMPONENT(AdsManager) {
  t.field("isTestAds", &AdsManager::isTestAds);
  t.field("Ecpm.HighEcpmAds", &AdsManager::Ecpm, &AdsEcpm::HighEcpmAds);
  t.field("Ecpm.MediumEcpmAds", &AdsManager::Ecpm, &AdsEcpm::MediumEcpmAds);
  t.field("Ecpm.NormalEcpmAds", &AdsManager::Ecpm, &AdsEcpm::NormalEcpmAds);
  // adUnits, one record per format
  t.field("adUnits.BannerIds.IsShowBanner", &AdsManager::adUnits, &AdUnits::BannerIds, &BannerIDs::IsShowBanner);
  // The enum is registered with its list of names, which is another reason to keep that list in
  // enum order.
  t.field("adUnits.BannerIds.BannerAdsPosition", &AdsManager::adUnits, &AdUnits::BannerIds,
          &BannerIDs::BannerAdsPosition, bannerPositionNames());
  t.field("adUnits.BannerIds.HighPricesBannerID", &AdsManager::adUnits, &AdUnits::BannerIds, &BannerIDs::HighPricesBannerID);
  t.field("adUnits.BannerIds.MediumPricesBannerID", &AdsManager::adUnits, &AdUnits::BannerIds, &BannerIDs::MediumPricesBannerID);
  t.field("adUnits.BannerIds.NormalPricesBannerID", &AdsManager::adUnits, &AdUnits::BannerIds, &BannerIDs::NormalPricesBannerID);
  t.field("adUnits.MediumRectangleIds.IsShowMediumRectangleAds", &AdsManager::adUnits, &AdUnits::MediumRectangleIds,
          &MediumRectangleIDs::IsShowMediumRectangleAds);
  t.field("adUnits.MediumRectangleIds.MediumRectanglePosition", &AdsManager::adUnits, &AdUnits::MediumRectangleIds,
          &MediumRectangleIDs::MediumRectanglePosition, mediumAdsPositionNames());
  t.field("adUnits.MediumRectangleIds.HighPricesMediumRectangleID", &AdsManager::adUnits, &AdUnits::MediumRectangleIds,
          &MediumRectangleIDs::HighPricesMediumRectangleID);
  t.field("adUnits.MediumRectangleIds.MediumPricesMediumRectangleID", &AdsManager::adUnits, &AdUnits::MediumRectangleIds,
          &MediumRectangleIDs::MediumPricesMediumRectangleID);
  t.field("adUnits.MediumRectangleIds.NormalPricesMediumRectangleID", &AdsManager::adUnits, &AdUnits::MediumRectangleIds,
          &MediumRectangleIDs::NormalPricesMediumRectangleID);
  t.field("adUnits.interstitalIds.IsShowInterstitaleAds", &AdsManager::adUnits, &AdUnits::interstitalIds,
          &InterstitalIDs::IsShowInterstitaleAds);
  t.field("adUnits.interstitalIds.HighPricesInterstitalID", &AdsManager::adUnits, &AdUnits::interstitalIds,
          &InterstitalIDs::HighPricesInterstitalID);
  t.field("adUnits.interstitalIds.MediumPricesInterstitalID", &AdsManager::adUnits, &AdUnits::interstitalIds,
          &InterstitalIDs::MediumPricesInterstitalID);
  t.field("adUnits.interstitalIds.NormalPricesInterstitalID", &AdsManager::adUnits, &AdUnits::interstitalIds,
          &InterstitalIDs::NormalPricesInterstitalID);
  t.field("adUnits.RewardedIds.IsShowRewardedAds", &AdsManager::adUnits, &AdUnits::RewardedIds, &RewardedIDs::IsShowRewardedAds);
  t.field("adUnits.RewardedIds.HighPricesRewardedID", &AdsManager::adUnits, &AdUnits::RewardedIds, &RewardedIDs::HighPricesRewardedID);
  t.field("adUnits.RewardedIds.MediumPricesRewardedID", &AdsManager::adUnits, &AdUnits::RewardedIds,
          &RewardedIDs::MediumPricesRewardedID);
  t.field("adUnits.RewardedIds.NormalPricesRewardedID", &AdsManager::adUnits, &AdUnits::RewardedIds,
          &RewardedIDs::NormalPricesRewardedID);
  t.field("adUnits.RewardedInterstitialIds.IsShowRewardedInterstitialAds", &AdsManager::adUnits,
          &AdUnits::RewardedInterstitialIds, &RewardedInterstitialIDs::IsShowRewardedInterstitialAds);
  t.field("adUnits.RewardedInterstitialIds.NormalPricesRewardedInterstitialID", &AdsManager::adUnits,
          &AdUnits::RewardedInterstitialIds, &RewardedInterstitialIDs::NormalPricesRewardedInterstitialID);
  t.field("Links.MoreGamesLink", &AdsManager::Links, &GameLinks::MoreGamesLink);
  t.field("Links.RateUsLink", &AdsManager::Links, &GameLinks::RateUsLink);
  t.field("Links.PrivacyLink", &AdsManager::Links, &GameLinks::PrivacyLink);
  t.field("LoadingBg", &AdsManager::LoadingBg);
  // state
  t.field("IsDisPlayMediumRectangle", &AdsManager::IsDisPlayMediumRectangle);
  t.field("IsLoadHighMediumRectangle", &AdsManager::IsLoadHighMediumRectangle);
  t.field("IsLoadMediumMediumRectangle", &AdsManager::IsLoadMediumMediumRectangle);
  t.field("IsLoadNormalMediumRectangle", &AdsManager::IsLoadNormalMediumRectangle);
  t.field("RewardType", &AdsManager::RewardType);
  t.field("Reward", &AdsManager::Reward);
  t.field("ob", &AdsManager::ob);
  t.field("LoadingCanvas", &AdsManager::LoadingCanvas);
  // operations
  t.method("Initializing", &AdsManager::Initializing);
  t.method("RateUs", &AdsManager::RateUs);
  t.method("MoreGames", &AdsManager::MoreGames);
  t.method("PrivacyPolicy", &AdsManager::PrivacyPolicy);
  t.method("ExitGame", &AdsManager::ExitGame);
  t.method("NextScene", &AdsManager::NextScene);
  t.method("ShowBannerads", &AdsManager::ShowBannerads);
  t.method("HideBannerAd", &AdsManager::HideBannerAd);
  // LoadMediumRectangle is overloaded, so the cast selects the version without arguments; the bare
  // address would be ambiguous.
  t.method("LoadMediumRectangle", static_cast<void (AdsManager::*)()>(&AdsManager::LoadMediumRectangle));
  t.method("ShowMediumRectangleads", &AdsManager::ShowMediumRectangleads);
  t.method("HideMediumRectangleAd", &AdsManager::HideMediumRectangleAd);
  // requestInterstitial() schedules this method and the medium and normal loaders below by these
  // strings, so a rename must change both places.
  t.method("LoadInterstitialAds", &AdsManager::LoadInterstitialAds);
  t.method("LoadInterstitialAdsHighPrices", &AdsManager::LoadInterstitialAdsHighPrices);
  t.method("LoadInterstitialAdsMediumPrices", &AdsManager::LoadInterstitialAdsMediumPrices);
  t.method("LoadInterstitialAdsNormalPrices", &AdsManager::LoadInterstitialAdsNormalPrices);
  t.method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
  t.method("LoadRewardedAd", &AdsManager::LoadRewardedAd);
  t.method("LoadRewardedAdHighPrices", &AdsManager::LoadRewardedAdHighPrices);
  // "Price" is singular here, unlike the other tiers, and anything using the name has to spell it
  // so.
  t.method("LoadRewardedAdMediumPrice", &AdsManager::LoadRewardedAdMediumPrice);
  t.method("LoadRewardedAdNormalPrices", &AdsManager::LoadRewardedAdNormalPrices);
  t.method("RequestAndLoadRewardedInterstitialAd", &AdsManager::RequestAndLoadRewardedInterstitialAd);
  t.method("ShowTieredRewardedAd", &AdsManager::ShowTieredRewardedAd);
  t.method("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd);
  t.method("ShowAllRewardedAd", &AdsManager::ShowAllRewardedAd);
  t.method("GiveRewardedNoCallBack", &AdsManager::GiveRewardedNoCallBack);
  t.method("ShowLoading", &AdsManager::ShowLoading);
  // ShowLoading() schedules this by the same string to remove the overlay after 5 seconds.
  t.method("CloseLoading", &AdsManager::CloseLoading);
}
