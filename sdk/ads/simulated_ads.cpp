// SPDX-License-Identifier: MIT
#include "sdk/ads/simulated_ads.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/core/json_file.h"

namespace rh::ads {

// Simulates an ad network as a queue of timed events on a clock that moves only when advance() is
// called. A load looks up its unit's fill and latency and queues an answer; showing, earning and
// closing queue events for the game's handlers too. Due events are run by the worker thread, or by
// advance() itself where there is none. mutex_ guards the queue, the clock and the full-screen
// state, while each ad guards its flags and handlers with its own m. Where both are held, mutex_
// is taken first, and handlers run with neither held.
const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Center: return "centre";
  }
  return "?";
}

// Matches the exact lower-case words; for other text it returns false and leaves out as it was.
bool parseFill(const std::string& text, Fill& out) {
  if (text == "ok") out = Fill::Ok;
  else if (text == "fail") out = Fill::Fail;
  else if (text == "none") out = Fill::None;
  else return false;
  return true;
}

// A unit with no entry of its own gets a copy of the defaults, so the result can be changed
// without touching the table.
UnitBehaviour NetworkTable::behaviourOf(const std::string& unit) const {
  auto it = units.find(unit);
  return it == units.end() ? defaults : it->second;
}

namespace {

// Every message says "file:line: key: what is wrong".
bool readBehaviour(const JsonFile& f, const Json& j, UnitBehaviour& b, const std::string& where, std::string& error) {
  // The caller passes b already filled in, and a key that is absent leaves its value alone. That
  // is how a unit inherits from the defaults.
  if (!j.is_object()) {
    error = f.at(j) + ": " + where + ": expected an object with \"fill\" and \"latencyMs\"";
    return false;
  }
  if (j.contains("fill")) {
    if (!j["fill"].is_string() || !parseFill(j["fill"].get<std::string>(), b.fill)) {
      error = f.at(j["fill"]) + ": " + where + ".fill: expected \"ok\", \"fail\" or \"none\"";
      return false;
    }
  }
  if (j.contains("latencyMs")) {
    const auto& l = j["latencyMs"];
    int ms = -1;
    // Both ends of the range are allowed; 0 makes the answer due at once.
    if (!jsonInt(l, ms) || ms < 0 || ms > 60000) {
      error = f.at(l) + ": " + where + ".latencyMs: expected whole milliseconds from 0 to 60000, found " + describeJson(l);
      return false;
    }
    b.latencyMs = ms;
  }
  return true;
}

}  // namespace

bool loadNetworkTable(const std::string& file, NetworkTable& table, std::string& error) {
  JsonFile f;
  if (!f.read(file, error)) return false;
  const Json& j = f.root();
  if (!j.is_object()) {
    error = file + ":1: expected {\"default\", \"units\", \"adapters\", \"rewardedSeconds\"}";
    return false;
  }
  // Everything is read into a local table, so a failure part way leaves the caller's table
  // untouched.
  NetworkTable t;
  // Must come before the units, which start from these defaults. With a default latency of 100, a
  // unit that gives only "fail" fails after 100 ms.
  if (j.contains("default") && !readBehaviour(f, j["default"], t.defaults, "default", error)) return false;
  if (j.contains("units")) {
    if (!j["units"].is_object()) {
      error = f.at(j["units"]) + ": units: expected an object of unit ids";
      return false;
    }
    for (auto it = j["units"].begin(); it != j["units"].end(); ++it) {
      const std::string unit(it.key());
      const Json& b = *it;
      UnitBehaviour ub = t.defaults;
      if (!readBehaviour(f, b, ub, "units." + unit, error)) return false;
      t.units[unit] = ub;
    }
  }
  if (j.contains("adapters")) {
    if (!j["adapters"].is_object()) {
      error = f.at(j["adapters"]) + ": adapters: expected an object of adapter names";
      return false;
    }
    // A list in the file replaces the built-in one instead of adding to it, so "house" is gone
    // unless the file names it.
    t.adapters.clear();
    for (auto it = j["adapters"].begin(); it != j["adapters"].end(); ++it) {
      const std::string name(it.key());
      const Json& ready = *it;
      if (!ready.is_boolean()) {
        error = f.at(ready) + ": adapters." + name + ": expected true (ready) or false";
        return false;
      }
      t.adapters[name] = ready.get<bool>() ? AdapterState::Ready : AdapterState::NotReady;
    }
  }
  if (j.contains("rewardedSeconds")) {
    const auto& r = j["rewardedSeconds"];
    float seconds = -1;
    if (!jsonFloat(r, seconds) || seconds < 0 || seconds > 120) {
      error = f.at(r) + ": rewardedSeconds: expected seconds from 0 to 120";
      return false;
    }
    t.rewardedSeconds = seconds;
  }
  // The whole table is replaced. Keys missing from the file end up with the struct's defaults, not
  // with what the caller's table held before, and initLatencyMs, which is not read here, becomes
  // 200.
  table = std::move(t);
  return true;
}

// ---- ad objects ---------------------------------------------------------------------------------

// One object serves all four formats: its kind says which interface the game holds it by.
struct SimulatedAds::Ad final : BannerView, InterstitialAd, RewardedAd, RewardedInterstitialAd,
                                std::enable_shared_from_this<SimulatedAds::Ad> {
  enum class Kind { Banner, Interstitial, Rewarded, RewardedInterstitial };

  Ad(SimulatedAds& sdk, Kind kind, std::string unit, uint64_t id) : sdk(sdk), kind(kind), unit(std::move(unit)), id(id) {}

  // A plain reference, so the SDK has to outlive every call made on the ad.
  SimulatedAds& sdk;
  const Kind kind;
  const std::string unit;
  const uint64_t id;
  AdSize size;
  AdPosition position = AdPosition::Top;

  // Guards the flags and handlers below, which the game's thread and the delivering thread both
  // use.
  mutable std::mutex m;
  bool loaded = false, hidden = false, destroyed = false;
  std::function<void()> loadedHandler, closedHandler, presentedHandler;
  std::function<void(const AdError&)> failedHandler, failedToPresentHandler;
  std::function<void(int, const std::string&)> earnedHandler;
  // Used by rewarded interstitials alone, whose load answers through one callback instead of the
  // loaded and failed handlers.
  std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)> loadDone;

  template <class F>
  void set(F& slot, F fn) {
    std::lock_guard lock(m);
    slot = std::move(fn);
  }
  // Returns a copy so the caller can run the handler after the lock is released. A handler that
  // calls load() or sets another handler on the same ad would otherwise lock m a second time.
  template <class F>
  F get(const F& slot) const {
    std::lock_guard lock(m);
    return slot;
  }

  void onLoaded(std::function<void()> h) override { set(loadedHandler, std::move(h)); }
  void onFailedToLoad(std::function<void(const AdError&)> h) override { set(failedHandler, std::move(h)); }
  void onClosed(std::function<void()> h) override { set(closedHandler, std::move(h)); }
  void onUserEarnedReward(std::function<void(int, const std::string&)> h) override { set(earnedHandler, std::move(h)); }
  void onPresented(std::function<void()> h) override { set(presentedHandler, std::move(h)); }
  // Shares its slot with onClosed(), so whichever is set last replaces the other.
  void onDismissed(std::function<void()> h) override { set(closedHandler, std::move(h)); }
  void onFailedToPresent(std::function<void(const AdError&)> h) override { set(failedToPresentHandler, std::move(h)); }

  void load(const AdRequest& request) override {
    {
      std::lock_guard lock(m);
      if (destroyed) return;
      // A reload makes the ad unavailable until the answer comes, which also takes a banner off
      // the screen for that time.
      loaded = false;
    }
    // Called after m is released, because request() takes mutex_. Drawing takes mutex_ and then m,
    // so holding m here could deadlock the two threads.
    sdk.request(shared_from_this(), request);
  }
  bool isLoaded() const override {
    std::lock_guard lock(m);
    return loaded && !destroyed;
  }
  void show() override {
    // A banner is only unhidden; it appears once it is loaded as well. The other formats go to
    // present(), which claims the screen.
    if (kind == Kind::Banner) {
      std::lock_guard lock(m);
      hidden = false;
      return;
    }
    sdk.present(shared_from_this());
  }
  void show(std::function<void(int, const std::string&)> onReward) override {
    set(earnedHandler, std::move(onReward));
    // The reward handler is already stored by now, so it is in place before the ad can earn. A
    // refusal is raised as an event, not called from inside show(), and so reaches the game the
    // way the other events do.
    if (!sdk.present(shared_from_this())) {
      if (auto h = get(failedToPresentHandler)) sdk.raise([h] { h(AdError{"The ad cannot be shown now"}); });
    }
  }
  void hide() override {
    std::lock_guard lock(m);
    hidden = true;
  }
  void destroy() override {
    std::lock_guard lock(m);
    // An answer still in the queue checks this flag and is dropped without calling a handler.
    destroyed = true;
    loaded = false;
  }
  const std::string& unitId() const override { return unit; }
};

// ---- the SDK ------------------------------------------------------------------------------------

SimulatedAds::SimulatedAds(MainThreadExecutor& mainThread, NetworkTable table, Delivery delivery)
    : mainThread_(mainThread), table_(std::move(table)), delivery_(delivery) {
  // Started in the constructor's body, when all the members that run() uses have been initialised.
  if (delivery_ == Delivery::OwnThread) worker_ = std::thread([this] { run(); });
}

SimulatedAds::~SimulatedAds() {
  {
    // stop_ is set under the lock so the worker cannot miss it between testing its condition and
    // going to sleep. Events still queued are dropped, because run() tests stop_ before it takes
    // one.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// The caller must hold mutex_. The queue is unsorted, so the whole of it is scanned. With the
// clock at 0.4 and events due at 0.3 (seq 7), 0.3 (seq 5) and 0.5 (seq 1), seq 5 is taken first,
// and the last one waits.
std::function<void()> SimulatedAds::takeDue() {
  auto next = queue_.end();
  for (auto it = queue_.begin(); it != queue_.end(); ++it)
    if (it->due <= clock_ && (next == queue_.end() || it->due < next->due || (it->due == next->due && it->seq < next->seq)))
      next = it;
  if (next == queue_.end()) return {};
  std::function<void()> fn = std::move(next->fn);
  queue_.erase(next);
  return fn;
}

void SimulatedAds::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    std::function<void()> fn;
    // The condition itself removes the event from the queue. The lock is held from there until
    // delivering_ is set, so advance() cannot see an empty queue and an idle worker while an event
    // is in hand.
    wake_.wait(lock, [&] { return stop_ || (fn = takeDue()); });
    if (stop_) return;
    delivering_ = true;
    lock.unlock();
    // Runs unlocked, because handlers may call load() or show(), which take mutex_ themselves.
    fn();
    lock.lock();
    delivering_ = false;
    idle_.notify_all();
  }
}

// The delay counts in simulated time from the present clock_, so a delayed event waits for
// advance(), however much real time passes. Takes mutex_, so it must not be called with that lock
// held.
void SimulatedAds::schedule(double delaySeconds, std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({clock_ + delaySeconds, seq_++, std::move(fn)});
  }
  wake_.notify_all();
}

// Due immediately: the worker can deliver it without waiting for the next frame, while in Caller
// mode it waits for advance() to run the queue.
void SimulatedAds::raise(std::function<void()> event) { schedule(0, std::move(event)); }

void SimulatedAds::advance(double seconds) {
  std::unique_lock lock(mutex_);
  // A negative step is taken as 0, so the clock does not run backwards.
  clock_ += std::max(0.0, seconds);
  if (fullScreen_) {
    watched_ += seconds;
    bool rewardable = fullScreen_->kind == Ad::Kind::Rewarded || fullScreen_->kind == Ad::Kind::RewardedInterstitial;
    // With 5 s to watch and frames of 0.5 s, the tenth advance() after the ad went up earns the
    // reward. earned_ then keeps later frames from queueing it again.
    if (rewardable && !earned_ && watched_ >= table_.rewardedSeconds) {
      earned_ = true;
      std::shared_ptr<Ad> ad = fullScreen_;
      // Pushed directly, since mutex_ is already held and schedule() would lock it again.
      queue_.push_back({clock_, seq_++, [ad] {
                          if (auto h = ad->get(ad->earnedHandler)) h(10, "coins");
                        }});
    }
  }
  auto due = [this] { return std::any_of(queue_.begin(), queue_.end(), [this](const Pending& p) { return p.due <= clock_; }); };
  if (delivery_ == Delivery::Caller) {
    // Handlers may call back into the SDK (load, show) and schedule more: none runs under the lock.
    // An event delivered here by an event is delivered in the same call, as the thread would.
    if (delivering_) return;
    // Marks the loop as running, so a handler that calls advance() returns early instead of
    // starting a second loop inside this one.
    delivering_ = true;
    while (std::function<void()> fn = takeDue()) {
      lock.unlock();
      fn();
      lock.lock();
    }
    delivering_ = false;
    return;
  }
  // Most frames nothing falls due: the worker is woken only when it has an event to deliver.
  if (!delivering_ && !due()) return;
  wake_.notify_all();
  // Waits until the worker is idle and nothing due remains, including events that handlers raised
  // meanwhile. A handler on the worker must therefore not call advance() or wait for the thread
  // that is blocked here, as neither could go on.
  idle_.wait(lock, [&] { return stop_ || (!delivering_ && !due()); });
}

void SimulatedAds::initialize(std::function<void(const AdapterStatusMap&)> done) {
  // The adapter states are copied now and delivered later, after 0.2 s of simulated time with the
  // default latency.
  AdapterStatusMap adapters = table_.adapters;
  schedule(table_.initLatencyMs / 1000.0, [done = std::move(done), adapters] {
    if (done) done(adapters);
  });
}

std::shared_ptr<BannerView> SimulatedAds::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
  std::lock_guard lock(mutex_);
  // Ids come from the same counter as the events, so they are unique and rise in creation order
  // but are not consecutive.
  auto ad = std::make_shared<Ad>(*this, Ad::Kind::Banner, unitId, seq_++);
  ad->size = size;
  ad->position = position;
  // Kept as a weak reference: the game owns the banner, and one it lets go of is no longer drawn.
  banners_.push_back(ad);
  return ad;
}

std::shared_ptr<InterstitialAd> SimulatedAds::createInterstitial(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  return std::make_shared<Ad>(*this, Ad::Kind::Interstitial, unitId, seq_++);
}

std::shared_ptr<RewardedAd> SimulatedAds::createRewarded(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  return std::make_shared<Ad>(*this, Ad::Kind::Rewarded, unitId, seq_++);
}

void SimulatedAds::loadRewardedInterstitial(
    const std::string& unitId, const AdRequest& request,
    std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)> done) {
  std::shared_ptr<Ad> ad;
  {
    std::lock_guard lock(mutex_);
    ad = std::make_shared<Ad>(*this, Ad::Kind::RewardedInterstitial, unitId, seq_++);
  }
  // Set before load(), because with zero latency the worker may answer before load() has returned.
  ad->set(ad->loadDone, std::move(done));
  ad->load(request);
}

void SimulatedAds::request(const std::shared_ptr<Ad>& ad, const AdRequest& request) {
  UnitBehaviour b;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the fill is looked at, so a request that is never answered counts as well.
    // Both lists grow together, which keeps their indexes matched.
    requests_.push_back(ad->unit);
    personalized_.push_back(request.personalized);
    // The behaviour is fixed here; a later setFill() does not change a request already on its way.
    b = table_.behaviourOf(ad->unit);
  }
  if (b.fill == Fill::None) return;  // the network never answers
  // Banners and the other formats are held by the game; a rewarded interstitial only by its load
  // until the load answers.
  std::weak_ptr<Ad> weak = ad;
  std::shared_ptr<Ad> keep = ad->kind == Ad::Kind::RewardedInterstitial ? ad : nullptr;
  schedule(b.latencyMs / 1000.0, [weak, keep, fill = b.fill] {
    (void)keep;
    std::shared_ptr<Ad> a = weak.lock();
    // The game has let go of the ad, so there is no one to answer.
    if (!a) return;
    {
      std::lock_guard lock(a->m);
      if (a->destroyed) return;
      // Set before the handler runs, so a handler can show the ad straight away.
      a->loaded = fill == Fill::Ok;
    }
    if (a->kind == Ad::Kind::RewardedInterstitial) {
      if (auto done = a->get(a->loadDone)) {
        if (fill == Fill::Ok) done(a, std::nullopt);
        else done(nullptr, AdError{"No fill"});
      }
      return;
    }
    if (fill == Fill::Ok) {
      if (auto h = a->get(a->loadedHandler)) h();
    } else if (auto h = a->get(a->failedHandler)) {
      h(AdError{"No fill"});
    }
  });
}

// Claims the screen for the ad and returns false if it is not loaded, is destroyed, or another ad
// is up. The two locks are taken in turn, not nested, which keeps clear of the opposite order used
// when drawing.
bool SimulatedAds::present(const std::shared_ptr<Ad>& ad) {
  {
    std::lock_guard adLock(ad->m);
    if (!ad->loaded || ad->destroyed) return false;
  }
  {
    std::lock_guard lock(mutex_);
    if (fullScreen_) return false;  // one full-screen ad at a time
    fullScreen_ = ad;
    watched_ = 0;
    earned_ = false;
  }
  {
    std::lock_guard adLock(ad->m);
    ad->loaded = false;  // a full-screen ad shows once per load
  }
  if (auto h = ad->get(ad->presentedHandler)) raise(h);
  return true;
}

void SimulatedAds::finishFullScreen(bool earnedNow) {
  std::shared_ptr<Ad> ad;
  bool giveReward = false;
  {
    std::lock_guard lock(mutex_);
    // Taking the ad out and clearing the slot in one step under the lock means a second close
    // finds nothing and raises no second event.
    ad = std::exchange(fullScreen_, nullptr);
    if (!ad) return;
    bool rewardable = ad->kind == Ad::Kind::Rewarded || ad->kind == Ad::Kind::RewardedInterstitial;
    giveReward = earnedNow && rewardable && !earned_;
    earned_ = false;
  }
  if (giveReward)
    raise([ad] {
      if (auto h = ad->get(ad->earnedHandler)) h(10, "coins");
    });
  // Queued after a reward that is already waiting, whose due time is no later and whose seq is
  // lower, so the game hears of the reward before the close.
  raise([ad] {
    if (auto h = ad->get(ad->closedHandler)) h();
  });
}

// Closing grants nothing by itself: at 3 of 5 seconds only the closed event follows, while a
// reward earned earlier has already been queued.
void SimulatedAds::closeFullScreen() { finishFullScreen(false); }

// Does nothing without a rewarded ad on show or once the reward is earned. The ad stays up
// afterwards and still has to be closed.
void SimulatedAds::finishWatching(int amount) {
  std::shared_ptr<Ad> ad;
  {
    std::lock_guard lock(mutex_);
    if (!fullScreen_) return;
    bool rewardable = fullScreen_->kind == Ad::Kind::Rewarded || fullScreen_->kind == Ad::Kind::RewardedInterstitial;
    if (!rewardable || earned_) return;
    earned_ = true;
    // Brings the watched time up to the full length, so what is drawn agrees with the reward. The
    // explicit double is needed because the two arguments differ in type.
    watched_ = std::max<double>(watched_, table_.rewardedSeconds);
    ad = fullScreen_;
  }
  raise([ad, amount] {
    if (auto h = ad->get(ad->earnedHandler)) h(amount, "coins");
  });
}

Presentation SimulatedAds::presentation() const {
  Presentation p;
  present(p);
  return p;
}

void SimulatedAds::present(Presentation& p) const {
  // mutex_ first, then each banner's m; other code that needs both must keep this order.
  std::lock_guard lock(mutex_);
  size_t shown = 0;
  for (const auto& w : banners_)
    if (auto b = w.lock()) {
      std::lock_guard adLock(b->m);
      if (!b->loaded || b->hidden || b->destroyed) continue;
      // Slots from the last call are overwritten in place and one is added only when they run out.
      // Going from three banners to one fills slot 0 and then trims the list to 1.
      if (shown == p.banners.size()) p.banners.emplace_back();
      Presentation::Banner& out = p.banners[shown++];
      out.id = b->id;
      out.unit = b->unit;
      out.size = b->size;
      out.position = b->position;
    }
  p.banners.resize(shown);
  std::vector<Presentation::Banner> banners = std::move(p.banners);  // the rest as a new one has it
  // Resets the full-screen fields, so nothing of a closed ad remains, while the banner list is set
  // aside to keep its storage.
  p = Presentation{};
  p.banners = std::move(banners);
  if (fullScreen_) {
    p.fullScreen = fullScreen_->kind == Ad::Kind::Interstitial ? Presentation::FullScreen::Interstitial
                   : fullScreen_->kind == Ad::Kind::Rewarded   ? Presentation::FullScreen::Rewarded
                                                               : Presentation::FullScreen::RewardedInterstitial;
    p.fullScreenUnit = fullScreen_->unit;
    p.watchedSeconds = static_cast<float>(watched_);
    p.rewardSeconds = fullScreen_->kind == Ad::Kind::Interstitial ? 0 : table_.rewardedSeconds;
    p.rewardEarned = earned_;
  }
}

void SimulatedAds::setFill(const std::string& unit, Fill fill, std::optional<int> latencyMs) {
  std::lock_guard lock(mutex_);
  // Starts from the present behaviour, so the latency stays unless one is given. A unit without an
  // entry gets a copy of the defaults as its own.
  UnitBehaviour b = table_.behaviourOf(unit);
  b.fill = fill;
  if (latencyMs) b.latencyMs = *latencyMs;
  table_.units[unit] = b;
}

std::vector<std::string> SimulatedAds::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<bool> SimulatedAds::personalizedRequests() const {
  std::lock_guard lock(mutex_);
  return personalized_;
}

// Counts events not yet due as well; one being delivered has already left the queue.
int SimulatedAds::pendingEvents() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queue_.size());
}

}  // namespace rh::ads
