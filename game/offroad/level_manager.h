// SPDX-License-Identifier: MIT
// What an offroad level template tells the session controller about itself: its intro and end
// cut-scenes, the vehicle the player drives, the objective sentence, the win effect and how long
// the intro runs. One per template; the newest live one is the global instance.
#pragma once

#include <string>

#include "platform/component.h"

namespace rh {

class LevelManager : public Component {
 public:
  static Handle<LevelManager> instance;

  Handle<GameObject> activecutScene;  // shown while the level starts
  Handle<GameObject> endcutScene;     // shown at the destination, and the arriving vehicle's parent
  Handle<GameObject> activeVehicle;   // becomes the follow camera's target
  std::string levelStatement;         // the objective, typed out on the panel
  Handle<GameObject> confettiFx;      // the win effect
  float startLevelTime = 0;           // seconds the intro runs before play starts

 protected:
  void awake() override;
};

}  // namespace rh
