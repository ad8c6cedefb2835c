// SPDX-License-Identifier: MIT
// The ad manager over our own SDK and its simulated network: the network gate, the price tiers and
// format switches, the four waterfalls with their timing in game time, the medium rectangle and
// the banner, rewards granted once on the main thread, and the loading overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/ads/ads_consent_first_controller.h"
#include "game/ads/ads_manager.h"
#include "game/ads/show_interstitial_ad.h"
#include "game/ads/show_medium_rectangle.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "sdk/ads/simulated_ads.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

using ads::Fill;

// A world with the SDK attached and one manager whose settings `configure` chooses. Every unit
// fills after 100 ms unless the test says otherwise; the frames are 1/60 s.
struct Rig {
  std::unique_ptr<World> w;
  std::shared_ptr<ads::SimulatedAds> sdk;
  AdsManager* manager = nullptr;

  explicit Rig(const std::function<void(AdsManager&)>& configure, std::vector<std::pair<std::string, Fill>> fills = {},
               int64_t memoryMB = 4096, std::unique_ptr<World> world = gameWorld())
      : w(std::move(world)) {
    ads::NetworkTable table;
    table.defaults = {Fill::Ok, 100};
    table.initLatencyMs = 0;
    sdk = ads::SimulatedAds::attach(*w, table);
    for (auto& [unit, fill] : fills) sdk->setFill(unit, fill);
    w->device().overrideReachability(Reachability::ViaLocalNetwork);
    w->device().overrideSystemMemoryMB(memoryMB);
    GameObject* o = w->createObject("AdsManager");
    o->setActive(false);
    manager = o->addComponent<AdsManager>();
    configure(*manager);
    o->setActive(true);
  }
  void run(float seconds) { steps(*w, static_cast<int>(seconds * 60 + 0.5f)); }
  std::vector<std::string> requests() const { return sdk->requests(); }
  bool requested(const std::string& unit) const {
    auto r = requests();
    return std::find(r.begin(), r.end(), unit) != r.end();
  }
};

void allTiers(AdsManager& m) { m.Ecpm = {true, true, true}; }
void ids(AdsManager& m) {
  auto& u = m.adUnits;
  u.BannerIds = {false, BannerPosition::TopSmartBanner, "b-high", "b-medium", "b-normal"};
  u.MediumRectangleIds = {false, MediumAdsPosition::BottomLeft, "r-high", "r-medium", "r-normal"};
  u.interstitalIds = {false, "i-high", "i-medium", "i-normal"};
  u.RewardedIds = {false, "v-high", "v-medium", "v-normal"};
  u.RewardedInterstitialIds = {false, "ri"};
}

TEST(AdsManager, NetworkGateNeedsAGigabyteAndANetwork) {
  struct Case { int64_t memory; Reachability net; bool ads; } cases[] = {
      {1023, Reachability::ViaLocalNetwork, false},
      {1024, Reachability::ViaLocalNetwork, true},
      {1024, Reachability::ViaCarrierData, true},
      {4096, Reachability::NotReachable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.memory) + " MB");
    Rig rig(
        [](AdsManager& m) {
          ids(m);
          allTiers(m);
          m.adUnits.interstitalIds.IsShowInterstitaleAds = true;
          m.Links.RateUsLink = "https://example.com/rate";
        },
        {}, c.memory);
    rig.w->device().overrideReachability(c.net);
    rig.run(0.5f);
    EXPECT_EQ(!rig.requests().empty(), c.ads);
    rig.manager->RateUs();
    EXPECT_EQ(!rig.w->device().openedUrls().empty(), c.ads);
    // The screen stays awake whatever the gate says.
    EXPECT_TRUE(rig.w->device().screenNeverSleeps());
  }
}

TEST(AdsManager, TierAndFormatSwitchesDecideWhatIsRequested) {
  struct Case {
    const char* name;
    AdsEcpm ecpm;
    bool test;
    std::vector<std::string> want;
  } cases[] = {
      // Initializing order: interstitial, rewarded (here its rewarded interstitial), rectangle, banner.
      {"high first", {true, true, true}, false, {"i-high", "v-high", "r-high", "b-high"}},
      {"medium when high is off", {false, true, true}, false, {"i-medium", "v-medium", "r-medium", "b-medium"}},
      {"all off: only the rewarded interstitial", {false, false, false}, false, {"ri"}},
      {"test mode: the test units", {false, true, false}, true,
       {AdsManager::TestInterstitalID, AdsManager::TestRewardedID, AdsManager::TestMediumRectangleID, AdsManager::TestBannerID}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig([&](AdsManager& m) {
      ids(m);
      m.Ecpm = c.ecpm;
      m.isTestAds = c.test;
      m.adUnits.BannerIds.IsShowBanner = m.adUnits.MediumRectangleIds.IsShowMediumRectangleAds = true;
      m.adUnits.interstitalIds.IsShowInterstitaleAds = m.adUnits.RewardedIds.IsShowRewardedAds = true;
      m.adUnits.RewardedInterstitialIds.IsShowRewardedInterstitialAds = true;
    });
    rig.run(0.05f);
    EXPECT_EQ(rig.requests(), c.want);
  }
  // The rectangle's test unit is the banner's.
  EXPECT_EQ(AdsManager::TestMediumRectangleID, AdsManager::TestBannerID);
}

TEST(AdsManager, RequestsWaitForTheConsentCardAndCarryTheChoice) {
  struct Case {
    const char* name;
    int consent, declined;  // the saves when the card is answered
    bool personalized;
  } cases[] = {{"agreed", 1, 0, true}, {"declined", 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A consent card waiting in the scene, as on a first run.
    std::unique_ptr<World> w = gameWorld();
    GameObject* card = w->createObject("Startup");
    auto* controller = card->addComponent<AdsConsentFirstController>();
    controller->consentad_untickpanel = w->createObject("ConsentUntick");
    controller->consenttad_tickpanel = w->createObject("ConsentTick");
    controller->UserSplash = w->createObject("UserSplash");
    Rig rig(
        [](AdsManager& m) {
          ids(m);
          allTiers(m);
          m.adUnits.BannerIds.IsShowBanner = m.adUnits.interstitalIds.IsShowInterstitaleAds = true;
        },
        {}, 4096, std::move(w));
    rig.run(2);
    EXPECT_TRUE(rig.requests().empty());
    rig.w->prefs().setInt("ConsentAd", c.consent);
    rig.w->prefs().setInt("ConsentDeclined", c.declined);
    rig.run(0.1f);
    ASSERT_EQ(rig.requests(), (std::vector<std::string>{"i-high", "b-high"}));
    for (bool p : rig.sdk->personalizedRequests()) EXPECT_EQ(p, c.personalized);
  }
}

TEST(AdsManager, ASecondManagerDestroysItselfAndTheFirstStays) {
  Rig rig([](AdsManager& m) { ids(m); });
  GameObject* second = rig.w->createObject("AdsManager2");
  second->addComponent<AdsManager>();
  rig.run(0.1f);
  EXPECT_EQ(AdsManager::Instance.get(), rig.manager);
  EXPECT_EQ(rig.w->findAny("AdsManager2"), nullptr);
  rig.manager->gameObject().setActive(false);
  EXPECT_FALSE(AdsManager::Instance);  // cleared when the manager is disabled
}

TEST(AdsManager, InterstitialFallbacksWaitInGameTimeAndReloadAfterClose) {
  // High on, medium off, normal on; the high request fails after 100 ms.
  Rig rig(
      [](AdsManager& m) {
        ids(m);
        m.Ecpm = {true, false, true};
        m.adUnits.interstitalIds.IsShowInterstitaleAds = true;
      },
      {{"i-high", Fill::Fail}});
  rig.run(0.2f);  // failed at 0.1 s; the normal tier follows 0.2 s later
  EXPECT_EQ(rig.requests(), std::vector<std::string>{"i-high"});
  EXPECT_TRUE(rig.w->log().contains("Handle Interstitial Ad Loaded Failed received High Prices"));
  rig.w->time().setTimeScale(0);  // a paused result screen: the fallback waits
  rig.run(1);
  EXPECT_EQ(rig.requests(), std::vector<std::string>{"i-high"});
  rig.w->time().setTimeScale(1);
  rig.run(0.3f);
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"i-high", "i-normal"}));
  EXPECT_TRUE(rig.w->log().contains("Handle Interstitial Ad Loaded event received Normal Prices"));

  // The normal one is shown; its close restarts loading at the top one second later.
  rig.manager->ShowInterstitialAd();
  rig.run(0.05f);
  EXPECT_EQ(rig.sdk->presentation().fullScreen, ads::Presentation::FullScreen::Interstitial);
  rig.sdk->closeFullScreen();
  rig.run(0.9f);
  EXPECT_TRUE(rig.w->log().contains("Handle Ad Closed event received "));
  EXPECT_EQ(rig.requests().size(), 2u);
  rig.run(0.2f);
  EXPECT_EQ(rig.requests().back(), "i-high");
}

TEST(AdsManager, NothingReadyStartsALoadAndShowsNothing) {
  Rig rig(
      [](AdsManager& m) {
        ids(m);
        m.Ecpm = {false, false, true};
        m.adUnits.interstitalIds.IsShowInterstitaleAds = true;
      },
      {{"i-normal", Fill::Fail}});
  rig.run(0.5f);
  ASSERT_EQ(rig.requests().size(), 1u);  // a failed normal tier ends the chain
  for (int k = 0; k < 2; ++k) {
    GameObject* panel = rig.w->createObject("ResultPanel");
    panel->addComponent<Show_InterstitialAd>();
    rig.run(0.5f);
    rig.w->destroy(panel);
  }
  EXPECT_EQ(rig.requests().size(), 3u);
  EXPECT_EQ(rig.sdk->presentation().fullScreen, ads::Presentation::FullScreen::None);
}

TEST(AdsManager, BannerFallsThroughAtOnceWithTheFailedRequestsPlacement) {
  Rig rig(
      [](AdsManager& m) {
        ids(m);
        m.Ecpm = {true, false, true};
        m.adUnits.BannerIds.IsShowBanner = true;
        m.adUnits.BannerIds.BannerAdsPosition = BannerPosition::AdaptiveBottom;
      },
      {{"b-high", Fill::Fail}});
  rig.run(0.15f);  // high fails at 0.1 s and normal is requested in the same event
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"b-high", "b-normal"}));
  rig.run(0.15f);
  auto banners = rig.sdk->presentation().banners;
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].unit, "b-normal");
  EXPECT_EQ(banners[0].position, ads::AdPosition::BottomLeft);  // AdaptiveBottom sits bottom-left
  EXPECT_EQ(banners[0].size.kind, ads::AdSize::Kind::AnchoredAdaptive);

  // Placement names are exact.
  size_t before = rig.requests().size();
  rig.manager->ShowBannerads("adaptivebottom");
  rig.manager->ShowBannerads("Nowhere");
  EXPECT_EQ(rig.requests().size(), before);
  rig.manager->ShowBannerads("AdaptiveTop");
  rig.run(0.3f);
  banners = rig.sdk->presentation().banners;
  ASSERT_FALSE(banners.empty());
  EXPECT_EQ(banners.back().position, ads::AdPosition::Top);
}

TEST(AdsManager, RectangleFromTheHighTierHidesTheBannerOthersLeaveIt) {
  for (bool highFails : {false, true}) {
    SCOPED_TRACE(highFails ? "medium rectangle" : "high rectangle");
    std::vector<std::pair<std::string, Fill>> fills;
    if (highFails) fills.push_back({"r-high", Fill::Fail});
    Rig rig(
        [](AdsManager& m) {
          ids(m);
          allTiers(m);
          m.adUnits.BannerIds.IsShowBanner = true;
          m.adUnits.BannerIds.BannerAdsPosition = BannerPosition::BottomCenter;
          m.adUnits.MediumRectangleIds.IsShowMediumRectangleAds = true;
        },
        fills);
    rig.run(0.5f);
    ASSERT_EQ(rig.sdk->presentation().banners.size(), 1u);  // the rectangle loads hidden
    EXPECT_TRUE(highFails ? rig.manager->IsLoadMediumMediumRectangle : rig.manager->IsLoadHighMediumRectangle);

    GameObject* pause = rig.w->createObject("PausePanel");
    pause->addComponent<ShowMediumRectangle>();
    rig.run(0.05f);
    auto shown = rig.sdk->presentation().banners;
    EXPECT_TRUE(rig.manager->IsDisPlayMediumRectangle);
    ASSERT_EQ(shown.size(), highFails ? 2u : 1u);
    EXPECT_EQ(shown.back().unit, highFails ? "r-medium" : "r-high");

    // A second one while the rectangle is up hides the banner and leaves the rectangle.
    GameObject* other = rig.w->createObject("Other");
    other->addComponent<ShowMediumRectangle>();
    rig.run(0.05f);
    shown = rig.sdk->presentation().banners;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].unit, highFails ? "r-medium" : "r-high");

    // Going away: rectangle hidden, a new one and the banner requested at its configured place.
    rig.w->destroy(other);
    rig.run(0.5f);
    EXPECT_FALSE(rig.manager->IsDisPlayMediumRectangle);
    shown = rig.sdk->presentation().banners;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().position, ads::AdPosition::Bottom);
  }
}

struct RewardRig : Rig {
  explicit RewardRig(std::vector<std::pair<std::string, Fill>> fills = {})
      : Rig(
            [](AdsManager& m) {
              ids(m);
              allTiers(m);
              m.adUnits.RewardedIds.IsShowRewardedAds = true;
              m.adUnits.RewardedInterstitialIds.IsShowRewardedInterstitialAds = true;
            },
            std::move(fills)) {}
};

TEST(AdsManager, RewardsAreGrantedOnceWhenWatchedToTheEnd) {
  RewardRig rig;
  rig.run(0.5f);
  GameObject* lock = rig.w->createObject("TruckLock7");
  rig.manager->ShowAllRewardedAd("Unlock", 100, lock);
  rig.run(0.05f);
  ASSERT_EQ(rig.sdk->presentation().fullScreen, ads::Presentation::FullScreen::Rewarded);
  rig.run(2);
  rig.sdk->closeFullScreen();  // closed early: nothing earned
  rig.run(0.1f);
  EXPECT_TRUE(lock->activeSelf());
  EXPECT_EQ(rig.w->prefs().getInt("Coins"), 0);
  EXPECT_EQ(rig.manager->RewardType, "Unlock");  // still pending

  rig.run(1.5f);  // reloaded 1 s after the close
  rig.manager->ShowAllRewardedAd("Unlock", 100, lock);
  rig.run(5.2f);  // watched to the end
  rig.sdk->closeFullScreen();
  rig.run(0.1f);
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_EQ(rig.w->prefs().getInt("TruckLock7"), 1);
  EXPECT_EQ(rig.w->prefs().getInt("Coins"), 100);  // an unlock pays too
  EXPECT_EQ(rig.manager->RewardType, "");

  // A repeated earned event finds no pending reward.
  rig.manager->GiveRewardedNoCallBack();
  EXPECT_EQ(rig.w->prefs().getInt("Coins"), 100);

  rig.run(1.5f);
  rig.manager->ShowAllRewardedAd("coins", 200, nullptr);
  rig.run(0.05f);
  rig.sdk->finishWatching();
  rig.run(0.05f);
  EXPECT_EQ(rig.w->prefs().getInt("Coins"), 300);
  EXPECT_TRUE(rig.w->log().contains("User Rewarded: 200"));
  EXPECT_EQ(rig.manager->Reward, 200);  // never cleared
}

TEST(AdsManager, AllRewardedTiersFailingFallToTheRewardedInterstitial) {
  RewardRig rig({{"v-high", Fill::Fail}, {"v-medium", Fill::Fail}, {"v-normal", Fill::Fail}});
  rig.run(1.5f);
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"v-high", "v-medium", "v-normal", "ri"}));
  EXPECT_TRUE(rig.w->log().contains(" Normal Prices Handle Ad Failed event received"));
  rig.manager->ShowAllRewardedAd("coins", 200, nullptr);
  rig.run(0.05f);
  EXPECT_EQ(rig.sdk->presentation().fullScreen, ads::Presentation::FullScreen::RewardedInterstitial);
  rig.sdk->finishWatching();
  rig.sdk->closeFullScreen();
  rig.run(0.05f);
  EXPECT_EQ(rig.w->prefs().getInt("Coins"), 200);
  rig.run(1.1f);  // the dismissal reloads the rewarded chain from the top
  EXPECT_EQ(rig.requests().back(), "v-high");
}

TEST(AdsManager, LoadingOverlayIsOneBlackCardForFiveGameSeconds) {
  Rig rig([](AdsManager& m) { ids(m); });
  rig.manager->ShowLoading();
  rig.run(2);
  rig.manager->ShowLoading();  // does not extend the first one
  GameObject* overlay = rig.w->find("Loading");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getComponent<Canvas>()->sortingOrder, 20);
  auto* text = rig.w->find("Loading/LoadingPanel/HeadLineText")->getComponent<Text>();
  EXPECT_EQ(text->text, "Loading Resources... ");
  EXPECT_EQ(rig.w->find("Loading/LoadingPanel")->getComponent<Image>()->color, Color::black());
  rig.w->time().setTimeScale(0);
  rig.run(10);
  EXPECT_NE(rig.w->find("Loading"), nullptr);  // game time stands still
  rig.w->time().setTimeScale(1);
  rig.run(3.1f);
  EXPECT_EQ(rig.w->find("Loading"), nullptr);
  EXPECT_FALSE(rig.manager->LoadingCanvas);
}

}  // namespace
}  // namespace rh::test
