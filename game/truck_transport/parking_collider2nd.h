// SPDX-License-Identifier: MIT
// The second stage of the two-bay refuelling levels, on the second vehicle: when its gauge is full
// the banner and the coin effect show and 3 s later the level is won. The countdown runs until
// then. Unlike the first stage it keeps its scheduled calls when disabled.
#pragma once

#include "game/truck_transport/refill_bay.h"

namespace rh {

class ParkingCollider2nd : public RefillBay {
 public:
  static constexpr float kSuccessDelay = 3;
  static Handle<ParkingCollider2nd> instance;

  ParkingCollider2nd() : RefillBay(false) {}
  void Success();

 protected:
  void awake() override;
  void filled() override;
};

}  // namespace rh
