#include "game/shell/progress_record.h"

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

void unlockAfterWin(Prefs& prefs, const ModeInfo& m) {
  int s = prefs.getInt(m.selectedKey), u = prefs.getInt(m.unlockedKey);
  if (s == u) prefs.setInt(m.unlockedKey, u + 1);
}

void clampUnlocked(Prefs& prefs, const ModeInfo& m) {
  if (prefs.getInt(m.unlockedKey) > lastIndex(m)) prefs.setInt(m.unlockedKey, lastIndex(m));
}

int creditCoins(Prefs& prefs, int amount) {
  int sum = prefs.getInt(kCoins) + amount;
  prefs.setInt(kCoins, sum);
  return sum;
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
