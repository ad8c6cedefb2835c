// SPDX-License-Identifier: MIT
// The chain link of every bike transport vehicle but the last (a car or a motorbike): switched on,
// it takes the camera and controls; parked on its point, it stops and 2 s later hands over to the
// next vehicle and its parking point, snapping itself to parkingPos and turning static 1 s after.
// Needs GameControllerBike::instance and UiManagerBike::instance.
#pragma once

#include "game/session/vehicle_chain.h"

namespace rh {

class BikeTransport1st : public VehicleChainHandOver {
 public:
  void Img_false();
  void VehicleDisable();

 protected:
  void onEnable() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
