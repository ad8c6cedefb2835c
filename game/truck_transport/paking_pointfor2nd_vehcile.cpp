// SPDX-License-Identifier: MIT
#include "game/truck_transport/paking_pointfor2nd_vehcile.h"

#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/time_controller.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/physics.h"
#include "platform/vehicles.h"

namespace rh {

// Ends the vehicle chain: the trigger stops the last vehicle and starts the celebration, and
// Success() reports the win afterwards.
void PakingPointfor2ndVehcile::start() {
  findParts(false);
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

void PakingPointfor2ndVehcile::CarDisable() { stopVehicle(false); }

// Colliders that are not a park point are ignored. The vehicle is stopped before the banner and
// coins appear, and the countdown flag is set in the same call, so no time passes between parking
// and the freeze.
void PakingPointfor2ndVehcile::onTriggerEnter(Collider& other) {
  if (!isParkPoint(other)) return;
  UiManager& hud = *UiManager::instance;
  CarDisable();
  hud.ParkingImage->setActive(true);
  hud.Gold_Coins->setActive(true);
  // The chain is done: no time runs out while the win is being shown.
  TimeController::isGameOver = true;
  releaseCar();
  hideParts(&other.gameObject());
  GameController::instance->CarController->setActive(false);
  invoke("Success", kSuccessDelay);
}

void PakingPointfor2ndVehcile::Success() {
  UiManager& hud = *UiManager::instance;
  // The panel comes up before the coins and banner are hidden, within one call.
  hud.SuccessPannel();
  hud.Gold_Coins->setActive(false);
  hud.ParkingImage->setActive(false);
  // Counted from the win, so CarStatic is due 3 + 1 = 4 s after parking.
  invoke("CarStatic", kStaticDelay);
}

}  // namespace rh

using rh::PakingPointfor2ndVehcile;
RH_COMPONENT(PakingPointfor2ndVehcile) {
  rh::chainLinkFields(t);
  t.method("Success", &PakingPointfor2ndVehcile::Success);
  t.method("CarDisable", &PakingPointfor2ndVehcile::CarDisable);
}
