// SPDX-License-Identifier: MIT
// Our own ads mediation SDK with a simulated ad network: nothing leaves the machine. Whether a
// unit id fills, fails or never answers, and how long it takes, comes from a small table
// (content/ads/network.json) that tests can change at run time. Events are raised on the SDK's
// own thread (see Delivery). The network's clock is advanced by the game's frames (advance()), which waits until
// every event that became due has been delivered, so a run with fixed frame times raises the same
// events in the same frames every time, in the window and headless alike.
//
// What the player sees: the AdLayer component (ad_layer.h) draws loaded banners and the
// full-screen ad on show, with its close button and, for rewarded formats, the countdown.
// Needs platform/ads.h, the world's main-thread executor and the engine's JSON reader for the table.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads.h"

namespace rh {
class World;
class Log;
}

namespace rh::ads {

// How the simulated network answers a unit id.
enum class Fill { Ok, Fail, None };  // loads; fails with "No fill"; never answers
bool parseFill(const std::string& text, Fill& out);

struct UnitBehaviour {
  Fill fill = Fill::Ok;
  int latencyMs = 400;
};

struct NetworkTable {
  UnitBehaviour defaults;
  std::map<std::string, UnitBehaviour> units;
  AdapterStatusMap adapters{{"house", AdapterState::Ready}};
  int initLatencyMs = 200;
  float rewardedSeconds = 5;  // a rewarded ad earns its reward once watched this long
  UnitBehaviour behaviourOf(const std::string& unit) const;
};

// Reads the table; false with `error` (naming the file and what is wrong) when it cannot.
bool loadNetworkTable(const std::string& file, NetworkTable& table, std::string& error);

// What is on screen, for the ad layer to draw.
struct Presentation {
  struct Banner {
    uint64_t id;
    std::string unit;
    AdSize size;
    AdPosition position;
  };
  enum class FullScreen { None, Interstitial, Rewarded, RewardedInterstitial };
  std::vector<Banner> banners;  // loaded, not hidden, not destroyed; in creation order
  FullScreen fullScreen = FullScreen::None;
  std::string fullScreenUnit;
  float watchedSeconds = 0;     // how long the full-screen ad has been up
  float rewardSeconds = 0;      // 0 for interstitials
  bool rewardEarned = false;
};

// Where the network's events are raised: on the SDK's own thread, as a real network's are; or, where
// the program has no threads (the browser build), by advance() itself on the caller's thread,
// before it returns, in the same order. The game's handlers post to the main-thread executor
// either way.
enum class Delivery { OwnThread, Caller };

class SimulatedAds final : public AdsSdk {
 public:
  SimulatedAds(MainThreadExecutor& mainThread, NetworkTable table, Delivery delivery = Delivery::OwnThread);
  ~SimulatedAds() override;
  SimulatedAds(const SimulatedAds&) = delete;
  SimulatedAds& operator=(const SimulatedAds&) = delete;

  // Builds the ad layer in `world` (kept across scene loads) and hands the SDK to the world. Its
  // events come on a thread of its own where the backend has threads (engine/core/backend.h).
  static std::shared_ptr<SimulatedAds> attach(World& world, NetworkTable table);

  // ---- AdsSdk ----
  void initialize(std::function<void(const AdapterStatusMap&)> done) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;
  void loadRewardedInterstitial(
      const std::string& unitId, const AdRequest& request,
      std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)> done) override;
  MainThreadExecutor& mainThread() override { return mainThread_; }

  // ---- the network's clock and the player's side (main thread) ----
  // Moves the network on by `seconds` of real time and waits until every event due by then has
  // been delivered on the SDK thread. Also counts the full-screen ad's watching time.
  void advance(double seconds);
  Presentation presentation() const;
  void present(Presentation& into) const;  // the same, into one kept from frame to frame
  // The player closes the full-screen ad (the close button). A rewarded ad closed before its
  // countdown ends earns nothing.
  void closeFullScreen();
  // Watches the full-screen rewarded ad to its end at once (tests); the network's reward event
  // carries `amount` (10 unless told).
  void finishWatching(int amount = 10);

  // ---- test controls (any thread) ----
  void setFill(const std::string& unit, Fill fill, std::optional<int> latencyMs = {});
  // Requests made so far, by unit id, in order: what a test checks a waterfall against.
  std::vector<std::string> requests() const;
  // Whether each of those requests asked for personalised ads (the player's consent), in order.
  std::vector<bool> personalizedRequests() const;
  int pendingEvents() const;

  // Internal: ad objects hand their network work to the SDK.
  struct Ad;
  void request(const std::shared_ptr<Ad>& ad, const AdRequest& request);
  void raise(std::function<void()> event);
  bool present(const std::shared_ptr<Ad>& ad);

 private:
  struct Pending {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  void run();
  // Takes the earliest event due (those due together in the order they were made); empty when none is.
  std::function<void()> takeDue();
  void schedule(double delaySeconds, std::function<void()> fn);
  void finishFullScreen(bool earned);

  MainThreadExecutor& mainThread_;
  NetworkTable table_;

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<Pending> queue_;
  double clock_ = 0;
  uint64_t seq_ = 0;
  bool delivering_ = false;
  bool stop_ = false;
  Delivery delivery_;
  std::vector<std::string> requests_;
  std::vector<bool> personalized_;
  std::vector<std::weak_ptr<Ad>> banners_;
  std::shared_ptr<Ad> fullScreen_;
  double watched_ = 0;
  bool earned_ = false;
  std::thread worker_;
};

}  // namespace rh::ads
