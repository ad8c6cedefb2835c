/*
 * Prepares a truck parking level in one pass at scene start: start reads the HUD's level index,
 * GenerateLevels creates the level and settles the spawn point, and LevelsDecision places the
 * truck and switches on what the player needs. The order matters, since placing the truck uses the
 * StartPos left by the step before. Both the HUD and the objects wired into the fields must exist
 * by then.
 */
#include "game/session/game_controller_parking.h"

#include "game/session/level_session.h"
#include "game/session/ui_manager_parking.h"
#include "platform/device.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

Handle<GameControllerParking> GameControllerParking::instance;

void GameControllerParking::awake() {
  // Keeps the first instance, so code that reaches the scene's objects through it is not
  // redirected by a second controller.
  if (!instance) instance = this;
}

void GameControllerParking::start() {
  world().device().setScreenNeverSleeps(true);
  world().time().setTimeScale(1);
  GenerateLevels(UiManagerParking::instance->LevelIndexParking);
}

void GameControllerParking::GenerateLevels(int index) {
  CurrentLevel = session::instantiateParkingLevel(world(), index, LevelParent.get(), StartPos);
  LevelsDecision(index);
}

void GameControllerParking::LevelsDecision(int /*index*/) {
  session::placeAt(vehicle.get(), StartPos.get());
  vehicle->setActive(true);
  UiManagerParking& hud = *UiManagerParking::instance;
  hud.Timer->setActive(true);
  hud.Pause->setActive(true);
  CarCamera->setActive(true);
  CarController->setActive(true);
  // The camera is found through its own static instance rather than through CarCamera, and only
  // after CarCamera is on; without one, no target is set.
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(vehicle.get());
}

void GameControllerParking::UIPressedEffect(GameObject* ob) { session::pressedEffect(ob); }
void GameControllerParking::UIReleaseEffect(GameObject* ob) { session::releaseEffect(ob); }

}  // namespace rh

using rh::GameControllerParking;
RH_COMPONENT(GameControllerParking) {
  t.field("LevelParent", &GameControllerParking::LevelParent);
  t.field("CurrentLevel", &GameControllerParking::CurrentLevel);
  t.field("StartPos", &GameControllerParking::StartPos);
  t.field("vehicle", &GameControllerParking::vehicle);
  t.field("CarController", &GameControllerParking::CarController);
  t.field("CarCamera", &GameControllerParking::CarCamera);
  t.field("camrotate", &GameControllerParking::camrotate);
  t.field("winparticles", &GameControllerParking::winparticles);
  t.method("GenerateLevels", &GameControllerParking::GenerateLevels);
  t.method("LevelsDecision", &GameControllerParking::LevelsDecision);
  t.method("UIPressedEffect", &GameControllerParking::UIPressedEffect);
  t.method("UIReleaseEffect", &GameControllerParking::UIReleaseEffect);
}
