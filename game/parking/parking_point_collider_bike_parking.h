// SPDX-License-Identifier: MIT
// The bike parking goal (see ParkingGoal), on the player's motorbike: parking switches the bay's
// collider off, silences the bike, freezes it and switches to the celebration camera. Needs
// GameControllerBikeParking::instance and UiManagerBikeParking::instance.
#pragma once

#include "game/parking/parking_goal.h"
#include "game/parking/ui_manager_bike_parking.h"

namespace rh {

class ParkingPointColliderBikeParking
    : public ParkingGoal<ParkingPointColliderBikeParking, UiManagerBikeParking> {
 public:
  static constexpr const char* kSuccessStep = "Successfunc";

  void Successfunc() { succeed(); }

  void park(GameObject& point);
  void beforeSuccess() {}
  GameObject* winEffects();
};

}  // namespace rh
