// The truck parking goal, on the player's truck: entering a bay tagged "ParkPoint" stops the truck,
// switches to the celebration camera and effects, and 5 s of game time later reports the win.
// Needs GameControllerParking::instance and UiManagerParking::instance.
#pragma once

#include "platform/component.h"

namespace rh {

class ParkingPointColliderParking : public Component {
 public:
  static constexpr float kSuccessDelay = 5;
  Handle<GameObject> allAudios;  // the truck's "All Audio Sources", found when it starts

  void Img_false();
  bool parked = false;

 protected:
  void start() override;
  void onDisable() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
