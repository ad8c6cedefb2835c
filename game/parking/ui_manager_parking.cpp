// SPDX-License-Identifier: MIT
#include "game/parking/ui_manager_parking.h"

#include "game/parking/fail.h"
#include "game/parking/game_controller_parking.h"
#include "game/parking/time_controller_parking.h"
#include "platform/vehicles.h"

namespace rh {

// Gives ParkingHud the truck's side of its work by looking things up at each call: the countdown's
// static flags, the spawner's objects and the truck's crash rule. No lookup is cached, and a
// missing spawner yields null or zero hits.
bool& UiManagerParking::gameOver() { return TimeControllerParking::isGameOver; }
bool& UiManagerParking::countdownHeld() { return TimeControllerParking::isGamePaused; }

void UiManagerParking::startEffects() {
  starteffect->setActive(true);
  world().vehicleSettings().handling = HandlingPreset::SemiArcade;
  // The string has to match the name effectfalse is registered under below.
  invoke("effectfalse", 3);
}

void UiManagerParking::effectfalse() { starteffect->setActive(false); }

// The "All Audio Sources" groups of the vehicle the follow camera looks at.
std::vector<GameObject*> UiManagerParking::vehicleSounds() {
  FollowCamera* cam = FollowCamera::instance.get();
  return session::childrenNamed(cam ? cam->currentTarget() : nullptr, "All Audio Sources");
}

GameObject* UiManagerParking::spawnerControls() {
  GameControllerParking* spawner = GameControllerParking::instance.get();
  return spawner ? spawner->CarController.get() : nullptr;
}

GameObject* UiManagerParking::spawnerLevel() {
  GameControllerParking* spawner = GameControllerParking::instance.get();
  return spawner ? spawner->CurrentLevel.get() : nullptr;
}

// fail calls this last, once the panel is up and the controls are off; on a win SuccessPannel
// hides the level itself.
void UiManagerParking::takeVehicleAway() {
  if (GameObject* level = spawnerLevel()) level->setActive(false);
}

// starsKept takes this from 3, so 2 hits leave 1 star and 4 hits leave 0. Without a Fail component
// on the truck the count is 0 and all 3 stars stay.
int UiManagerParking::hitsCounted() {
  GameControllerParking* spawner = GameControllerParking::instance.get();
  GameObject* truck = spawner ? spawner->vehicle.get() : nullptr;
  Fail* rule = truck ? truck->getComponent<Fail>() : nullptr;
  return rule ? rule->starscount : 0;
}


}  // namespace rh

using rh::UiManagerParking;
RH_COMPONENT(UiManagerParking) {
  t.field("LevelIndexParking", &UiManagerParking::LevelIndexParking);
  t.field("starteffect", &UiManagerParking::starteffect);
  rh::parkingHudFields(t);
  t.method("effectfalse", &UiManagerParking::effectfalse);
}
