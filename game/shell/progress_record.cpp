#include "game/shell/progress_record.h"

#include <algorithm>
#include <climits>

#include "platform/prefs.h"
#include "platform/world.h"

namespace rh::progress {

namespace {
const ModeInfo kModes[] = {
    {TruckTransport, "VedUvavedTransportMode1", 37, "SelectedLevelIndex", "UnlockedLevels"},
    {Offroad, "VedUvavedOffroadMode", 15, "SelectedLevelIndexOffroad", "UnlockedLevels_Offroad"},
    {BikeTransport, "BikeTransportMode", 20, "SelectedLevelIndexBike", "UnlockedLevelsBike"},
    {TruckParking, "VedUvavedParkingMode", 50, "SelectedLevelIndexParking", "UnlockedLevelsParking"},
    {BikeParking, "BikeParkingMode", 50, "SelectedLevelIndexBikeParking", "UnlockedLevelsBikeParking"},
};
}  // namespace

const ModeInfo* modeInfo(int mode) { return mode >= 1 && mode <= 5 ? &kModes[mode - 1] : nullptr; }

int selectedLevel(const Prefs& prefs, const ModeInfo& m) {
  return std::clamp(prefs.getInt(m.selectedKey), 0, lastIndex(m));
}

int unlockedLevel(const Prefs& prefs, const ModeInfo& m) {
  return std::clamp(prefs.getInt(m.unlockedKey), 0, lastIndex(m));
}

void unlockAfterWin(Prefs& prefs, const ModeInfo& m) {
  // The counter may pass the last index (a finished mode); clampUnlocked brings it back for the grid.
  int s = prefs.getInt(m.selectedKey), u = prefs.getInt(m.unlockedKey);
  if (s == u && u < INT_MAX) prefs.setInt(m.unlockedKey, u + 1);
}

void clampUnlocked(Prefs& prefs, const ModeInfo& m) {
  const int u = prefs.getInt(m.unlockedKey);
  if (u != unlockedLevel(prefs, m)) prefs.setInt(m.unlockedKey, unlockedLevel(prefs, m));
}

int coins(const Prefs& prefs) { return std::max(0, prefs.getInt(kCoins)); }

int creditCoins(Prefs& prefs, int amount) {
  const long long sum = static_cast<long long>(coins(prefs)) + amount;
  const int saturated = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  prefs.setInt(kCoins, saturated);
  return saturated;
}

std::optional<std::string> nextLevel(World& world, const ModeInfo& m, void (*beforeLoad)(World&)) {
  Prefs& prefs = world.prefs();
  int s = prefs.getInt(m.selectedKey);
  if (s > lastIndex(m) || s < 0) return std::nullopt;
  prefs.setInt(m.selectedKey, s + 1);
  if (beforeLoad) beforeLoad(world);
  std::string scene = m.scene;
  if (s + 1 > lastIndex(m)) {
    // The mode is finished: truck transport leads on into offroad, offroad into bike transport.
    if (m.mode == TruckTransport) {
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
