/*
 * Runs a motorbike parking level's HUD from waking to its one result. awake reads the selected
 * level, start shows an opening effect and looks up the bike's sound group, and the buttons then
 * pause, resume, reload or leave the scene. PauseButton and ResumeButton work as a pair through
 * paused_, which holds what was silenced. Wins and losses both pass claimResult first, so
 * whichever is reported first decides the level. The spawner's instance must be set before a
 * restart or a result, since those use it unchecked.
 */
#include "game/session/ui_manager_bike_parking.h"

#include "game/session/game_controller_bike_parking.h"
#include "game/session/time_controller_bike_parking.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

Handle<UiManagerBikeParking> UiManagerBikeParking::instance;

namespace {
const progress::ModeInfo& mode() { return *progress::modeInfo(progress::BikeParking); }
}  // namespace

// Only the level index is needed this early; the sound group waits for start, when the spawner may
// already hold its vehicle.
void UiManagerBikeParking::awake() {
  if (!instance) instance = this;
  LevelIndexBikeParking = progress::selectedLevel(world().prefs(), mode());
}

void UiManagerBikeParking::start() {
  start_effect->setActive(true);
  // Hides the opening effect 2 s later. The string must match the name startfalse is registered
  // under below.
  invoke("startfalse", 2);
  // May come out null if the spawner has no bike yet or the bike has no group; PauseButton then
  // looks again.
  allAudios = findSounds();
}

void UiManagerBikeParking::startfalse() { start_effect->setActive(false); }

// Among the children of the bike's first child, the last one named "Sounds". The motorbike package
// keeps its sound group directly on the bike, so that one is taken when the first child has none.
GameObject* UiManagerBikeParking::findSounds() const {
  // Without a spawner or a vehicle the answer is null, which callers take as not found yet.
  GameControllerBikeParking* spawner = GameControllerBikeParking::instance.get();
  GameObject* bike = spawner ? spawner->vehicle.get() : nullptr;
  if (!bike) return nullptr;
  // The nested group wins when both places have one; the group on the bike itself is only a
  // fallback.
  if (GameObject* s = session::lastChildNamed(bike->child(0), "Sounds")) return s;
  return session::lastChildNamed(bike, "Sounds");
}

void UiManagerBikeParking::PauseButton() {
  if (!allAudios) allAudios = findSounds();  // the bike made its sound group after the HUD started
  session::playClick(soundFx.get());
  world().time().setTimeScale(0);
  PausePannel->setActive(true);
  // The list has a single entry, and it is null when no group was found, so silence has to accept
  // a null entry.
  paused_.silence({allAudios.get()});
}

// Gives back the sounds paused_ kept, and only then plays the click and lets the clock run.
void UiManagerBikeParking::ResumeButton() {
  paused_.restore();
  session::playClick(soundFx.get());
  world().time().setTimeScale(1);
  PausePannel->setActive(false);
}

void UiManagerBikeParking::RestartButton() {
  session::playClick(soundFx.get());
  world().scenes().loadAsync(world().scenes().activeIndex());
  // Turns the bike controls back on after a failure, which had switched them off.
  GameControllerBikeParking::instance->bikeController->setActive(true);
  // The pause panel leaves the time scale at 0, so a restart from there has to set it to 1.
  world().time().setTimeScale(1);
}

void UiManagerBikeParking::HomeButton() {
  session::playClick(soundFx.get());
  world().scenes().load(progress::kMenuScene);
}

void UiManagerBikeParking::NextLevelButton() {
  session::playClick(soundFx.get());
  progress::nextLevel(world(), mode());
}

// Once the claim succeeds, the unlock and the coins are written before the panel appears. The
// claim also keeps a repeated report from paying twice.
void UiManagerBikeParking::SuccessPannel() {
  if (!session::claimResult(result, session::LevelResult::Success)) return;
  Prefs& prefs = world().prefs();
  progress::unlockAfterWin(prefs, mode());
  int coins = progress::creditCoins(prefs, progress::kCoinsParkingWin);
  // The label shows the value creditCoins returns, not the constant passed to it.
  wincoinstxt->text = std::to_string(coins);
  CompletePannel->setActive(true);
  TimeControllerBikeParking::isGameOver = true;
  if (GameObject* level = GameControllerBikeParking::instance->CurrentLevel.get()) level->setActive(false);
}

void UiManagerBikeParking::OnFail() { fail(session::LevelResult::Fail); }
void UiManagerBikeParking::OnTimesUp() { fail(session::LevelResult::TimeUp); }

// Takes only the bike controls away: the level stays visible behind the panel, while a win hides
// it. The clock keeps its scale in both cases.
void UiManagerBikeParking::fail(session::LevelResult why) {
  if (!session::claimResult(result, why)) return;
  TimeControllerBikeParking::isGameOver = true;
  FailPannel->setActive(true);
  GameControllerBikeParking::instance->bikeController->setActive(false);
}

}  // namespace rh

using rh::UiManagerBikeParking;
// Ties the public members to string names; "startfalse" is also the text given to invoke in start.
// paused_ and the helpers fail and findSounds stay private and are not listed.
RH_COMPONENT(UiManagerBikeParking) {
  t.field("LevelIndexBikeParking", &UiManagerBikeParking::LevelIndexBikeParking);
  t.field("Pause", &UiManagerBikeParking::Pause);
  t.field("PausePannel", &UiManagerBikeParking::PausePannel);
  t.field("CompletePannel", &UiManagerBikeParking::CompletePannel);
  t.field("FailPannel", &UiManagerBikeParking::FailPannel);
  t.field("Timer", &UiManagerBikeParking::Timer);
  t.field("ParkingImage", &UiManagerBikeParking::ParkingImage);
  t.field("soundFx", &UiManagerBikeParking::soundFx);
  t.field("wincoinstxt", &UiManagerBikeParking::wincoinstxt);
  t.field("start_effect", &UiManagerBikeParking::start_effect);
  // A value set through this field does not last, because start overwrites it with what findSounds
  // returns.
  t.field("allAudios", &UiManagerBikeParking::allAudios);
  t.field("winParticles", &UiManagerBikeParking::winParticles);
  t.field("result", &UiManagerBikeParking::result, rh::session::levelResultNames());
  t.method("PauseButton", &UiManagerBikeParking::PauseButton);
  t.method("ResumeButton", &UiManagerBikeParking::ResumeButton);
  t.method("RestartButton", &UiManagerBikeParking::RestartButton);
  t.method("HomeButton", &UiManagerBikeParking::HomeButton);
  t.method("NextLevelButton", &UiManagerBikeParking::NextLevelButton);
  t.method("SuccessPannel", &UiManagerBikeParking::SuccessPannel);
  t.method("OnFail", &UiManagerBikeParking::OnFail);
  t.method("OnTimesUp", &UiManagerBikeParking::OnTimesUp);
  t.method("startfalse", &UiManagerBikeParking::startfalse);
}
