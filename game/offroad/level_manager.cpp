// SPDX-License-Identifier: MIT
#include "game/offroad/level_manager.h"

#include "platform/registry.h"

namespace rh {

// Starts empty and is filled by awake.
Handle<LevelManager> LevelManager::instance;

// The slot is filled only while empty: a level that wakes while another is still registered does
// not replace it, so readers keep getting the earlier one.
void LevelManager::awake() {
  if (!instance) instance = this;
}

}  // namespace rh

using rh::LevelManager;
RH_COMPONENT(LevelManager) {
  t.field("activecutScene", &LevelManager::activecutScene);
  t.field("endcutScene", &LevelManager::endcutScene);
  t.field("activeVehicle", &LevelManager::activeVehicle);
  t.field("levelStatement", &LevelManager::levelStatement);
  t.field("confettiFx", &LevelManager::confettiFx);
  t.field("startLevelTime", &LevelManager::startLevelTime);
}
