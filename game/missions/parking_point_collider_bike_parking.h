// The bike parking goal, on the player's motorbike: entering a bay tagged "ParkPoint" stops the
// bike, switches to the celebration camera and effects, and 5 s of game time later reports the win.
// Needs GameControllerBikeParking::instance and UiManagerBikeParking::instance.
#pragma once

#include "platform/component.h"

namespace rh {

class ParkingPointColliderBikeParking : public Component {
 public:
  static constexpr float kSuccessDelay = 5;
  void Successfunc();
  bool parked = false;

 protected:
  void onDisable() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
