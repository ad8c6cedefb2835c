// SPDX-License-Identifier: MIT
// Shared by the parking tests: a world playing one of the two parking scenes from the shipped
// content, with saves in memory, stepped with a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh::test {

constexpr float kFrame = 1.0f / 60.0f;

struct ParkingScene {
  World w{[] {
    WorldOptions o;
    o.contentDir = std::string(RH_SOURCE_DIR) + "/content";
    o.quietLog = true;
    return o;
  }()};

  // bike: bike parking ("BikeParkingMode"), else truck parking ("VedUvavedParkingMode").
  ParkingScene(bool bike, int level, int unlocked = 0, int coins = 0) {
    if (!WorldInternals::loader(w).readBuildList()) throw std::runtime_error("no build list");
    w.prefs().setInt(bike ? "SelectedLevelIndexBikeParking" : "SelectedLevelIndexParking", level);
    w.prefs().setInt(bike ? "UnlockedLevelsBikeParking" : "UnlockedLevelsParking", unlocked);
    w.prefs().setInt("Coins", coins);
    w.scenes().load(bike ? "BikeParkingMode" : "VedUvavedParkingMode");
    w.step(kFrame);  // the scene loads and wakes at the end of this frame
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) w.step(kFrame);
  }
  GameObject* at(const std::string& path) const {
    GameObject* o = w.findAny(path);
    if (!o) throw std::runtime_error("no object " + path);
    return o;
  }
  bool active(const std::string& path) const { return at(path)->activeInHierarchy(); }
  template <class T>
  T& get(const std::string& path) const {
    T* t = at(path)->getComponent<T>();
    if (!t) throw std::runtime_error("no such component on " + path);
    return *t;
  }
};

}  // namespace rh::test
