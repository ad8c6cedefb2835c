// SPDX-License-Identifier: MIT
#include "game/truck_transport/ui_manager.h"

#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/time_controller.h"
#include "platform/device.h"
#include "platform/vehicles.h"

namespace rh {

// Supplies what the route session needs from truck transport: parts() gives the level, the
// game-over flag and the current vehicle, vehicleSounds() its audio groups, and succeeded() and
// failed() the effects of a result. A win goes from succeeded() to EnableNext() 2 s later, while
// victory_continue() swaps the complete panel for the success panel. The spawner, its cameras and
// its levels are reached through GameController::instance.
void UiManager::start() { world().vehicleSettings().handling = HandlingPreset::SemiArcade; }

session::RouteParts UiManager::parts() {
  GameController* spawner = GameController::instance.get();
  // Without a GameController the vehicle is passed as null, and the level and the flag are still
  // filled in.
  return {LevelIndex, TimeController::isGameOver, spawner ? spawner->CarController.get() : nullptr};
}

// The "All Audio Sources" groups of the vehicle the follow camera looks at.
std::vector<GameObject*> UiManager::vehicleSounds() {
  FollowCamera* cam = FollowCamera::instance.get();
  return session::childrenNamed(cam ? cam->currentTarget() : nullptr, "All Audio Sources");
}

void UiManager::succeeded() {
  GameController& spawner = *GameController::instance;
  spawner.CarCamera->setActive(false);
  canvas_camera->setActive(true);
  if (Canvas* canvas = panels_Canvas.get()) {
    // This mode draws the canvas through a camera, so the mode and worldCamera have to be set
    // together.
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = canvas_camera;
  }
  // With five levels only 0 to 4 pass, and any other index hides nothing. The sign is tested
  // before the cast, which would turn -1 into a huge index.
  if (LevelIndex >= 0 && LevelIndex < static_cast<int>(spawner.Levels.size()))
    if (GameObject* level = spawner.Levels[static_cast<size_t>(LevelIndex)].get()) level->setActive(false);
  victory_Effect->setActive(true);
  invoke("EnableNext", 2);
  spawner.StopEffects();
}

void UiManager::failed() {
  // The time scale belongs to the world and not to this HUD, so the stop lasts until something
  // sets the scale again.
  world().time().setTimeScale(0);
  GameController::instance->StopEffects();
}

void UiManager::EnableNext() { nextBtn->setActive(true); }

void UiManager::victory_continue() {
  success->setActive(true);
  completePanel->setActive(false);
  victory_Effect->setActive(false);
}

void UiManager::moreapps() { world().device().openUrl(moreAppsUrl); }

}  // namespace rh

using rh::UiManager;
RH_ROUTE_SESSION(UiManager) {
  t.field("LevelIndex", &UiManager::LevelIndex);
  t.field("success", &UiManager::success);
  t.field("nextBtn", &UiManager::nextBtn);
  t.field("panels_Canvas", &UiManager::panels_Canvas);
  t.field("canvas_camera", &UiManager::canvas_camera);
  t.field("victory_Effect", &UiManager::victory_Effect);
  t.field("Gold_Coins", &UiManager::Gold_Coins);
  t.field("Power_Particles", &UiManager::Power_Particles);
  t.field("moreAppsUrl", &UiManager::moreAppsUrl);
  t.method("EnableNext", &UiManager::EnableNext);
  t.method("victory_continue", &UiManager::victory_continue);
  t.method("moreapps", &UiManager::moreapps);
}
