// SPDX-License-Identifier: MIT
#include "game/parking/ui_manager_bike_parking.h"

#include "game/parking/fail_bike_parking.h"
#include "game/parking/game_controller_bike_parking.h"
#include "game/parking/time_controller_bike_parking.h"

namespace rh {

bool& UiManagerBikeParking::gameOver() { return TimeControllerBikeParking::isGameOver; }
bool& UiManagerBikeParking::countdownHeld() { return TimeControllerBikeParking::isGamePaused; }

void UiManagerBikeParking::startEffects() {
  start_effect->setActive(true);
  invoke("startfalse", 2);
  allAudios = findSounds();
}

void UiManagerBikeParking::startfalse() { start_effect->setActive(false); }

// Among the children of the bike's first child, the last one named "Sounds". The motorbike package
// keeps its sound group directly on the bike, so that one is taken when the first child has none.
GameObject* UiManagerBikeParking::findSounds() const {
  GameControllerBikeParking* spawner = GameControllerBikeParking::instance.get();
  GameObject* bike = spawner ? spawner->vehicle.get() : nullptr;
  if (!bike) return nullptr;
  if (GameObject* s = session::lastChildNamed(bike->child(0), "Sounds")) return s;
  return session::lastChildNamed(bike, "Sounds");
}

std::vector<GameObject*> UiManagerBikeParking::vehicleSounds() {
  if (!allAudios) allAudios = findSounds();  // the bike made its sound group after the HUD started
  return {allAudios.get()};
}

GameObject* UiManagerBikeParking::spawnerControls() {
  GameControllerBikeParking* spawner = GameControllerBikeParking::instance.get();
  return spawner ? spawner->bikeController.get() : nullptr;
}

GameObject* UiManagerBikeParking::spawnerLevel() {
  GameControllerBikeParking* spawner = GameControllerBikeParking::instance.get();
  return spawner ? spawner->CurrentLevel.get() : nullptr;
}

int UiManagerBikeParking::hitsCounted() {
  GameControllerBikeParking* spawner = GameControllerBikeParking::instance.get();
  GameObject* bike = spawner ? spawner->vehicle.get() : nullptr;
  FailBikeParking* rule = bike ? bike->getComponent<FailBikeParking>() : nullptr;
  return rule ? rule->starscount : 0;
}

}  // namespace rh

using rh::UiManagerBikeParking;
RH_COMPONENT(UiManagerBikeParking) {
  t.field("LevelIndexBikeParking", &UiManagerBikeParking::LevelIndexBikeParking);
  t.field("start_effect", &UiManagerBikeParking::start_effect);
  t.field("allAudios", &UiManagerBikeParking::allAudios);
  t.field("winParticles", &UiManagerBikeParking::winParticles);
  rh::parkingHudFields(t);
  t.method("startfalse", &UiManagerBikeParking::startfalse);
}
