// SPDX-License-Identifier: MIT
// A ramp that opens when the player drives into its trigger: the ramp's animator bool "slide" goes
// true and the player's vehicle is held still for 1 s while it swings down; the trigger then goes
// away, so the ramp opens once and stays open.
#pragma once

#include "platform/component.h"

namespace rh {

class Animator;

class truckanimation : public Component {
 public:
  static constexpr float kHoldTime = 1;    // the vehicle stands still this long
  static constexpr float kExitDelay = 2;   // after leaving, the trigger goes this much later
  Handle<GameObject> player;               // the player's vehicle (with a rigid body)
  Handle<GameObject> truckplank;           // the ramp, with an animator

  void kinemticfalse();
  void destroyscript();

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  Handle<Animator> truckpark;
};

}  // namespace rh
