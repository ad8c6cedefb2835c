// SPDX-License-Identifier: MIT
// On the player's tanker in an oil level: parking on the level's marker freezes the countdown,
// stops the truck, hides the driving controls and, 1.5 s later, hands the screen to the level's
// cut-scene (its scripted vehicle takes the camera, the player's truck goes away).
// Needs UiManager, GameController, TimeController and the vehicle package's follow camera.
#pragma once

#include "platform/component.h"

namespace rh {

class OilTruckParking : public Component {
 public:
  Handle<GameObject> ParkingPoint;  // the marker group
  Handle<GameObject> CutScene;
  Handle<GameObject> CutSceneTruck;
  bool isTruck = false;       // camera pitch 50
  bool isOilTrailer = false;  // camera pitch 10
  Handle<GameObject> allAudios;

  void SetCutSceneOn();
  void Success();

  static constexpr float kCutSceneDelay = 1.5f;
  bool arrived = false;

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
