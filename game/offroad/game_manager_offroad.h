// SPDX-License-Identifier: MIT
// The offroad session controller: spawner and HUD in one, over the route session
// (route_session.h). When the scene starts it makes the level from its template with a copy of
// the environment, plays the intro cut-scene, fades, types the objective out on its panel and gives
// the player the controls once the panel is closed. Success and failure send their events, and
// both hide the level.
// Needs LevelManager::instance (the level's descriptor), TimeControllerOffroad and the vehicle
// package's follow camera on `VehicleCamera`.
#pragma once

#include <string>
#include <vector>

#include "game/session/route_session.h"
#include "platform/assets.h"
#include "platform/mesh_renderer.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace rh {

class GameManagerOffroad : public RouteSession<GameManagerOffroad> {
 public:
  int LevelIndex = 0;
  Handle<GameObject> CurrentLevel;
  Handle<GameObject> LevelParent;
  Handle<GameObject> enviournment;  // an inactive prototype: each level gets an active copy
  Handle<GameObject> activecutScene;
  std::string statement;
  Handle<GameObject> confettiFx;
  Handle<GameObject> VehicleController;
  Handle<GameObject> VehicleCamera;
  Handle<Camera> followCam;
  Handle<GameObject> FadePannel;
  Handle<GameObject> coinsParticles;
  std::shared_ptr<Material> animateArrowMat;
  float animateSpeed = 0;
  Handle<Image> fuelSlider;  // its parent is the fuel gauge panel
  Handle<GameObject> ObjectivePanel;  // its audio source is the typing sound
  Handle<Text> ObjectiveTxt;
  float TypingSpeed = 0.05f;

  // The template of an offroad level: "OffroadLevels/Level" + (index + 1).
  static std::string levelTemplate(int index);

  void GenerateLevels(int index);
  void StartPlay();
  void OnPanelOn();
  void StartConversation();
  Routine Chating();
  void OffPanal();
  void ResetOffset();
  void OffSetMove();
  void UIPressedEffect(GameObject* ob);
  void UIReleaseEffect(GameObject* ob);

  // How the route session differs here: the mode, whether it sends events, the scenes' names.
  static constexpr progress::Mode kMode = progress::Offroad;
  static constexpr session::RouteTraits kRoute{true, "PausePanel", "CompletePanel", "FailPanel", "soundFX"};
  session::RouteParts parts();
  std::vector<GameObject*> vehicleSounds();
  void succeeded() { session::show(LevelParent.get(), false); }
  void failed() { session::show(LevelParent.get(), false); }
  void resetVehicle();

 protected:
  void start() override;

 private:
  std::string typedText_;  // what the objective label shows once the statement is typed
};

}  // namespace rh
