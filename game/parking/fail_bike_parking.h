// SPDX-License-Identifier: MIT
// The bike parking crash rule (see ParkingCrash), on the player's motorbike: reports to
// UiManagerBikeParking::OnFail. No sound; at failure the third child of the bike's first child (the
// rider) is switched off and the first body on the bike or above it is frozen.
#pragma once

#include "game/parking/parking_crash.h"

namespace rh {

class FailBikeParking : public ParkingCrash<FailBikeParking> {
 public:
  static constexpr size_t kPartGroup = 0, kPartSwitchedOff = 2;

  void beforeHit() {}
  void freeze();
  void report();
};

}  // namespace rh
