// The truck parking level spawner: instantiates the level template of the HUD's level index,
// moves the truck to the template's "Spawn_Point" and switches the truck, its camera, its controls
// and the HUD's countdown and pause button on. The scene's access point for those objects.
// Needs UiManagerParking::instance and the vehicle package's follow camera.
#pragma once

#include "platform/component.h"

namespace rh {

class GameControllerParking : public Component {
 public:
  static Handle<GameControllerParking> instance;

  Handle<GameObject> LevelParent;
  Handle<GameObject> CurrentLevel;  // the instantiated level
  Handle<GameObject> StartPos;      // the spawn point; the scene's value when the level has none
  Handle<GameObject> vehicle;
  Handle<GameObject> CarController;  // the on-screen driving controls
  Handle<GameObject> CarCamera;
  Handle<GameObject> camrotate;
  Handle<GameObject> winparticles;

  void GenerateLevels(int index);
  void LevelsDecision(int index);
  void UIPressedEffect(GameObject* ob);
  void UIReleaseEffect(GameObject* ob);

 protected:
  void awake() override;
  void start() override;
};

}  // namespace rh
