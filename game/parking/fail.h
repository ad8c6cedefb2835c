// SPDX-License-Identifier: MIT
// The truck parking crash rule (see ParkingCrash), on the player's truck: reports to
// UiManagerParking::OnFail. Plays the crash sound of the truck's own audio source on every hit and
// switches off the truck's eighth child at failure.
#pragma once

#include "game/parking/parking_crash.h"

namespace rh {

class Fail : public ParkingCrash<Fail> {
 public:
  static constexpr size_t kPartSwitchedOff = 7;

  void beforeHit();
  void freeze();
  void report();
};

}  // namespace rh
