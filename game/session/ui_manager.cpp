// SPDX-License-Identifier: MIT
#include "game/session/ui_manager.h"

#include "game/session/best_run.h"
#include "game/session/game_controller.h"
#include "game/session/time_controller.h"
#include "game/shell/progress_record.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// awake fills this only while it tests empty, so a second HUD waking beside the first does not
// take its place.
Handle<UiManager> UiManager::instance;

namespace {
// The result of modeInfo is dereferenced unchecked, so TruckTransport must keep its entry in the
// mode table.
const progress::ModeInfo& mode() { return *progress::modeInfo(progress::TruckTransport); }

// The "All Audio Sources" groups of the vehicle the follow camera looks at.
std::vector<GameObject*> vehicleSounds() {
  // With no follow camera a null parent is handed on, so childrenNamed has to accept one.
  FollowCamera* cam = FollowCamera::instance.get();
  return session::childrenNamed(cam ? cam->currentTarget() : nullptr, "All Audio Sources");
}
}  // namespace

// The level index is read once here and kept for the whole level. coins_ is begun here and used
// again in SuccessPannel, so it spans the level from wake to win.
void UiManager::awake() {
  if (!instance) instance = this;
  Prefs& prefs = world().prefs();
  LevelIndex = prefs.getInt(mode().selectedKey);
  coins_.begin(prefs);
  if (Text* coins = coinstxt.get()) coins->text = std::to_string(progress::coins(prefs));
}

void UiManager::start() { VehicleSettings::handling = HandlingPreset::SemiArcade; }

// "Mode_" + mode + "_Level_" + level, both as stored when the event is sent.
std::string UiManager::eventSuffix() const {
  // With mode 2 and level 3 stored this gives "Mode_2_Level_3", and a win is logged as
  // "Success_Mode_2_Level_3". The level comes from the prefs and not from LevelIndex, so
  // SuccessPannel builds the name before recordWin writes to them.
  Prefs& prefs = world().prefs();
  return "Mode_" + std::to_string(prefs.getInt(progress::kModeSelect)) + "_Level_" +
         std::to_string(prefs.getInt(mode().selectedKey));
}

void UiManager::PauseButton() {
  // Already paused (the keys card opened from the pause panel): the sounds stay as they were kept.
  if (PausePannel && PausePannel->activeSelf()) return;
  paused_.silence(vehicleSounds());
  session::playClick(soundFx.get());
  world().time().setTimeScale(0);
  PausePannel->setActive(true);
  GameObject* controls = GameController::instance->CarController.get();
  // Read before the controls are switched off; read afterwards it would be false every time, and
  // ResumeButton would never bring them back.
  controlsWereOn_ = controls && controls->activeSelf();
  if (controls) controls->setActive(false);
}

// Undoes PauseButton: the sounds kept in paused_ come back, and the clock goes to 1, not to a
// remembered earlier scale.
void UiManager::ResumeButton() {
  paused_.restore();
  session::playClick(soundFx.get());
  world().time().setTimeScale(1);
  PausePannel->setActive(false);
  // Controls that were already away (parked for the cut-scene) stay away.
  if (controlsWereOn_)
    if (GameObject* controls = GameController::instance->CarController.get()) controls->setActive(true);
}

void UiManager::RestartButton() {
  session::playClick(soundFx.get());
  // Loading the active scene's own index plays the same level again.
  world().scenes().loadAsync(world().scenes().activeIndex());
  GameController::instance->CarController->setActive(true);
  // Pausing and failing both leave the time scale at 0, so a restart from either panel has to set
  // the clock going again.
  world().time().setTimeScale(1);
}

void UiManager::HomeButton() {
  session::playClick(soundFx.get());
  world().scenes().load(progress::kMenuScene);
}

void UiManager::NextLevelButton() {
  session::playClick(soundFx.get());
  // The callback sets the clock back to 1, since the time scale may still be 0 from a pause or a
  // failure; nextLevel decides when to run it.
  progress::nextLevel(world(), mode(), [](World& w) { w.time().setTimeScale(1); });
}

void UiManager::ResetPosition() { session::resetDrivenVehicle(); }

void UiManager::SuccessPannel() {
  // The claim comes before any effect: when it is refused nothing below runs, so the event, the
  // win record and the coins happen once.
  if (!session::claimResult(result, session::LevelResult::Success)) return;
  world().analytics().logEvent("Success_" + eventSuffix());
  GameController& spawner = *GameController::instance;
  spawner.CarCamera->setActive(false);
  canvas_camera->setActive(true);
  if (Canvas* canvas = panels_Canvas.get()) {
    // In this mode a canvas is drawn through its worldCamera, so the mode and the camera are set
    // together, after canvas_camera has been switched on.
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = canvas_camera;
  }
  Prefs& prefs = world().prefs();
  BestRun::recordWin(world(), kMode, -1, 0);  // the unlock and the level's best in one write
  TimeController::isGameOver = true;
  coins_.showResult(prefs, wincoinstxt.get(), winEarnedText.get());
  CompletePannel->setActive(true);
  // The index comes from stored prefs, so it is checked against the list: with 10 levels, -1 or 10
  // hides nothing and the win still completes.
  if (LevelIndex >= 0 && LevelIndex < static_cast<int>(spawner.Levels.size()))
    if (GameObject* level = spawner.Levels[static_cast<size_t>(LevelIndex)].get()) level->setActive(false);
  victory_Effect->setActive(true);
  // The string is the name EnableNext is registered under in the table below; change both
  // together.
  invoke("EnableNext", 2);
  spawner.StopEffects();
}

void UiManager::EnableNext() { nextBtn->setActive(true); }

// Swaps the complete panel and its effect for the success panel. The result stays Success, so
// later reports are still refused.
void UiManager::victory_continue() {
  success->setActive(true);
  CompletePannel->setActive(false);
  victory_Effect->setActive(false);
}

void UiManager::moreapps() { world().device().openUrl(moreAppsUrl); }

void UiManager::OnFail() { fail(session::LevelResult::Fail); }
void UiManager::OnTimesUp() { fail(session::LevelResult::TimeUp); }

// The shared end of OnFail and OnTimesUp. They differ only in the value kept in result; the event
// starts with "Fail_" for both. The level object stays active here, and the clock stands still
// until a handler such as RestartButton sets it back to 1.
void UiManager::fail(session::LevelResult why) {
  if (!session::claimResult(result, why)) return;
  world().analytics().logEvent("Fail_" + eventSuffix());
  TimeController::isGameOver = true;
  GameController& spawner = *GameController::instance;
  spawner.CarController->setActive(false);
  FailPannel->setActive(true);
  world().time().setTimeScale(0);
  spawner.StopEffects();
}

}  // namespace rh

using rh::UiManager;
// Ties each public member to a string name. A name used elsewhere as text, such as "EnableNext" in
// invoke, has to match its entry here. The private state (paused_, coins_, controlsWereOn_) is
// left out, as it only has meaning while the level runs.
RH_COMPONENT(UiManager) {
  t.field("LevelIndex", &UiManager::LevelIndex);
  t.field("Pause", &UiManager::Pause);
  t.field("PausePannel", &UiManager::PausePannel);
  t.field("CompletePannel", &UiManager::CompletePannel);
  t.field("FailPannel", &UiManager::FailPannel);
  t.field("Timer", &UiManager::Timer);
  t.field("ParkingImage", &UiManager::ParkingImage);
  t.field("soundFx", &UiManager::soundFx);
  t.field("wincoinstxt", &UiManager::wincoinstxt);
  t.field("coinstxt", &UiManager::coinstxt);
  t.field("winEarnedText", &UiManager::winEarnedText);
  t.field("success", &UiManager::success);
  t.field("nextBtn", &UiManager::nextBtn);
  t.field("panels_Canvas", &UiManager::panels_Canvas);
  t.field("canvas_camera", &UiManager::canvas_camera);
  t.field("victory_Effect", &UiManager::victory_Effect);
  t.field("Gold_Coins", &UiManager::Gold_Coins);
  t.field("Power_Particles", &UiManager::Power_Particles);
  t.field("moreAppsUrl", &UiManager::moreAppsUrl);
  // Registered together with the names of the result values, unlike the plain fields above.
  t.field("result", &UiManager::result, rh::session::levelResultNames());
  t.method("PauseButton", &UiManager::PauseButton);
  t.method("ResumeButton", &UiManager::ResumeButton);
  t.method("RestartButton", &UiManager::RestartButton);
  t.method("HomeButton", &UiManager::HomeButton);
  t.method("NextLevelButton", &UiManager::NextLevelButton);
  t.method("ResetPosition", &UiManager::ResetPosition);
  t.method("SuccessPannel", &UiManager::SuccessPannel);
  t.method("OnFail", &UiManager::OnFail);
  t.method("OnTimesUp", &UiManager::OnTimesUp);
  t.method("EnableNext", &UiManager::EnableNext);
  t.method("victory_continue", &UiManager::victory_continue);
  t.method("moreapps", &UiManager::moreapps);
}
