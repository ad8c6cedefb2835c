// SPDX-License-Identifier: MIT
// Events from other threads: both main-thread executors keep each poster's order under a flood,
// the SDK raises its events on its own thread (or, without threads, in advance() on the caller's,
// in the same frames and order), and a reward posted many times is granted once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/ads_event_executor.h"
#include "game/ads/ads_manager.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "sdk/ads/simulated_ads.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

constexpr int kPosters = 8;
constexpr int kEach = 1250;  // 10,000 in all

// Runs `post(poster, seq)` from kPosters threads, then frames until all ran; checks the order.
template <class Post>
void flood(World& w, Post post, std::vector<std::pair<int, int>>& ran) {
  std::vector<std::thread> threads;
  for (int p = 0; p < kPosters; ++p)
    threads.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) post(p, i);
    });
  for (auto& t : threads) t.join();
  steps(w, 3);
  ASSERT_EQ(ran.size(), static_cast<size_t>(kPosters * kEach));
  std::vector<int> next(kPosters, 0);
  for (auto [p, i] : ran) ASSERT_EQ(i, next[p]++) << "poster " << p << " out of order";
}

TEST(AdsThreads, ExecutorsKeepEachPostersOrderUnderAFlood) {
  auto w = gameWorld();
  w->createObject("Executor")->addComponent<AdsEventExecutor>();
  std::vector<std::pair<int, int>> ran;  // touched only on the main thread
  SCOPED_TRACE("the game's executor");
  flood(*w, [&](int p, int i) { AdsEventExecutor::ExecuteInUpdate([&ran, p, i] { ran.emplace_back(p, i); }); }, ran);
  EXPECT_TRUE(AdsEventExecutor::adEventsQueueEmpty());
  ran.clear();
  SCOPED_TRACE("the SDK's executor");
  flood(*w, [&](int p, int i) { w->executor().post([&ran, p, i] { ran.emplace_back(p, i); }); }, ran);
}

TEST(AdsThreads, SdkEventsArriveOnItsOwnThread) {
  auto w = gameWorld();
  ads::NetworkTable table;
  table.defaults = {ads::Fill::Ok, 0};
  table.initLatencyMs = 0;
  auto sdk = ads::SimulatedAds::attach(*w, table);
  const auto main = std::this_thread::get_id();
  std::atomic<int> offMain{0}, events{0};
  auto banner = sdk->createBanner("u", ads::AdSize::Banner(), ads::AdPosition::Top);
  banner->onLoaded([&] {
    ++events;
    if (std::this_thread::get_id() != main) ++offMain;
  });
  sdk->initialize([&](const ads::AdapterStatusMap&) {
    ++events;
    if (std::this_thread::get_id() != main) ++offMain;
  });
  banner->load({});
  steps(*w, 2);  // the frames move the network's clock; delivery has finished when they return
  EXPECT_EQ(events.load(), 2);
  EXPECT_EQ(offMain.load(), 2);
}

// Loads answered at different latencies, one of them failing, and a load made from inside an event
// that is due at once: which event came in which frame, and whether all came on the caller's thread.
struct Delivered {
  std::vector<std::string> order;
  bool allOnCaller = true;
};

Delivered deliver(ads::Delivery delivery) {
  auto w = gameWorld();
  ads::NetworkTable table;
  // Latencies between frames of 50 ms, so no due time sits on a frame's edge.
  table.defaults = {ads::Fill::Ok, 280};
  table.units["fast"] = {ads::Fill::Ok, 80};
  table.units["at-once"] = {ads::Fill::Ok, 0};
  table.units["empty"] = {ads::Fill::Fail, 170};
  table.initLatencyMs = 180;
  ads::SimulatedAds sdk(w->executor(), table, delivery);
  const auto caller = std::this_thread::get_id();
  std::mutex m;
  Delivered got;
  int frame = 0;
  auto note = [&](const std::string& what) {
    std::lock_guard lock(m);
    got.order.push_back(what + "@" + std::to_string(frame));
    if (std::this_thread::get_id() != caller) got.allOnCaller = false;
  };
  auto slow = sdk.createBanner("slow", ads::AdSize::Banner(), ads::AdPosition::Top);
  auto fast = sdk.createBanner("fast", ads::AdSize::Banner(), ads::AdPosition::Bottom);
  auto atOnce = sdk.createBanner("at-once", ads::AdSize::Banner(), ads::AdPosition::Top);
  auto empty = sdk.createInterstitial("empty");
  slow->onLoaded([&] { note("slow"); });
  atOnce->onLoaded([&] { note("at-once"); });
  fast->onLoaded([&] {
    note("fast");
    atOnce->load({});  // an SDK call from the SDK's own event, as real networks allow
  });
  empty->onFailedToLoad([&](const ads::AdError& e) { note("empty " + e.message); });
  sdk.initialize([&](const ads::AdapterStatusMap&) { note("init"); });
  slow->load({});
  fast->load({});
  empty->load({});
  for (int i = 1; i <= 8; ++i) {
    {
      std::lock_guard lock(m);
      frame = i;
    }
    sdk.advance(0.05);
  }
  return got;
}

TEST(AdsThreads, WithoutThreadsTheCallerGetsTheSameEventsInTheSameFrames) {
  const Delivered threaded = deliver(ads::Delivery::OwnThread);
  const Delivered caller = deliver(ads::Delivery::Caller);
  const std::vector<std::string> expected = {"fast@2", "at-once@2", "empty No fill@4", "init@4", "slow@6"};
  EXPECT_EQ(threaded.order, expected);
  EXPECT_EQ(caller.order, expected);
  EXPECT_FALSE(threaded.allOnCaller);
  EXPECT_TRUE(caller.allOnCaller);
}

TEST(AdsThreads, ARewardPostedFromManyThreadsIsGrantedOnce) {
  auto w = gameWorld();
  auto sdk = ads::SimulatedAds::attach(*w, {});
  auto* manager = w->createObject("AdsManager")->addComponent<AdsManager>();
  steps(*w, 1);
  for (int round = 0; round < 50; ++round) {
    manager->RewardType = "coins";
    manager->Reward = 5;
    Handle<AdsManager> target(manager);
    std::vector<std::thread> threads;
    for (int p = 0; p < kPosters; ++p)
      threads.emplace_back([&w, target] {
        w->executor().post([target] {
          if (AdsManager* m = target.get()) m->GiveRewardedNoCallBack();
        });
      });
    for (auto& t : threads) t.join();
    steps(*w, 1);
  }
  EXPECT_EQ(w->prefs().getInt("Coins"), 250);
}

}  // namespace
}  // namespace rh::test
