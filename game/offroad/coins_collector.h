// SPDX-License-Identifier: MIT
// Coin pickups on the offroad routes ("Money"): +10 coins each, the balance on the HUD, and the
// pickup effect for 1 s (a pickup while it shows starts it again). Sits on the vehicle; does
// nothing without the offroad session controller.
#pragma once

#include "platform/component.h"
#include "platform/physics.h"

namespace rh {

class GameManagerOffroad;

class CoinsCollector : public Component {
 public:
  Handle<GameManagerOffroad> gameManager;

  void Particle_False();

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onDisable() override;
};

}  // namespace rh
