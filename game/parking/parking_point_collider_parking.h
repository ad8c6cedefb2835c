// SPDX-License-Identifier: MIT
// The truck parking goal (see ParkingGoal), on the player's truck: parking disables the car
// controller, holds the truck in place on the handbrake and switches to the orbiting celebration
// camera; the success step makes the body kinematic. Needs GameControllerParking::instance and
// UiManagerParking::instance.
#pragma once

#include "game/parking/parking_goal.h"
#include "game/parking/ui_manager_parking.h"

namespace rh {

class ParkingPointColliderParking : public ParkingGoal<ParkingPointColliderParking, UiManagerParking> {
 public:
  static constexpr const char* kSuccessStep = "Img_false";
  Handle<GameObject> allAudios;  // the truck's "All Audio Sources", found when it starts

  void Img_false() { succeed(); }

  void park(GameObject& point);
  void beforeSuccess();
  GameObject* winEffects();

 protected:
  void start() override;
};

}  // namespace rh
