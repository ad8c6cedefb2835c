// SPDX-License-Identifier: MIT
// The chain link of every truck transport vehicle but the last: at start it takes the follow
// camera; parked on its point it stops (frozen on X and Z, handbrake on) and 2 s later hands the
// camera and controls to the next vehicle, snaps itself to parkingPos and turns static 1 s after.
// With isDisable the parked vehicle goes away at the hand-over.
// Needs GameController::instance and UiManager::instance.
#pragma once

#include "game/session/vehicle_chain.h"

namespace rh {

class PakingPointfor1stVehcile : public VehicleChainHandOver {
 public:
  bool isDisable = false;

  void Img_false();

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
