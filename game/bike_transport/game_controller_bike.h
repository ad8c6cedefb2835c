// SPDX-License-Identifier: MIT
// The bike transport level spawner: instantiates the level template "BikeTransportLevels/Level" +
// (index + 1) under LevelParent and shows the HUD's countdown and pause button. The vehicles of the
// template switch their own camera and controls on when they are enabled (the chain links), so the
// spawner only holds the two rigs and control sets for them. It also scrolls two arrow materials.
// Needs UiManagerBike::instance.
#pragma once

#include <memory>
#include <string>

#include "game/session/vehicle_chain.h"
#include "platform/assets.h"
#include "platform/component.h"

namespace rh {

class GameControllerBike : public Component {
 public:
  static Handle<GameControllerBike> instance;

  Handle<GameObject> CurrentLevel;  // the instantiated level
  Handle<GameObject> LevelParent;
  Handle<GameObject> CarController;  // on-screen car controls
  Handle<GameObject> CarCamera;      // the follow camera rig
  Handle<GameObject> BikeController;  // on-screen motorbike controls
  Handle<GameObject> BikeCamera;      // the motorbike camera rig
  std::shared_ptr<Material> animateArrowMat;
  std::shared_ptr<Material> animateArrowMat1;
  float animateSpeed = 1;

  // The template of level `index`.
  static std::string levelTemplate(int index);

  void GenerateLevels(int index);
  void LevelsDecision(int index);
  void OffSetMove();
  void ResetOffset();
  void UIPressedEffect(GameObject* ob);
  void UIReleaseEffect(GameObject* ob);

  // The rigs and controls the chain links hand from vehicle to vehicle.
  ChainRig rig() const;

 protected:
  void awake() override;
  void start() override;
};

}  // namespace rh
