/*
 * Runs a truck parking level's HUD from waking to its one result. start sets the vehicle handling
 * and shows an opening effect for 3 s; after that the class only reacts to button and result
 * calls. Pausing silences the vehicle the follow camera is looking at and keeps those sounds in
 * paused_ until ResumeButton gives them back. OnFail and OnTimesUp meet in fail, and both fail and
 * SuccessPannel must win claimResult before they change anything. The spawner's instance has to be
 * set before a restart or a result.
 */
#include "game/session/ui_manager_parking.h"

#include "game/session/game_controller_parking.h"
#include "game/session/time_controller_parking.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

Handle<UiManagerParking> UiManagerParking::instance;

namespace {
const progress::ModeInfo& mode() { return *progress::modeInfo(progress::TruckParking); }

// The "All Audio Sources" groups of the vehicle the follow camera looks at.
std::vector<GameObject*> vehicleSounds() {
  // The target is looked up at each call, so a change of vehicle is followed. With no camera a
  // null parent is passed, which childrenNamed has to accept.
  FollowCamera* cam = FollowCamera::instance.get();
  return session::childrenNamed(cam ? cam->currentTarget() : nullptr, "All Audio Sources");
}
}  // namespace

void UiManagerParking::awake() {
  if (!instance) instance = this;
  LevelIndexParking = progress::selectedLevel(world().prefs(), mode());
}

void UiManagerParking::start() {
  starteffect->setActive(true);
  // A static setting and not part of this HUD, so it stays in force until something else sets it.
  VehicleSettings::handling = HandlingPreset::SemiArcade;
  // The string is the registered name of effectfalse, so both have to change together.
  invoke("effectfalse", 3);
}

void UiManagerParking::effectfalse() { starteffect->setActive(false); }

void UiManagerParking::PauseButton() {
  paused_.silence(vehicleSounds());
  session::playClick(soundFx.get());
  PausePannel->setActive(true);
  world().time().setTimeScale(0);
}

// Mirrors PauseButton: sounds back, clock to 1, panel away.
void UiManagerParking::ResumeButton() {
  paused_.restore();
  session::playClick(soundFx.get());
  world().time().setTimeScale(1);
  PausePannel->setActive(false);
}

void UiManagerParking::RestartButton() {
  session::playClick(soundFx.get());
  world().scenes().loadAsync(world().scenes().activeIndex());
  // A failure switches the controls off, so a restart turns them on again; the clock below matters
  // after a pause, which stops it.
  GameControllerParking::instance->CarController->setActive(true);
  world().time().setTimeScale(1);
}

void UiManagerParking::HomeButton() {
  session::playClick(soundFx.get());
  world().scenes().load(progress::kMenuScene);
}

void UiManagerParking::NextLevelButton() {
  session::playClick(soundFx.get());
  progress::nextLevel(world(), mode());
}

// Acts on the vehicle the camera is following. Without a camera, a target or a CarController on
// that target, the button does nothing.
void UiManagerParking::ResetPosition() {
  FollowCamera* cam = FollowCamera::instance.get();
  if (GameObject* target = cam ? cam->currentTarget() : nullptr)
    if (auto* car = target->getComponent<rh::CarController>()) car->resetPosition();
}

// The claim guards the payment: a second success report returns before creditCoins, and a success
// after a failure pays nothing.
void UiManagerParking::SuccessPannel() {
  if (!session::claimResult(result, session::LevelResult::Success)) return;
  Prefs& prefs = world().prefs();
  progress::unlockAfterWin(prefs, mode());
  int coins = progress::creditCoins(prefs, progress::kCoinsParkingWin);
  // Shows what creditCoins returned, so the coins have to be credited before the label is written.
  wincoinstxt->text = std::to_string(coins);
  CompletePannel->setActive(true);
  TimeControllerParking::isGameOver = true;
  if (GameObject* level = GameControllerParking::instance->CurrentLevel.get()) level->setActive(false);
}

void UiManagerParking::OnFail() { fail(session::LevelResult::Fail); }
void UiManagerParking::OnTimesUp() { fail(session::LevelResult::TimeUp); }

// Stores which kind of loss it was in result and treats both alike from there. Besides the
// controls it also hides the current level, if there is one, and it leaves the time scale as it
// is.
void UiManagerParking::fail(session::LevelResult why) {
  if (!session::claimResult(result, why)) return;
  TimeControllerParking::isGameOver = true;
  FailPannel->setActive(true);
  GameControllerParking& spawner = *GameControllerParking::instance;
  spawner.CarController->setActive(false);
  if (GameObject* level = spawner.CurrentLevel.get()) level->setActive(false);
}

}  // namespace rh

using rh::UiManagerParking;
// Ties the public members to string names, among them "effectfalse", which start passes to invoke.
// The private paused_ and fail are not listed.
RH_COMPONENT(UiManagerParking) {
  t.field("LevelIndexParking", &UiManagerParking::LevelIndexParking);
  t.field("Pause", &UiManagerParking::Pause);
  t.field("PausePannel", &UiManagerParking::PausePannel);
  t.field("CompletePannel", &UiManagerParking::CompletePannel);
  t.field("FailPannel", &UiManagerParking::FailPannel);
  t.field("Timer", &UiManagerParking::Timer);
  t.field("ParkingImage", &UiManagerParking::ParkingImage);
  t.field("soundFx", &UiManagerParking::soundFx);
  t.field("wincoinstxt", &UiManagerParking::wincoinstxt);
  t.field("starteffect", &UiManagerParking::starteffect);
  // The names of the result values are registered along with the field.
  t.field("result", &UiManagerParking::result, rh::session::levelResultNames());
  t.method("PauseButton", &UiManagerParking::PauseButton);
  t.method("ResumeButton", &UiManagerParking::ResumeButton);
  t.method("RestartButton", &UiManagerParking::RestartButton);
  t.method("HomeButton", &UiManagerParking::HomeButton);
  t.method("NextLevelButton", &UiManagerParking::NextLevelButton);
  t.method("ResetPosition", &UiManagerParking::ResetPosition);
  t.method("SuccessPannel", &UiManagerParking::SuccessPannel);
  t.method("OnFail", &UiManagerParking::OnFail);
  t.method("OnTimesUp", &UiManagerParking::OnTimesUp);
  t.method("effectfalse", &UiManagerParking::effectfalse);
}
