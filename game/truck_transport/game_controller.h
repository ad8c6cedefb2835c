// SPDX-License-Identifier: MIT
// The truck transport level spawner: when the scene wakes, instantiates the level template of the
// HUD's level index ("TransportLevels/Level" + (index + 1), inactive) under LevelParent in the place
// of the level's stand-in in Levels, and links it to the HUD's controls and fuel gauge; when it
// starts, switches the level on with the HUD's countdown and pause button, the follow camera and the
// driving controls (a level asked for later by LevelsDecision is made then). It scrolls the route-arrow material, applies the level's weather preset and
// runs the fuel gauge of the oil and refill missions. The scene's access point for the camera,
// controls and gauge objects.
// Needs UiManager::instance (the scene's UiManager wakes before it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"

namespace rh {

class GameController : public Component {
 public:
  static Handle<GameController> instance;

  // Element i is level index i, inactive until chosen: the instantiated level for the index played,
  // an empty stand-in for the others.
  std::vector<Handle<GameObject>> Levels;
  Handle<GameObject> LevelParent;          // where the level is instantiated
  Handle<Slider> HudGauge;                 // the HUD's fuel gauge, for the refuelling bays
  Handle<GameObject> CarController;        // the on-screen driving controls
  Handle<GameObject> CarCamera;
  Handle<GameObject> fillBtn;  // the refuel button of the refill points
  bool isFirst = false;        // the refuel button serves the first refill point
  std::shared_ptr<Material> animateArrowMat;
  float animateSpeed = 1;
  std::shared_ptr<Texture> road, snow_road;
  std::shared_ptr<Material> roadMat;
  Handle<GameObject> snow_Particles, Rain_Particles, rain_Ripples, Thunder_Particles;
  std::shared_ptr<Material> city, rainy, winter, night;  // sky materials
  Handle<RectTransform> FuelFiller;  // the gauge's moving part
  Handle<GameObject> Filler;         // the gauge panel
  Handle<Text> progressTxt;

  // The template of level `index`.
  static std::string levelTemplate(int index);

  void GenerateLevels(int index);
  void LevelsDecision(int index);
  void WeatherMode(const std::string& weather);
  void FuelFillerEffect(float t);
  void Fill();
  void StopEffects();
  void PlayThunder();
  void OffSetMove();
  void ResetOffset();
  void UIPressedEffect(GameObject* ob);
  void UIReleaseEffect(GameObject* ob);

  // The anchored Y the gauge's moving part reaches when full.
  static constexpr float kGaugeFull = 260;
  // The night preset's light: a sky dark to the horizon and a dim, cold moon high up.
  static constexpr Color kNightHorizon{0.07f, 0.09f, 0.2f, 1};
  static constexpr Color kMoonlight{0.2f, 0.24f, 0.36f, 1};
  static constexpr Vec3 kMoonDirection{0.3f, -1.0f, -0.5f};

 protected:
  void awake() override;

 private:
  // What a level template cannot name: the HUD's controls and gauge, given to its missions.
  void linkToScene(GameObject& level);

  void start() override;
};

}  // namespace rh
