/*
 * Sets up a bike parking level as its scene starts. The level index held by the HUD picks the
 * template, and the bike is then moved to the spawn point and switched on together with its
 * camera, controls, timer and pause button. The HUD's instance is used without a test, so it must
 * be set before start runs.
 */
#include "game/session/game_controller_bike_parking.h"

#include "game/session/level_session.h"
#include "game/session/ui_manager_bike_parking.h"
#include "platform/device.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

Handle<GameControllerBikeParking> GameControllerBikeParking::instance;

void GameControllerBikeParking::awake() {
  // The first controller to wake takes the slot; another one waking while it is held leaves it
  // alone.
  if (!instance) instance = this;
}

void GameControllerBikeParking::start() {
  world().device().setScreenNeverSleeps(true);
  // The countdown subtracts scaled time, so a scale of 0 carried into this scene would hold it
  // still.
  world().time().setTimeScale(1);
  GenerateLevels(UiManagerBikeParking::instance->LevelIndexBikeParking);
}

void GameControllerBikeParking::GenerateLevels(int index) {
  CurrentLevel = session::instantiateParkingLevel(world(), index, LevelParent.get(), StartPos);
  LevelsDecision(index);
}

void GameControllerBikeParking::LevelsDecision(int /*index*/) {
  // The bike is moved before it is activated, so one that was inactive appears at the spawn point
  // from its first active frame.
  session::placeAt(vehicle.get(), StartPos.get());
  UiManagerBikeParking& hud = *UiManagerBikeParking::instance;
  hud.Timer->setActive(true);
  hud.Pause->setActive(true);
  vehicle->setActive(true);
  bikeCamera->setActive(true);
  bikeController->setActive(true);
  if (auto* cam = bikeCamera->getComponent<MotorbikeCamera>()) cam->target = vehicle;
}

void GameControllerBikeParking::UIPressedEffect(GameObject* ob) { session::pressedEffect(ob); }
void GameControllerBikeParking::UIReleaseEffect(GameObject* ob) { session::releaseEffect(ob); }

}  // namespace rh

using rh::GameControllerBikeParking;
RH_COMPONENT(GameControllerBikeParking) {
  t.field("CurrentLevel", &GameControllerBikeParking::CurrentLevel);
  t.field("LevelParent", &GameControllerBikeParking::LevelParent);
  t.field("StartPos", &GameControllerBikeParking::StartPos);
  t.field("vehicle", &GameControllerBikeParking::vehicle);
  t.field("bikeController", &GameControllerBikeParking::bikeController);
  t.field("bikeCamera", &GameControllerBikeParking::bikeCamera);
  t.field("animateCam", &GameControllerBikeParking::animateCam);
  t.method("GenerateLevels", &GameControllerBikeParking::GenerateLevels);
  t.method("LevelsDecision", &GameControllerBikeParking::LevelsDecision);
  t.method("UIPressedEffect", &GameControllerBikeParking::UIPressedEffect);
  t.method("UIReleaseEffect", &GameControllerBikeParking::UIReleaseEffect);
}
