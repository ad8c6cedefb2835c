// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh::progress {
namespace {

// Checks how unlocked levels, the picked level and the coin balance are kept as integers in the
// preferences. Apart from the plain coin sums, a test writes raw values under the keys modeInfo()
// gives for a mode, calls the progress functions and reads the stored result back. quiet()
// supplies the options of each World, and the tables that make a new World per case start each
// case from empty progress. The chaining test shares one World between its cases, so its resets
// matter.
WorldOptions quiet() {
  WorldOptions o;
  o.quietLog = true;
  return o;
}

TEST(ProgressRecord, UnlockOnlyWhenTheNewestOpenLevelIsWon) {
  // Selected 3 with 3 unlocked is the newest level, so the counter moves to 4; with 7 unlocked it
  // is a replay and stays at 7. Winning index 36, the last one, leaves 37, the one-past-the-end
  // state that the clamp test starts from.
  struct Case { int selected, unlocked, after; } cases[] = {{3, 3, 4}, {3, 7, 7}, {36, 36, 37}, {0, 0, 1}};
  for (auto c : cases) {
    World w(quiet());
    const ModeInfo& m = *modeInfo(TruckTransport);
    w.prefs().setInt(m.selectedKey, c.selected);
    w.prefs().setInt(m.unlockedKey, c.unlocked);
    unlockAfterWin(w.prefs(), m);
    EXPECT_EQ(w.prefs().getInt("UnlockedLevels"), c.after) << c.selected << "/" << c.unlocked;
  }
}

TEST(ProgressRecord, ClampBringsTheCounterBackToTheLastIndex) {
  World w(quiet());
  for (int mode = 1; mode <= 5; ++mode) {
    const ModeInfo& m = *modeInfo(mode);
    w.prefs().setInt(m.unlockedKey, m.levels);
    clampUnlocked(w.prefs(), m);
    EXPECT_EQ(w.prefs().getInt(m.unlockedKey), m.levels - 1) << m.unlockedKey;
  }
}

TEST(ProgressRecord, NextLevelChainsModesAndIgnoresIndexesOutOfRange) {
  World w(quiet());
  w.scenes().setBuildList({{"MainMenuVedUvaved", "m"}, {"VedUvavedOffroadMode", "o"}, {"BikeTransportMode", "b"},
                           {"VedUvavedTransportMode1", "t"}, {"VedUvavedParkingMode", "p"}, {"BikeParkingMode", "bp"}});
  // `key` is the preference checked afterwards. When a mode ends it belongs to the next mode,
  // which starts at 0; after bike transport the chain ends at the menu and its own index goes from
  // 19 to 20.
  struct Case { int mode, selected; std::optional<std::string> scene; const char* key; int written; } cases[] = {
      {TruckTransport, 36, "VedUvavedOffroadMode", "SelectedLevelIndexOffroad", 0},
      {Offroad, 14, "BikeTransportMode", "SelectedLevelIndexBike", 0},
      {BikeTransport, 19, "MainMenuVedUvaved", "SelectedLevelIndexBike", 20},
      {TruckParking, 3, "VedUvavedParkingMode", "SelectedLevelIndexParking", 4},
      {TruckParking, 50, std::nullopt, "SelectedLevelIndexParking", 50},
      {BikeParking, -1, std::nullopt, "SelectedLevelIndexBikeParking", -1},
  };
  for (const Case& c : cases) {
    const ModeInfo& m = *modeInfo(c.mode);
    // The 9s make a written 0 visible. They go in before the case's own index, or the bike
    // transport case would lose its 19.
    w.prefs().setInt("SelectedLevelIndexOffroad", 9);
    w.prefs().setInt("SelectedLevelIndexBike", 9);
    w.prefs().setInt(m.selectedKey, c.selected);
    EXPECT_EQ(nextLevel(w, m), c.scene) << m.selectedKey << " " << c.selected;
    EXPECT_EQ(w.prefs().getInt(c.key), c.written) << m.selectedKey << " " << c.selected;
  }
  EXPECT_EQ(w.prefs().getInt("SelectedLevelIndex"), 37) << "the finished mode's index stays one past its end";
}

TEST(ProgressRecord, CoinsOnlyGrow) {
  World w(quiet());
  EXPECT_EQ(creditCoins(w.prefs(), kCoinsParkingWin), 100);
  // The return value is the new balance, not the amount added: 100 + 200 = 300.
  EXPECT_EQ(creditCoins(w.prefs(), kCoinsRewardedCoins), 300);
  EXPECT_EQ(w.prefs().getInt(kCoins), 300);
}

}  // namespace
}  // namespace rh::progress

namespace rh::progress {
namespace {

// Saves written by hand, by a damaged file or by an older build hold any integer: the game reads them
// into range and never lets a sum wrap.
TEST(ProgressRecord, SavedIntegersAtTheLimitsReadIntoRange) {
  struct Case {
    int stored;
    int selected;  // truck parking: 50 levels
    int coinsAfterWin;
  } cases[] = {
      {INT_MAX, 49, INT_MAX},
      {INT_MIN, 0, kCoinsParkingWin},  // a negative balance reads as 0
      {-1, 0, kCoinsParkingWin},
      {50, 49, 50 + kCoinsParkingWin},
      {7, 7, 7 + kCoinsParkingWin},
  };
  const ModeInfo& m = *modeInfo(TruckParking);
  for (const Case& c : cases) {
    World w(quiet());
    w.prefs().setInt(m.selectedKey, c.stored);
    w.prefs().setInt(m.unlockedKey, c.stored);
    w.prefs().setInt(kCoins, c.stored);
    EXPECT_EQ(selectedLevel(w.prefs(), m), c.selected) << c.stored;
    EXPECT_EQ(unlockedLevel(w.prefs(), m), c.selected) << c.stored;
    EXPECT_EQ(coins(w.prefs()), std::max(c.stored, 0)) << c.stored;
    EXPECT_EQ(creditCoins(w.prefs(), kCoinsParkingWin), c.coinsAfterWin) << c.stored;
    unlockAfterWin(w.prefs(), m);
    // One more than INT_MAX would wrap to a negative number and fail here.
    EXPECT_GE(w.prefs().getInt(m.unlockedKey), c.stored) << "the counter never wraps: " << c.stored;
    clampUnlocked(w.prefs(), m);
    // Comparing the value with its own clamp passes when it already lies in 0..49, whichever index
    // that is.
    EXPECT_EQ(w.prefs().getInt(m.unlockedKey), std::clamp(w.prefs().getInt(m.unlockedKey), 0, 49)) << c.stored;
  }
  World w(quiet());
  w.prefs().setInt(kCoins, -5);
  EXPECT_EQ(creditCoins(w.prefs(), INT_MIN), INT_MIN) << "a debit saturates too";
}

}  // namespace
}  // namespace rh::progress
