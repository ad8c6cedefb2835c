// The bike parking level spawner: the same parking templates as truck parking, with the motorbike,
// its camera and its controls. Needs UiManagerBikeParking::instance.
#pragma once

#include "platform/component.h"

namespace rh {

class GameControllerBikeParking : public Component {
 public:
  static Handle<GameControllerBikeParking> instance;

  Handle<GameObject> CurrentLevel;
  Handle<GameObject> LevelParent;
  Handle<GameObject> StartPos;
  Handle<GameObject> vehicle;
  Handle<GameObject> bikeController;  // the on-screen driving controls
  Handle<GameObject> bikeCamera;      // carries the motorbike package's camera
  Handle<GameObject> animateCam;

  void GenerateLevels(int index);
  void LevelsDecision(int index);
  void UIPressedEffect(GameObject* ob);
  void UIReleaseEffect(GameObject* ob);

 protected:
  void awake() override;
  void start() override;
};

}  // namespace rh
