// SPDX-License-Identifier: MIT
// The truck parking HUD (see ParkingHud): pause silences the "All Audio Sources" groups of the
// vehicle the follow camera looks at; failure takes the truck controls away and hides the level;
// the reset button puts the truck back on its wheels. Needs GameControllerParking::instance,
// TimeControllerParking and the vehicle package's follow camera.
#pragma once

#include "game/parking/parking_hud.h"

namespace rh {

class UiManagerParking : public ParkingHud<UiManagerParking> {
 public:
  static constexpr progress::Mode kMode = progress::TruckParking;

  int LevelIndexParking = 0;
  Handle<GameObject> starteffect;

  void effectfalse();

  // The mode's side of ParkingHud.
  static bool& gameOver();
  static bool& countdownHeld();
  int& levelIndex() { return LevelIndexParking; }
  void startEffects();
  std::vector<GameObject*> vehicleSounds();
  GameObject* spawnerControls();
  GameObject* spawnerLevel();
  void takeVehicleAway();
  int hitsCounted();
};

}  // namespace rh
