// SPDX-License-Identifier: MIT
// The truck parking level spawner (see ParkingSpawner), with the truck's follow camera, the
// on-screen car controls and the celebration camera and effects the parking goal switches on.
// Needs UiManagerParking::instance and the vehicle package's follow camera.
#pragma once

#include "game/parking/parking_spawner.h"
#include "game/parking/ui_manager_parking.h"

namespace rh {

class GameControllerParking : public ParkingSpawner<GameControllerParking, UiManagerParking> {
 public:
  Handle<GameObject> CarController;  // the on-screen driving controls
  Handle<GameObject> CarCamera;
  Handle<GameObject> camrotate;
  Handle<GameObject> winparticles;

  void switchOn();
};

}  // namespace rh
