// SPDX-License-Identifier: MIT
// A garage door that opens when the player's vehicle drives into this trigger: through the door's
// animator when it has one, else a swing of the door over 1 s whose angle follows the frame time.
#pragma once

#include "platform/animator.h"
#include "platform/component.h"

namespace rh {

class GarageAnim : public Component {
 public:
  Handle<GameObject> GarageDoor;
  Handle<Animator> GarageDoorAnim;  // found when the component starts; empty when the door has none

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
