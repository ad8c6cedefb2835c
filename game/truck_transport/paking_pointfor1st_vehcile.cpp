// SPDX-License-Identifier: MIT
#include "game/truck_transport/paking_pointfor1st_vehcile.h"

#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/physics.h"
#include "platform/vehicles.h"

namespace rh {

// Links one vehicle to the next in two steps: the trigger stops this vehicle and takes the
// controls away, then Img_false() gives camera and controls to Nextcar.
void PakingPointfor1stVehcile::start() {
  findParts(false);
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

void PakingPointfor1stVehcile::onTriggerEnter(Collider& other) {
  if (!isParkPoint(other)) return;
  releaseCar();
  hideParts(&other.gameObject());
  // The controls stay hidden for the 2 s wait, until Img_false() shows them again for the next
  // vehicle.
  GameController::instance->CarController->setActive(false);
  stopVehicle(false);
  UiManager::instance->ParkingImage->setActive(true);
  invoke("Img_false", kHandOverDelay);
}

void PakingPointfor1stVehcile::Img_false() {
  UiManager::instance->ParkingImage->setActive(false);
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(Nextcar.get());
  if (isDisable) gameObject().setActive(false);
  activateNext();
  GameController::instance->CarController->setActive(true);
  snapToParkingPos();
  // Counted from the hand-over, so CarStatic is due 2 + 1 = 3 s after parking.
  invoke("CarStatic", kStaticDelay);
  switchOptionalObjects();
}

}  // namespace rh

using rh::PakingPointfor1stVehcile;
RH_COMPONENT(PakingPointfor1stVehcile) {
  rh::chainHandOverFields(t);
  t.field("isDisable", &PakingPointfor1stVehcile::isDisable);
  t.method("Img_false", &PakingPointfor1stVehcile::Img_false);
}
