// SPDX-License-Identifier: MIT
// The first stage of the two-bay refuelling levels, on the first vehicle: its refill runs the
// filling animation beside the gauge, and 2 s after the gauge is full the camera and controls go
// to the second vehicle and its bay. Its scheduled calls end when it is disabled.
#pragma once

#include "game/truck_transport/refill_bay.h"

namespace rh {

class ParkingCollider1st : public RefillBay {
 public:
  static constexpr float kHandOverDelay = 2;
  static Handle<ParkingCollider1st> instance;

  Handle<GameObject> Nextcar;           // the second vehicle, inactive until the hand-over
  Handle<GameObject> Next_ParkingPoint; // its bay marker
  bool isDisable = false;               // this vehicle goes away at the hand-over

  ParkingCollider1st() : RefillBay(true) {}
  void Img_false();

 protected:
  void awake() override;
  void onDisable() override;
  void startEffects() override;
  void filled() override;
};

}  // namespace rh
