// SPDX-License-Identifier: MIT
// The ad manager's rewarded ads: a tier chain whose fallbacks wait 0.2 s of game time (posted),
// the rewarded interstitial as the last resort, a reload 1 s after every close, and the pending
// reward, granted on the main thread at most once per request.
#include "game/ads/ads_manager.h"
#include "game/ads/ads_manager_shared.h"
#include "game/shell/main_menu_handler.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace rh {

using adtiers::Tier;

namespace {

// The HUD coin label of the transport HUDs, reached by their registered names: the ad manager is
// built before, and without, the modes.
Component* findLive(GameObject* o, const TypeInfo& type) {
  // A component already marked for destruction is passed over, and the search goes on into the
  // same object's children.
  if (Component* c = o->getComponent(type); c && !c->destroyRequested()) return c;
  // Depth first: a child's whole subtree is searched before its next sibling.
  for (GameObject* child : o->children())
    if (Component* c = findLive(child, type)) return c;
  return nullptr;
}

// Finds the HUD type and its "coinstxt" field by name, then writes the total into the first live
// HUD under the world's roots. An unregistered type, a missing field or one that holds no
// reference ends the call with nothing changed.
void refreshHudCoins(World& world, std::string_view hudType, int coins) {
  const TypeInfo* type = Registry::global().find(hudType);
  const FieldInfo* f = type ? type->field("coinstxt") : nullptr;
  if (!f || !f->type.getRef) return;
  for (GameObject* root : world.roots())
    if (Component* hud = findLive(root, *type)) {
      // The cast yields null for an empty reference or a component that is not a Text, and the
      // label is then left alone.
      if (auto* label = dynamic_cast<Text*>(f->type.getRef(f->address(hud)))) label->text = std::to_string(coins);
      return;
    }
}

}  // namespace

// Creates and stores one tier's ad under the lock, then attaches the handlers and starts the load
// with the lock released. The handlers drive the rest: a failure moves down the tiers, a close
// starts the chain again, and an earned reward is posted to the manager.
void AdsManager::Shared::requestRewarded(Tier t) {
  if (!online) return;  // the tier loaders do not look at the format switch
  std::shared_ptr<ads::RewardedAd> ad;
  {
    std::lock_guard lock(m);
    if (!sdk) return;
    const RewardedIDs& ids = units.RewardedIds;
    // The id may be a reference into units, so it is used before the lock is released.
    const std::string& unit = adtiers::unitId(isTestAds, TestRewardedID, ids.HighPricesRewardedID,
                                              ids.MediumPricesRewardedID, ids.NormalPricesRewardedID, t);
    ad = sdk->createRewarded(unit);
    rewarded[t] = ad;  // the tier's previous ad is dropped, not destroyed
  }
  // The handlers hold the shared state weakly: it keeps the ad in rewarded, so a strong capture
  // would make a cycle, and a late event must find out whether the state is still there.
  std::weak_ptr<Shared> weak = weak_from_this();
  static const char* kLoaded[3] = {"Handle Rewarded Ad Loaded event received High Prices",
                                   " Handle Rewarded  Ad Loaded event received Medium Prices",
                                   "Handle Rewarded Ad Loaded event received Normal Prices"};
  static const char* kFailed[3] = {"High Prices Handle Ad Failed event received",
                                   " Medium Prices Handle Ad Failed event received",
                                   " Normal Prices Handle Ad Failed event received"};
  static const char* kClosed[3] = {"Handle Ad OnAdClosed event received", "Handle  Ad OnAdClosed event received",
                                   "Handle Ad OnAdClosed event received"};
  ad->onLoaded([weak, t] {
    if (auto s = weak.lock()) s->log(kLoaded[t]);
  });
  ad->onFailedToLoad([weak, t](const ads::AdError&) {
    auto s = weak.lock();
    if (!s) return;
    s->log(kFailed[t]);
    // Normal has no tier below it. The interstitial request takes the lock itself, so it is called
    // with none held.
    if (t == adtiers::Normal) {
      s->requestRewardedInterstitial();  // at once, from the SDK's thread
      return;
    }
    std::optional<Tier> next;
    {
      std::lock_guard lock(s->m);
      // With High failed, Medium off and Normal on, this gives Normal; with nothing on below, it
      // is empty and no load is posted.
      next = adtiers::below(s->ecpm, t);
    }
    // A tier below the failed one can only be Medium or Normal, so two names are enough.
    if (next) s->postInvoke(*next == adtiers::Medium ? "LoadRewardedAdMediumPrice" : "LoadRewardedAdNormalPrices", 0.2f);
  });
  ad->onClosed([weak, t] {
    auto s = weak.lock();
    if (!s) return;
    // The reload goes through LoadRewardedAd, so it begins at the first tier switched on, not at
    // the tier just closed.
    s->postInvoke("LoadRewardedAd", 1);
    s->log(kClosed[t]);
  });
  // UserRewardCallBack: the SDK's amount plays no part, the pending reward counts.
  ad->onUserEarnedReward([weak](int, const std::string&) {
    if (auto s = weak.lock()) s->post([](AdsManager& manager) { manager.GiveRewardedNoCallBack(); });
  });
  // The load comes last, so every handler is in place before a result can arrive.
  ad->load(request());
}

// Copies the unit id and the SDK pointer under the lock and calls the SDK after releasing it, so a
// callback that locks the same mutex is not blocked by this call.
void AdsManager::Shared::requestRewardedInterstitial() {
  if (!online) return;
  std::string unit;
  ads::AdsSdk* target = nullptr;
  {
    std::lock_guard lock(m);
    const RewardedInterstitialIDs& ids = units.RewardedInterstitialIds;
    if (!ids.IsShowRewardedInterstitialAds || !sdk) return;
    unit = isTestAds ? TestRewardedInterstitialID : ids.NormalPricesRewardedInterstitialID;
    target = sdk;
  }
  if (unit.empty()) return;
  std::weak_ptr<Shared> weak = weak_from_this();
  target->loadRewardedInterstitial(unit, request(),
                                   [weak](std::shared_ptr<ads::RewardedInterstitialAd> ad, std::optional<ads::AdError> error) {
                                     auto s = weak.lock();
                                     if (!s || error || !ad) return;  // no retry, no fallback
                                     {
                                       std::lock_guard lock(s->m);
                                       // There is one slot for this format, so a newly loaded ad
                                       // replaces the one before it.
                                       s->rewardedInterstitial = ad;
                                     }
                                     // Dismissal empties the slot, so a used ad is not offered
                                     // again, and starts the whole chain anew. The handler does
                                     // not capture the ad, which would otherwise keep itself
                                     // alive.
                                     ad->onDismissed([weak] {
                                       auto s = weak.lock();
                                       if (!s) return;
                                       s->postInvoke("LoadRewardedAd", 1);
                                       std::lock_guard lock(s->m);
                                       s->rewardedInterstitial = nullptr;
                                     });
                                     // Empties the slot like a dismissal but schedules no reload;
                                     // the next ShowAllRewardedAd that finds nothing ready asks
                                     // for one.
                                     ad->onFailedToPresent([weak](const ads::AdError&) {
                                       auto s = weak.lock();
                                       if (!s) return;
                                       std::lock_guard lock(s->m);
                                       s->rewardedInterstitial = nullptr;
                                     });
                                     ad->onPresented([] {});
                                   });
}

// Starts the chain at the highest tier switched on: with High off and Medium on, Medium is
// requested first. With rewarded ads off, or no tier on, it goes straight to the rewarded
// interstitial.
void AdsManager::LoadRewardedAd() {
  refreshShared();
  if (adUnits.RewardedIds.IsShowRewardedAds)
    if (auto t = adtiers::first(Ecpm)) {
      shared_->requestRewarded(*t);
      return;
    }
  RequestAndLoadRewardedInterstitialAd();
}

void AdsManager::LoadRewardedAdHighPrices() {
  refreshShared();
  shared_->requestRewarded(adtiers::High);
}
// requestRewarded posts this method and the Normal one by name, so a rename must change those
// strings too.
void AdsManager::LoadRewardedAdMediumPrice() {
  refreshShared();
  shared_->requestRewarded(adtiers::Medium);
}
void AdsManager::LoadRewardedAdNormalPrices() {
  refreshShared();
  shared_->requestRewarded(adtiers::Normal);
}

void AdsManager::RequestAndLoadRewardedInterstitialAd() {
  refreshShared();
  shared_->requestRewardedInterstitial();
}

void AdsManager::ShowTieredRewardedAd() {
  refreshShared();
  if (!adUnits.RewardedIds.IsShowRewardedAds) return;
  std::shared_ptr<ads::RewardedAd> ready;
  {
    std::lock_guard lock(shared_->m);
    if (auto t = adtiers::showable(Ecpm, [&](Tier k) { return shared_->rewarded[k] && shared_->rewarded[k]->isLoaded(); }))
      ready = shared_->rewarded[*t];
  }
  // Shown outside the lock, through a pointer of its own: a reload may replace the slot meanwhile,
  // and the ad's handlers may need the lock.
  if (ready) ready->show();
}

void AdsManager::ShowRewardedInterstitialAd() {
  refreshShared();
  std::shared_ptr<ads::RewardedInterstitialAd> ad;
  {
    std::lock_guard lock(shared_->m);
    ad = shared_->rewardedInterstitial;
  }
  if (!ad || !adUnits.RewardedInterstitialIds.IsShowRewardedInterstitialAds) return;
  std::weak_ptr<Shared> weak = shared_;
  // The reward handler is passed with the show here, while the tiered ads get theirs when they are
  // requested.
  ad->show([weak](int, const std::string&) {
    if (auto s = weak.lock()) s->post([](AdsManager& manager) { manager.GiveRewardedNoCallBack(); });
  });
}

// Records the pending reward before anything is shown, because the reward handler carries no data
// and the grant reads these fields. A new call overwrites a request still waiting.
void AdsManager::ShowAllRewardedAd(std::string rewardType, int reward, GameObject* object) {
  RewardType = std::move(rewardType);
  Reward = reward;
  ob = object;
  refreshShared();
  bool tierReady = false;
  std::shared_ptr<ads::RewardedInterstitialAd> interstitial;
  {
    std::lock_guard lock(shared_->m);
    tierReady = adtiers::showable(Ecpm, [&](Tier k) {
                  return shared_->rewarded[k] && shared_->rewarded[k]->isLoaded();
                }).has_value();
    interstitial = shared_->rewardedInterstitial;
  }
  // The lock is released by now, as each of these calls takes it again. A ready tier wins over the
  // interstitial.
  if (tierReady) ShowTieredRewardedAd();
  else if (adUnits.RewardedInterstitialIds.IsShowRewardedInterstitialAds && interstitial) ShowRewardedInterstitialAd();
  else LoadRewardedAd();  // nothing ready: the button works again once an ad has loaded
}

// Pays out the pending request and clears RewardType, so a second reward event matches neither
// branch and grants nothing.
void AdsManager::GiveRewardedNoCallBack() {
  Prefs& prefs = world().prefs();
  if (RewardType == "Unlock" && ob) {
    GameObject* lock = ob.get();
    lock->setActive(false);
    // The unlock is saved under the object's name, so renaming that object in the scene loses
    // track of unlocks already stored.
    prefs.setInt(lock->name(), 1);
    progress::creditCoins(prefs, Reward);
    if (MainMenuHandler* menu = MainMenuHandler::instance.get()) menu->UpdateCoins();
    ob = nullptr;
    RewardType.clear();
    return;
  }
  if (RewardType == "coins") {
    log().error("User Rewarded: " + std::to_string(Reward));
    int coins = progress::creditCoins(prefs, Reward);
    if (MainMenuHandler* menu = MainMenuHandler::instance.get()) menu->UpdateCoins();
    // Both HUD types are tried; one that is not in the scene is simply not found.
    refreshHudCoins(world(), "UiManager", coins);
    refreshHudCoins(world(), "UiManagerBike", coins);
    ob = nullptr;
    RewardType.clear();
  }
}

}  // namespace rh
