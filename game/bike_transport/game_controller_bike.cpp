// SPDX-License-Identifier: MIT
#include "game/bike_transport/game_controller_bike.h"
#include "game/shell/garage.h"

#include "game/session/level_session.h"
#include "game/bike_transport/ui_manager_bike.h"
#include "platform/device.h"
#include "platform/world.h"

namespace rh {

// Builds the level and keeps its moving arrows going. awake() publishes the shared instance, then
// start() sets the game time, instantiates the template picked by the HUD's level index, dresses
// the vehicles and starts the repeating scroll. The chain links later fetch the controls and
// cameras through rig().
Handle<GameControllerBike> GameControllerBike::instance;

std::string GameControllerBike::levelTemplate(int index) {
  // Indices count from 0 and template names from 1: index 0 gives "BikeTransportLevels/Level1".
  return "BikeTransportLevels/Level" + std::to_string(index + 1);
}

void GameControllerBike::awake() {
  // The first spawner to wake keeps the slot; a second one does not replace it while the handle
  // still resolves.
  if (!instance) instance = this;
}

void GameControllerBike::start() {
  world().device().setScreenNeverSleeps(true);
  world().time().setTimeScale(1);
  GenerateLevels(UiManagerBike::instance->LevelIndexBike);
  // Follows GenerateLevels so that the vehicles the template brings are already in the world.
  garage::dressPlayerVehicles(world());
  ResetOffset();
  // With animateSpeed 1 each tick adds 0.01 to the offset, so 100 ticks, about one second, move
  // the texture by one whole unit.
  invokeRepeating("OffSetMove", 0.1f, 0.01f);
}

void GameControllerBike::GenerateLevels(int index) {
  CurrentLevel = world().instantiateTemplate(levelTemplate(index), LevelParent.get());
  LevelsDecision(index);
}

void GameControllerBike::LevelsDecision(int /*index*/) {
  UiManagerBike& hud = *UiManagerBike::instance;
  hud.Timer->setActive(true);
  hud.Pause->setActive(true);
}

void GameControllerBike::OffSetMove() {
  // An unset material is skipped. If both fields hold the same material it is advanced twice per
  // tick.
  for (Material* m : {animateArrowMat.get(), animateArrowMat1.get()})
    if (m) m->textureOffset.x += animateSpeed * 0.01f;
}

void GameControllerBike::ResetOffset() {
  for (Material* m : {animateArrowMat.get(), animateArrowMat1.get()})
    if (m) m->textureOffset = {0, 0};
}

ChainRig GameControllerBike::rig() const {
  return {CarController.get(), CarCamera.get(), BikeController.get(), BikeCamera.get()};
}

void GameControllerBike::UIPressedEffect(GameObject* ob) { session::pressedEffect(ob); }
void GameControllerBike::UIReleaseEffect(GameObject* ob) { session::releaseEffect(ob); }

}  // namespace rh

using rh::GameControllerBike;
RH_COMPONENT(GameControllerBike) {
  t.field("CurrentLevel", &GameControllerBike::CurrentLevel);
  t.field("LevelParent", &GameControllerBike::LevelParent);
  t.field("CarController", &GameControllerBike::CarController);
  t.field("CarCamera", &GameControllerBike::CarCamera);
  t.field("BikeController", &GameControllerBike::BikeController);
  t.field("BikeCamera", &GameControllerBike::BikeCamera);
  t.field("animateArrowMat", &GameControllerBike::animateArrowMat);
  t.field("animateArrowMat1", &GameControllerBike::animateArrowMat1);
  t.field("animateSpeed", &GameControllerBike::animateSpeed);
  t.method("GenerateLevels", &GameControllerBike::GenerateLevels);
  t.method("LevelsDecision", &GameControllerBike::LevelsDecision);
  t.method("OffSetMove", &GameControllerBike::OffSetMove);
  t.method("ResetOffset", &GameControllerBike::ResetOffset);
  t.method("UIPressedEffect", &GameControllerBike::UIPressedEffect);
  t.method("UIReleaseEffect", &GameControllerBike::UIReleaseEffect);
}
