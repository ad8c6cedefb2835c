// SPDX-License-Identifier: MIT
// The offroad session controller: spawner and HUD in one. When the scene starts it makes the
// level from its template with a copy of the environment, plays the intro cut-scene, fades, types
// the objective out on its panel and gives the player the controls once the panel is closed. It
// owns pause, resume, restart, home, next and reset, and is where an offroad level ends: success
// unlocks the next level and shows the complete panel; failure and time-up show the fail panel.
// Both hide the level. A level's first result is final: later result calls are ignored.
// Needs LevelManager::instance (the level's descriptor), TimeControllerOffroad and the vehicle
// package's follow camera on `VehicleCamera`.
#pragma once

#include <string>

#include "game/session/level_session.h"
#include "platform/assets.h"
#include "game/shell/progress_record.h"
#include "platform/component.h"
#include "platform/mesh_renderer.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace rh {

class GameManagerOffroad : public Component {
 public:
  static Handle<GameManagerOffroad> instance;
  static constexpr progress::Mode kMode = progress::Offroad;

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
  Handle<GameObject> Pause;
  Handle<GameObject> Timer;
  Handle<GameObject> PausePanel;
  Handle<GameObject> CompletePanel;
  Handle<GameObject> FailPanel;
  Handle<GameObject> FadePannel;
  Handle<GameObject> ParkingImage;
  Handle<GameObject> soundFX;
  Handle<GameObject> coinsParticles;
  Handle<Text> coinstxt;
  Handle<Text> wincoinstxt;
  Handle<Text> winEarnedText;  // what the level earned, beside the wallet on the complete panel
  std::shared_ptr<Material> animateArrowMat;
  float animateSpeed = 0;
  Handle<Image> fuelSlider;  // its parent is the fuel gauge panel
  Handle<GameObject> ObjectivePanel;  // its audio source is the typing sound
  Handle<Text> ObjectiveTxt;
  float TypingSpeed = 0.05f;

  session::LevelResult result = session::LevelResult::Playing;  // the first result is final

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
  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void HomeButton();
  void NextLevelButton();
  void ResetPosition();
  void UIPressedEffect(GameObject* ob);
  void UIReleaseEffect(GameObject* ob);
  void SuccessPannel();
  void OnTimesUp();
  void OnFail();

 protected:
  void awake() override;
  void start() override;

 private:
  void fail(session::LevelResult why);
  session::PausedSounds paused_;
  session::LevelCoins coins_;
  bool controlsBeforePause_ = false;
  std::string typedText_;  // what the objective label shows once the statement is typed
};

}  // namespace rh
