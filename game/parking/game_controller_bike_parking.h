// SPDX-License-Identifier: MIT
// The bike parking level spawner (see ParkingSpawner): the same parking templates as truck
// parking, with the motorbike, its camera and its controls. Needs UiManagerBikeParking::instance.
#pragma once

#include "game/parking/parking_spawner.h"
#include "game/parking/ui_manager_bike_parking.h"

namespace rh {

class GameControllerBikeParking : public ParkingSpawner<GameControllerBikeParking, UiManagerBikeParking> {
 public:
  Handle<GameObject> bikeController;  // the on-screen driving controls
  Handle<GameObject> bikeCamera;      // carries the motorbike package's camera
  Handle<GameObject> animateCam;

  void switchOn();
};

}  // namespace rh
