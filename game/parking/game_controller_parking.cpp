// SPDX-License-Identifier: MIT
#include "game/parking/game_controller_parking.h"

#include "platform/vehicles.h"

namespace rh {

// The follow camera is reached through its global instance, not through CarCamera. With no
// instance, the camera object and controls still come on, but no target is set. The vehicle must
// already be assigned.
void GameControllerParking::switchOn() {
  CarCamera->setActive(true);
  CarController->setActive(true);
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(vehicle.get());
}

}  // namespace rh

using rh::GameControllerParking;
RH_COMPONENT(GameControllerParking) {
  rh::parkingSpawnerFields(t);
  t.field("CarController", &GameControllerParking::CarController);
  t.field("CarCamera", &GameControllerParking::CarCamera);
  t.field("camrotate", &GameControllerParking::camrotate);
  t.field("winparticles", &GameControllerParking::winparticles);
}
