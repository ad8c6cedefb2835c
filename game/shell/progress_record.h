// SPDX-License-Identifier: MIT
// The progress record: everything the game remembers between runs, as entries of the preference
// store under fixed keys, and the rules that move it forward (level pick, unlock, clamp, next level
// with the chain from one mode into the next, coin credit). Every mode uses these; none keeps a copy.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rh {

class World;
class Prefs;

namespace progress {

// Mode numbers as the mode buttons store them under "Mode_Select"; 0 = none chosen yet.
enum Mode : int { None = 0, TruckTransport = 1, Offroad = 2, BikeTransport = 3, TruckParking = 4, BikeParking = 5 };

struct ModeInfo {
  Mode mode;
  const char* scene;         // the mode's scene
  int levels;                // level count; indexes 0 .. levels - 1
  const char* selectedKey;   // index of the level to play
  const char* unlockedKey;   // levels 0 .. this value are open
};

// The five modes; nullptr for any other number.
const ModeInfo* modeInfo(int mode);
inline int lastIndex(const ModeInfo& m) { return m.levels - 1; }

inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kModeSelect = "Mode_Select";
inline constexpr const char* kConsent = "ConsentAd";
// 1: the player declined personalised ads (ads are shown non-personalised) and is not asked again.
inline constexpr const char* kConsentDeclined = "ConsentDeclined";
inline constexpr const char* kGameId = "GameId";
inline constexpr const char* kAnimatorPref = "animatorpref";
inline constexpr const char* kMenuScene = "MainMenuVedUvaved";

// Coin amounts of every credit the game makes.
inline constexpr int kCoinsTruckPickup = 50;
inline constexpr int kCoinsOffroadPickup = 10;
inline constexpr int kCoinsBikePickup = 100;
inline constexpr int kCoinsParkingWin = 100;
inline constexpr int kCoinsRewardedCoins = 200;
inline constexpr int kCoinsRewardedUnlock = 100;

// The stored level index of the mode brought into its range 0 .. lastIndex: a save edited by hand or
// damaged can hold any integer, and the level loaded must be one that exists.
int selectedLevel(const Prefs& prefs, const ModeInfo& m);
// The stored newest open level brought into 0 .. lastIndex.
int unlockedLevel(const Prefs& prefs, const ModeInfo& m);

// Unlock rule on success: when the selected level is the newest open one, open the next.
void unlockAfterWin(Prefs& prefs, const ModeInfo& m);
// Clamp before a level grid is drawn: a counter past the last index comes back to it, one below 0
// goes to 0.
void clampUnlocked(Prefs& prefs, const ModeInfo& m);
// The balance "Coins" as the player sees and spends it: a stored negative balance reads as 0.
int coins(const Prefs& prefs);
// Reads "Coins", adds, writes the sum back; returns the new balance. The sum saturates at the int
// limits instead of wrapping.
int creditCoins(Prefs& prefs, int amount);

// The best results of one level, under keys beside the counters ("BestStars_4_0", "BestTime_4_0",
// "BestCoins_4_0" for truck parking level index 0). Absent keys read 0: a level never won.
struct Best {
  int stars = 0;   // 0 .. 3
  int timeMs = 0;  // fastest win in milliseconds of game time; 0: never won
  int coins = 0;   // most coins earned in one winning run
  bool won() const { return timeMs > 0; }
};
std::string bestStarsKey(const ModeInfo& m, int level);
std::string bestTimeKey(const ModeInfo& m, int level);
std::string bestCoinsKey(const ModeInfo& m, int level);
// Read back into range: a hand-edited save can hold any integer.
Best best(const Prefs& prefs, const ModeInfo& m, int level);
// The stars of every level of the mode, added up (what the mode card shows).
int totalStars(const Prefs& prefs, const ModeInfo& m);

// One winning run.
struct Win {
  int level = 0;
  int stars = 0;        // 0 .. 3
  int timeMs = 0;       // game time from the level's start to the win
  int coinsEarned = 0;  // during the run, `coinCredit` included
  int coinCredit = 0;   // coins the win itself pays (parking)
};
struct WinOutcome {
  Best previous;      // as it was before this win
  Best now;
  int balance = 0;    // the coin balance after the win's credit
  bool fasterTime() const { return now.timeMs != previous.timeMs; }
  bool moreStars() const { return now.stars > previous.stars; }
  // A first win has nothing to beat: it is not a new best.
  bool newBest() const { return previous.won() && (fasterTime() || moreStars()); }
};
// What a win writes, all in one transaction of the store so that a kill loses none of it: the unlock
// rule, the win's coin credit, and the level's best stars, time and coins (each kept when this run
// did not beat it).
WinOutcome recordWin(Prefs& prefs, const ModeInfo& m, const Win& win);

// How a time and stars read to the player: 42.3 s as "42.3 s", 75.25 s as "1:15.3"; 2 stars as
// two full stars and an empty one.
std::string timeLabel(int ms);
std::string starsLine(int stars);
// The complete panel's line about the level's best after a win: "NEW BEST" with
// the previous best beside it when this run beat it, else the best as it stands.
std::string bestLine(const WinOutcome& outcome);

// 1: the ghost of the best drive is not shown (the settings switch); absent, it is.
inline constexpr const char* kGhostOff = "GhostOff";

// The next-level rule of a HUD's next button: advances the selected index and loads what follows
// (the same scene, the next mode's first level, or the menu). Does nothing when the stored index is
// outside the mode's levels. Returns the scene asked for, if any. `beforeLoad` runs after the index
// is advanced and before the load (truck transport sets the time scale there).
std::optional<std::string> nextLevel(World& world, const ModeInfo& m, void (*beforeLoad)(World&) = nullptr);

}  // namespace progress
}  // namespace rh
