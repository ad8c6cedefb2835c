// SPDX-License-Identifier: MIT
#include "game/parking/game_controller_bike_parking.h"

#include "platform/vehicles.h"

namespace rh {

// The vehicle must be set before this runs, because the camera takes its target here. A camera
// object without a MotorbikeCamera is still switched on, just without a target.
void GameControllerBikeParking::switchOn() {
  bikeCamera->setActive(true);
  bikeController->setActive(true);
  if (auto* cam = bikeCamera->getComponent<MotorbikeCamera>()) cam->target = vehicle;
}

}  // namespace rh

using rh::GameControllerBikeParking;
RH_COMPONENT(GameControllerBikeParking) {
  rh::parkingSpawnerFields(t);
  t.field("bikeController", &GameControllerBikeParking::bikeController);
  t.field("bikeCamera", &GameControllerBikeParking::bikeCamera);
  t.field("animateCam", &GameControllerBikeParking::animateCam);
}
