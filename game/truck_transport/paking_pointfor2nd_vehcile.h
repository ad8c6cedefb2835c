// SPDX-License-Identifier: MIT
// The chain link of the last truck transport vehicle: at start it takes the follow camera; parked
// on its point it stops, shows the banner and the coin effect, stops the countdown at once, and
// 3 s later reports the win, turning static 1 s after that.
// Needs GameController::instance and UiManager::instance.
#pragma once

#include "game/session/vehicle_chain.h"

namespace rh {

class PakingPointfor2ndVehcile : public VehicleChainLink {
 public:
  static constexpr float kSuccessDelay = 3;

  void Success();
  void CarDisable();

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
