// SPDX-License-Identifier: MIT
// A barrier across an offroad route: when the player's vehicle ("Player") reaches its trigger, the
// vehicle is held where it is, the bar swings up over 3 s, and the vehicle and the controls are
// given back. It opens once. Sits on the barrier's trigger. Needs GameManagerOffroad::instance.
#pragma once

#include "platform/component.h"
#include "platform/physics.h"

namespace rh {

class GameManagerOffroad;

class BarrierGate : public Component {
 public:
  Handle<GameManagerOffroad> gameManager;
  Handle<GameObject> barrier;  // the swinging bar

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
