// SPDX-License-Identifier: MIT
// The bike parking HUD (see ParkingHud): pause silences the bike's "Sounds" group, failure takes
// the bike controls away. Needs GameControllerBikeParking::instance and TimeControllerBikeParking.
#pragma once

#include "game/parking/parking_hud.h"

namespace rh {

class UiManagerBikeParking : public ParkingHud<UiManagerBikeParking> {
 public:
  static constexpr progress::Mode kMode = progress::BikeParking;

  int LevelIndexBikeParking = 0;
  Handle<GameObject> start_effect;
  Handle<GameObject> allAudios;  // the bike's "Sounds" group, found when the HUD starts
  Handle<GameObject> winParticles;

  void startfalse();

  // The mode's side of ParkingHud.
  static bool& gameOver();
  static bool& countdownHeld();
  int& levelIndex() { return LevelIndexBikeParking; }
  void startEffects();
  std::vector<GameObject*> vehicleSounds();
  GameObject* spawnerControls();
  GameObject* spawnerLevel();
  void takeVehicleAway() {}
  int hitsCounted();

 private:
  GameObject* findSounds() const;
};

}  // namespace rh
