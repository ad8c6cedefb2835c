// SPDX-License-Identifier: MIT
// The big truck of truck transport: money pickups on the route are worth 50 coins each and show
// the pickup effect for 1 s (a pickup meanwhile starts it again); turn zones play their own sound;
// at the connector the truck stops, the camera pulls back and 3 s later the level is won. The
// countdown keeps running until the win.
// Needs UiManager::instance.
#pragma once

#include "platform/component.h"

namespace rh {

class Big_Truck_Manager : public Component {
 public:
  static constexpr float kEffectTime = 1;
  static constexpr float kSuccessDelay = 3;
  // Where the follow camera looks from once the truck is at the connector.
  static constexpr float kCameraDistance = 16, kCameraHeight = 6, kCameraPitch = 5;

  void Particle_False();
  void Success();

 protected:
  // Takes the follow camera when it starts, as the other mission vehicles do.
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onDisable() override;

 private:
  void pickUp(GameObject& money);
  void connect(Collider& connector);
};

}  // namespace rh
