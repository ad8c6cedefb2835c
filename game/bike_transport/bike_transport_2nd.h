// SPDX-License-Identifier: MIT
// The chain link of the last bike transport vehicle: switched on, it takes the camera and
// controls; parked on its point, it stops, lights the confetti and reports the level won 3 s later.
// The countdown keeps running meanwhile: a time-up takes the level away, which disables this link
// and cancels the pending success.
// Needs GameControllerBike::instance and UiManagerBike::instance.
#pragma once

#include "game/session/vehicle_chain.h"

namespace rh {

class BikeTransport2nd : public VehicleChainLink {
 public:
  static constexpr float kSuccessDelay = 3;
  void Success();
  void VehicleDisable();

 protected:
  void onEnable() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
