// SPDX-License-Identifier: MIT
#include "game/session/ui_manager_bike.h"

#include "game/session/best_run.h"
#include "game/session/game_controller_bike.h"
#include "game/session/time_controller_bike.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Kept by the first HUD to wake while it is empty; a later one leaves it as it is.
Handle<UiManagerBike> UiManagerBike::instance;

namespace {
const progress::ModeInfo& mode() { return *progress::modeInfo(progress::BikeTransport); }

// Walks from the spawner to its camera object, then to the MotorbikeCamera on it and its target. A
// missing link at any step gives null instead of a crash, which drivenSounds relies on.
GameObject* bikeCameraTarget() {
  GameControllerBike* spawner = GameControllerBike::instance.get();
  GameObject* rig = spawner ? spawner->BikeCamera.get() : nullptr;
  auto* cam = rig ? rig->getComponent<MotorbikeCamera>() : nullptr;
  return cam ? cam->target.get() : nullptr;
}
}  // namespace

// The level index has to be read here, because start passes control to siren, which compares it.
void UiManagerBike::awake() {
  if (!instance) instance = this;
  LevelIndexBike = world().prefs().getInt(mode().selectedKey);
  coins_.begin(world().prefs());
}

void UiManagerBike::start() {
  if (Text* label = coinstxt.get()) label->text = std::to_string(progress::coins(world().prefs()));
  siren();
}

void UiManagerBike::siren() {
  // Sets the state both ways: level 4 turns the siren on (4 < 5), level 5 turns it off. Calling it
  // again is harmless, as it depends only on LevelIndexBike.
  if (GameObject* police = policesiren.get()) police->setActive(LevelIndexBike < kSirenLevels);
}

// The sound groups of the vehicle on show: the motorbike's when the motorbike camera is on, else
// the car's when the follow camera is on.
std::vector<GameObject*> UiManagerBike::drivenSounds() const {
  // The motorbike camera is asked first, so it wins if both cameras are on. activeInHierarchy also
  // counts the parents, so a camera under a switched-off parent is passed over.
  if (cam && cam->activeInHierarchy()) {
    GameObject* bike = bikeCameraTarget();
    // The bike may be null here, so it is tested before child(0) is taken. Groups under the first
    // child come first in the list, then those directly on the bike.
    std::vector<GameObject*> groups = session::childrenNamed(bike ? bike->child(0) : nullptr, "Sounds");
    // The motorbike package keeps its group on the bike itself.
    for (GameObject* g : session::childrenNamed(bike, "Sounds")) groups.push_back(g);
    return groups;
  }
  if (followcam && followcam->activeInHierarchy()) {
    FollowCamera* follow = FollowCamera::instance.get();
    return session::childrenNamed(follow ? follow->currentTarget() : nullptr, "All Audio Sources");
  }
  // With neither camera on there is nothing to silence, and PauseButton still stops the clock and
  // shows its panel.
  return {};
}

// The controls are not touched here, so ResumeButton has nothing to put back but the sounds, the
// clock and the panel.
void UiManagerBike::PauseButton() {
  // Already paused (the keys card opened from the pause panel): the sounds stay as they were kept.
  if (PausePannel && PausePannel->activeSelf()) return;
  paused_.silence(drivenSounds());
  session::playClick(SoundFx.get());
  PausePannel->setActive(true);
  world().time().setTimeScale(0);
}

// restore works on what paused_ kept at the pause, so the sounds come back even if another camera
// has been switched on since.
void UiManagerBike::ResumeButton() {
  paused_.restore();
  session::playClick(SoundFx.get());
  world().time().setTimeScale(1);
  PausePannel->setActive(false);
}

void UiManagerBike::RestartButton() {
  session::playClick(SoundFx.get());
  world().scenes().loadAsync(world().scenes().activeIndex());
  // fail switches the controls off, so a restart from the fail panel turns them on again.
  GameControllerBike::instance->CarController->setActive(true);
  // Needed after a pause, which leaves the time scale at 0; fail in this class does not change the
  // clock.
  world().time().setTimeScale(1);
}

void UiManagerBike::HomeButton() {
  session::playClick(SoundFx.get());
  world().scenes().load(progress::kMenuScene);
}

void UiManagerBike::NextLevelButton() {
  session::playClick(SoundFx.get());
  // No callback is passed here: neither a win nor a failure in this class stops the clock.
  progress::nextLevel(world(), mode());
}

void UiManagerBike::ResetPosition() { session::resetDrivenVehicle(); }

void UiManagerBike::SuccessPannel() {
  // A refused claim leaves before the win is recorded, so a repeated report cannot record it twice
  // or cover a fail panel.
  if (!session::claimResult(result, session::LevelResult::Success)) return;
  Prefs& prefs = world().prefs();
  BestRun::recordWin(world(), kMode, -1, 0);  // the unlock and the level's best in one write
  CompletePannel->setActive(true);
  TimeControllerBike::isGameOver = true;
  coins_.showResult(prefs, wincoinstxt.get(), winEarnedText.get());
  // The level to hide is the spawner's CurrentLevel, not one looked up by LevelIndexBike, so no
  // range check is needed; with no current level the step is skipped.
  if (GameObject* level = GameControllerBike::instance->CurrentLevel.get()) level->setActive(false);
}

void UiManagerBike::OnFail() { fail(session::LevelResult::Fail); }
void UiManagerBike::OnTimesUp() { fail(session::LevelResult::TimeUp); }

// Both losing results end here and differ only in the value stored in result. The flag and the
// panel come first, then the car controls and the level are switched off. The time scale is left
// alone, so game time goes on behind the fail panel.
void UiManagerBike::fail(session::LevelResult why) {
  if (!session::claimResult(result, why)) return;
  TimeControllerBike::isGameOver = true;
  FailPannel->setActive(true);
  GameControllerBike& spawner = *GameControllerBike::instance;
  spawner.CarController->setActive(false);
  if (GameObject* level = spawner.CurrentLevel.get()) level->setActive(false);
}

}  // namespace rh

using rh::UiManagerBike;
// Ties the public members to their string names. paused_ and coins_ are private working state and
// stay out.
RH_COMPONENT(UiManagerBike) {
  t.field("LevelIndexBike", &UiManagerBike::LevelIndexBike);
  t.field("Pause", &UiManagerBike::Pause);
  t.field("PausePannel", &UiManagerBike::PausePannel);
  t.field("CompletePannel", &UiManagerBike::CompletePannel);
  t.field("FailPannel", &UiManagerBike::FailPannel);
  t.field("Timer", &UiManagerBike::Timer);
  t.field("ParkingImage", &UiManagerBike::ParkingImage);
  t.field("SoundFx", &UiManagerBike::SoundFx);
  t.field("wincoinstxt", &UiManagerBike::wincoinstxt);
  t.field("coinstxt", &UiManagerBike::coinstxt);
  t.field("winEarnedText", &UiManagerBike::winEarnedText);
  t.field("policesiren", &UiManagerBike::policesiren);
  t.field("cam", &UiManagerBike::cam);
  t.field("followcam", &UiManagerBike::followcam);
  t.field("confettiFx", &UiManagerBike::confettiFx);
  t.field("power_particles", &UiManagerBike::power_particles);
  // The result is registered with the names of its values as well as its own.
  t.field("result", &UiManagerBike::result, rh::session::levelResultNames());
  t.method("PauseButton", &UiManagerBike::PauseButton);
  t.method("ResumeButton", &UiManagerBike::ResumeButton);
  t.method("RestartButton", &UiManagerBike::RestartButton);
  t.method("HomeButton", &UiManagerBike::HomeButton);
  t.method("NextLevelButton", &UiManagerBike::NextLevelButton);
  t.method("ResetPosition", &UiManagerBike::ResetPosition);
  t.method("SuccessPannel", &UiManagerBike::SuccessPannel);
  t.method("OnFail", &UiManagerBike::OnFail);
  t.method("OnTimesUp", &UiManagerBike::OnTimesUp);
  t.method("siren", &UiManagerBike::siren);
}
