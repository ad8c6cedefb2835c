// SPDX-License-Identifier: MIT
#include "game/shell/progress_record.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/prefs.h"
#include "platform/world.h"

namespace rh::progress {

namespace {
// Holds the table of modes and the rules that read and advance saved progress. The other functions
// take a table row from modeInfo and use its keys, so the same code serves all five modes. Stored
// integers are brought into range when read for display or loading, while the unlock rules compare
// the raw entries. A win goes through recordWin, which collects its changes and writes them
// together. Rows must stay in the order of the mode numbers, because modeInfo indexes by number.
const ModeInfo kModes[] = {
    {TruckTransport, "VedUvavedTransportMode1", 37, "SelectedLevelIndex", "UnlockedLevels"},
    {Offroad, "VedUvavedOffroadMode", 15, "SelectedLevelIndexOffroad", "UnlockedLevels_Offroad"},
    {BikeTransport, "BikeTransportMode", 20, "SelectedLevelIndexBike", "UnlockedLevelsBike"},
    {TruckParking, "VedUvavedParkingMode", 50, "SelectedLevelIndexParking", "UnlockedLevelsParking"},
    {BikeParking, "BikeParkingMode", 50, "SelectedLevelIndexBikeParking", "UnlockedLevelsBikeParking"},
};
}  // namespace

// Mode 1 is row 0. The limit of 5 has to change together with the table.
const ModeInfo* modeInfo(int mode) { return mode >= 1 && mode <= 5 ? &kModes[mode - 1] : nullptr; }

int selectedLevel(const Prefs& prefs, const ModeInfo& m) {
  return std::clamp(prefs.getInt(m.selectedKey), 0, lastIndex(m));
}

int unlockedLevel(const Prefs& prefs, const ModeInfo& m) {
  return std::clamp(prefs.getInt(m.unlockedKey), 0, lastIndex(m));
}

// Winning level 4 with the counter at 4 makes it 5; replaying level 2 changes nothing. The INT_MAX
// check keeps u + 1 from overflowing.
void unlockAfterWin(Prefs& prefs, const ModeInfo& m) {
  // The counter may pass the last index (a finished mode); clampUnlocked brings it back for the grid.
  int s = prefs.getInt(m.selectedKey), u = prefs.getInt(m.unlockedKey);
  if (s == u && u < INT_MAX) prefs.setInt(m.unlockedKey, u + 1);
}

void clampUnlocked(Prefs& prefs, const ModeInfo& m) {
  const int u = prefs.getInt(m.unlockedKey);
  // Written only when the value is out of range, so drawing a grid normally leaves the store
  // alone.
  if (u != unlockedLevel(prefs, m)) prefs.setInt(m.unlockedKey, unlockedLevel(prefs, m));
}

int coins(const Prefs& prefs) { return std::max(0, prefs.getInt(kCoins)); }

namespace {
// The mode's number is part of the key, so renumbering a mode would cut it off from its saved
// results.
std::string levelKey(const char* what, const ModeInfo& m, int level) {
  return std::string(what) + "_" + std::to_string(static_cast<int>(m.mode)) + "_" + std::to_string(level);
}
}  // namespace

std::string bestStarsKey(const ModeInfo& m, int level) { return levelKey("BestStars", m, level); }
std::string bestTimeKey(const ModeInfo& m, int level) { return levelKey("BestTime", m, level); }
std::string bestCoinsKey(const ModeInfo& m, int level) { return levelKey("BestCoins", m, level); }

Best best(const Prefs& prefs, const ModeInfo& m, int level) {
  Best b;
  b.timeMs = std::max(0, prefs.getInt(bestTimeKey(m, level)));
  if (!b.won()) return b;  // stars or coins without a time are not a win
  b.stars = std::clamp(prefs.getInt(bestStarsKey(m, level)), 0, 3);
  b.coins = std::max(0, prefs.getInt(bestCoinsKey(m, level)));
  return b;
}

int totalStars(const Prefs& prefs, const ModeInfo& m) {
  int sum = 0;
  for (int i = 0; i < m.levels; ++i) sum += best(prefs, m, i).stars;
  return sum;
}

// Each best is merged by itself, so a slower run with more stars raises the stars and keeps the
// old time.
WinOutcome recordWin(Prefs& prefs, const ModeInfo& m, const Win& win) {
  WinOutcome out;
  out.previous = best(prefs, m, win.level);
  out.now = out.previous;
  out.now.stars = std::max(out.previous.stars, std::clamp(win.stars, 0, 3));
  // At least 1 ms, because a stored time of 0 means the level was never won.
  const int timeMs = std::max(1, win.timeMs);
  if (!out.previous.won() || timeMs < out.previous.timeMs) out.now.timeMs = timeMs;
  out.now.coins = std::max(out.previous.coins, std::max(0, win.coinsEarned));

  std::vector<std::pair<std::string, int>> batch;
  // The same rule as unlockAfterWin, repeated here so that the counter joins the batch; a change
  // to one has to be made in both.
  const int s = prefs.getInt(m.selectedKey), u = prefs.getInt(m.unlockedKey);
  if (s == u && u < INT_MAX) batch.emplace_back(m.unlockedKey, u + 1);  // the unlock rule
  // Added as long long, since two ints near the limit would overflow before the clamp could act.
  const long long sum = static_cast<long long>(coins(prefs)) + win.coinCredit;
  out.balance = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  // A win that pays nothing leaves the "Coins" entry untouched, though the balance is still
  // reported.
  if (win.coinCredit != 0) batch.emplace_back(kCoins, out.balance);
  batch.emplace_back(bestStarsKey(m, win.level), out.now.stars);
  batch.emplace_back(bestTimeKey(m, win.level), out.now.timeMs);
  batch.emplace_back(bestCoinsKey(m, win.level), out.now.coins);
  prefs.setInts(batch);
  return out;
}

std::string timeLabel(int ms) {
  // Rounds to the nearest tenth before the format is chosen: 59960 ms becomes 600 tenths and reads
  // "1:00.0", not "60.0 s". 75250 ms becomes 753 tenths: 1 minute, 75 % 60 = 15 seconds and 3
  // tenths.
  const int tenths = (std::max(0, ms) + 50) / 100;
  char buf[32];
  if (tenths < 600)
    std::snprintf(buf, sizeof buf, "%d.%d s", tenths / 10, tenths % 10);
  else
    std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return buf;
}

std::string starsLine(int stars) {
  std::string s;
  for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";
  return s;
}

std::string bestLine(const WinOutcome& o) {
  if (o.newBest())
    return "NEW BEST " + timeLabel(o.now.timeMs) + " " + starsLine(o.now.stars) + "  (WAS " +
           timeLabel(o.previous.timeMs) + " " + starsLine(o.previous.stars) + ")";
  return "BEST " + timeLabel(o.now.timeMs) + " " + starsLine(o.now.stars);
}

int creditCoins(Prefs& prefs, int amount) {
  // A negative stored balance counts as 0 first, so crediting 50 to a stored -30 gives 50, not 20.
  const long long sum = static_cast<long long>(coins(prefs)) + amount;
  const int saturated = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  prefs.setInt(kCoins, saturated);
  return saturated;
}

std::optional<std::string> nextLevel(World& world, const ModeInfo& m, void (*beforeLoad)(World&)) {
  Prefs& prefs = world.prefs();
  int s = prefs.getInt(m.selectedKey);
  // Checked on the raw entry, not the clamped one: finishing a mode leaves the index one past the
  // end, so a second call stops here instead of loading again.
  if (s > lastIndex(m) || s < 0) return std::nullopt;
  prefs.setInt(m.selectedKey, s + 1);
  if (beforeLoad) beforeLoad(world);
  std::string scene = m.scene;
  // In truck parking, 49 is the last index: the entry becomes 50 and the menu is loaded.
  if (s + 1 > lastIndex(m)) {
    // The mode is finished: truck transport leads on into offroad, offroad into bike transport.
    if (m.mode == TruckTransport) {
      // Reset so that the next mode begins at its first level, whatever was picked there before.
      prefs.setInt(modeInfo(Offroad)->selectedKey, 0);
      scene = modeInfo(Offroad)->scene;
    } else if (m.mode == Offroad) {
      prefs.setInt(modeInfo(BikeTransport)->selectedKey, 0);
      scene = modeInfo(BikeTransport)->scene;
    } else {
      scene = kMenuScene;
    }
  }
  world.scenes().load(scene);
  return scene;
}

}  // namespace rh::progress
