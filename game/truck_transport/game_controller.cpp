// SPDX-License-Identifier: MIT
#include "game/truck_transport/game_controller.h"
#include "game/shell/garage.h"

#include "game/truck_transport/lifter.h"
#include "game/truck_transport/lifter_final_point.h"
#include "game/truck_transport/level_controller.h"
#include "game/truck_transport/parking_collider1st.h"
#include "game/truck_transport/parking_collider2nd.h"
#include "game/session/level_session.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/audio_source.h"
#include "platform/device.h"
#include "platform/render_settings.h"
#include "platform/tweens.h"
#include "platform/ui_tweens.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Brings the chosen level into the scene and runs what surrounds it. On awake the level's template
// replaces its entry in Levels and receives the scene references it lacks; on start that level is
// switched on together with the timer, pause button, camera and controls. The same object sets the
// weather, runs the screen's fuel gauge, passes the fill button to the current parking stage and
// scrolls the arrow material. Other code reaches it through instance, while it takes the level
// index from UiManager.
Handle<GameController> GameController::instance;

// Indexes count from 0 and template names from 1: index 0 gives "TransportLevels/Level1".
std::string GameController::levelTemplate(int index) { return "TransportLevels/Level" + std::to_string(index + 1); }

void GameController::awake() {
  // A controller that is already registered keeps its place.
  if (!instance) instance = this;
  // Before the scene's objects start, as when every level stood in the scene: a level's own
  // settings can be read and changed before it is switched on.
  if (UiManager* hud = UiManager::instance.get()) GenerateLevels(hud->LevelIndex);
}

void GameController::start() {
  world().device().setScreenNeverSleeps(true);
  world().time().setTimeScale(1);
  LevelsDecision(UiManager::instance->LevelIndex);
  // Comes after LevelsDecision, which may still create the level, so that its vehicles are in the
  // world by now.
  garage::dressPlayerVehicles(world());
  // The scroll adds to whatever offset the material holds, so it is set to zero before the
  // repeating call begins.
  ResetOffset();
  invokeRepeating("OffSetMove", 0.1f, 0.01f);
}

void GameController::GenerateLevels(int index) {
  if (index < 0 || index >= static_cast<int>(Levels.size())) return;
  // A reference, so the assignment at the end changes the list itself.
  Handle<GameObject>& slot = Levels[static_cast<size_t>(index)];
  GameObject* level = world().instantiateTemplate(levelTemplate(index), LevelParent.get());
  if (!level) return;
  linkToScene(*level);
  // In the place of the level's stand-in, which goes.
  if (GameObject* standIn = slot.get(); standIn && standIn != level) {
    if (standIn->parent() == level->parent()) level->setSiblingIndex(standIn->siblingIndex());
    world().destroy(standIn);
  }
  slot = level;
}

// Fills in references to scene objects that a level made from a template comes without. Only empty
// ones are set, so a level that brings its own gauge or controls keeps them.
void GameController::linkToScene(GameObject& level) {
  for (RefillBay* bay : level.getComponentsInChildren<RefillBay>(true))
    if (!bay->fuelSlider) bay->fuelSlider = HudGauge;
  for (Lifter* lifter : level.getComponentsInChildren<Lifter>(true))
    if (!lifter->Controlls) lifter->Controlls = CarController;
  for (LifterFinalPoint* point : level.getComponentsInChildren<LifterFinalPoint>(true))
    if (!point->Controlls) point->Controlls = CarController;
}

void GameController::LevelsDecision(int index) {
  // Each level begins at its first parking stage, which is where Fill then sends the button.
  isFirst = true;
  if (index >= 0 && index < static_cast<int>(Levels.size())) {
    // A level asked for that is not the one the scene woke with is made now.
    GameObject* level = Levels[static_cast<size_t>(index)].get();
    if (level && !level->getComponent<LevelController>()) GenerateLevels(index);
    if ((level = Levels[static_cast<size_t>(index)].get())) level->setActive(true);
  }
  UiManager& hud = *UiManager::instance;
  // These are switched on even when the index matched no level.
  hud.Timer->setActive(true);
  hud.Pause->setActive(true);
  CarCamera->setActive(true);
  CarController->setActive(true);
}

// Names are matched exactly, including capitals; a name other than the four changes nothing.
void GameController::WeatherMode(const std::string& weather) {
  RenderSettings& rs = world().renderSettings();
  // The part common to all weathers: road texture, sky and ambient light. Each branch then adds
  // its own particles, fog or light.
  auto apply = [&](const std::shared_ptr<Texture>& roadTexture, const std::shared_ptr<Material>& sky,
                   Color ambient) {
    if (roadMat) roadMat->mainTexture = roadTexture;
    rs.skybox = sky;
    rs.ambientLight = ambient;
    ++rs.changes;
  };
  if (weather == "Day") {
    apply(road, city, {1, 0.95f, 0.95f, 1});
  } else if (weather == "Rain") {
    apply(road, rainy, {0.35f, 0.35f, 0.35f, 1});
    Rain_Particles->setActive(true);
    Thunder_Particles->setActive(true);
    // The thunder particles must be active by the time this runs, because PlayThunder checks them
    // before it plays.
    invoke("PlayThunder", 2);
  } else if (weather == "Snow") {
    apply(snow_road, winter, {1, 1, 1, 1});
    snow_Particles->setActive(true);
    rs.fog = true;
  } else if (weather == "Night") {
    apply(road, night, {0.35f, 0.35f, 0.35f, 1});
    // A night sky is dark down to the horizon, and the sun gives way to a pale moon high up; with
    // the sun that low, lamps and headlights glow.
    rs.skyHorizon = kNightHorizon;
    rs.sunColor = kMoonlight;
    rs.sunDirection = kMoonDirection;
  }
}

// Schedules itself again for as long as the thunder particles are active, so thunder comes 2 s
// after the rain starts and then at 6 s, 10 s and so on. Once StopEffects has switched them off,
// the next call returns early and the chain ends.
void GameController::PlayThunder() {
  GameObject* thunder = Thunder_Particles.get();
  if (!thunder || !thunder->activeInHierarchy()) return;
  if (auto* sound = thunder->getComponent<AudioSource>()) sound->Play();
  invoke("PlayThunder", 4);
}

void GameController::StopEffects() {
  for (auto* effect : {&snow_Particles, &Rain_Particles, &rain_Ripples, &Thunder_Particles})
    if (GameObject* o = effect->get()) o->setActive(false);
}

// Moves the gauge and counts the label from 0 to 100 over the same t seconds. The caller has to
// switch Filler off afterwards, as both oil cut-scenes do in CapClose.
void GameController::FuelFillerEffect(float t) {
  Filler->setActive(true);
  tweenAnchoredPositionY(world().tweens(), FuelFiller.get(), kGaugeFull, t);
  // The callback holds a handle and looks the label up at each step, so a label that has gone is
  // skipped.
  Handle<Text> label = progressTxt;
  world().tweens().integer(this, 0, 100, t).onUpdateInt([label](int v) {
    if (Text* txt = label.get()) txt->text = std::to_string(v) + "%";
  });
}

// The fill button serves the stage whose vehicle waits at its bay.
void GameController::Fill() {
  // isFirst picks the stage; if that stage has no instance the press does nothing, and the other
  // one is not tried.
  if (isFirst) {
    if (ParkingCollider1st* stage = ParkingCollider1st::instance.get()) stage->FuelRefill();
  } else if (ParkingCollider2nd* stage = ParkingCollider2nd::instance.get()) {
    stage->FuelRefill();
  }
}

void GameController::ResetOffset() {
  if (animateArrowMat) animateArrowMat->textureOffset = {0, 0};
}

void GameController::OffSetMove() {
  // Called every 0.01 s, so animateSpeed is the offset per second: a speed of 2 adds 0.02 a call
  // and 2 in a second.
  if (animateArrowMat) animateArrowMat->textureOffset.x += animateSpeed * 0.01f;
}

void GameController::UIPressedEffect(GameObject* ob) { session::pressedEffect(ob); }
void GameController::UIReleaseEffect(GameObject* ob) { session::releaseEffect(ob); }

}  // namespace rh

using rh::GameController;
// PlayThunder and OffSetMove are also called by these names through invoke and invokeRepeating, so
// the strings must stay the same in both places.
RH_COMPONENT(GameController) {
  t.field("Levels", &GameController::Levels);
  t.field("LevelParent", &GameController::LevelParent);
  t.field("HudGauge", &GameController::HudGauge);
  t.field("CarController", &GameController::CarController);
  t.field("CarCamera", &GameController::CarCamera);
  t.field("fillBtn", &GameController::fillBtn);
  t.field("isFirst", &GameController::isFirst);
  t.field("animateArrowMat", &GameController::animateArrowMat);
  t.field("animateSpeed", &GameController::animateSpeed);
  t.field("road", &GameController::road);
  t.field("snow_road", &GameController::snow_road);
  t.field("roadMat", &GameController::roadMat);
  t.field("snow_Particles", &GameController::snow_Particles);
  t.field("Rain_Particles", &GameController::Rain_Particles);
  t.field("rain_Ripples", &GameController::rain_Ripples);
  t.field("Thunder_Particles", &GameController::Thunder_Particles);
  t.field("city", &GameController::city);
  t.field("rainy", &GameController::rainy);
  t.field("winter", &GameController::winter);
  t.field("night", &GameController::night);
  t.field("FuelFiller", &GameController::FuelFiller);
  t.field("Filler", &GameController::Filler);
  t.field("progressTxt", &GameController::progressTxt);
  t.method("GenerateLevels", &GameController::GenerateLevels);
  t.method("LevelsDecision", &GameController::LevelsDecision);
  t.method("WeatherMode", &GameController::WeatherMode);
  t.method("FuelFillerEffect", &GameController::FuelFillerEffect);
  t.method("Fill", &GameController::Fill);
  t.method("StopEffects", &GameController::StopEffects);
  t.method("PlayThunder", &GameController::PlayThunder);
  t.method("OffSetMove", &GameController::OffSetMove);
  t.method("ResetOffset", &GameController::ResetOffset);
  t.method("UIPressedEffect", &GameController::UIPressedEffect);
  t.method("UIReleaseEffect", &GameController::UIReleaseEffect);
}
