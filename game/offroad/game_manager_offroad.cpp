// SPDX-License-Identifier: MIT
#include "game/offroad/game_manager_offroad.h"
#include "game/shell/garage.h"

#include "game/session/best_run.h"
#include "game/offroad/level_manager.h"
#include "game/offroad/time_controller_offroad.h"
#include "game/session/typewriter.h"
#include "game/shell/progress_record.h"
#include "platform/analytics.h"
#include "platform/audio_source.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui_language.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {
// Passing true extends the search to inactive objects. This matters because GenerateLevels looks
// for the camera after hiding its rig.
FollowCamera* followCameraOf(GameObject* rig) { return rig ? rig->getComponentInChildren<FollowCamera>(true) : nullptr; }

void show(const Handle<GameObject>& o, bool on) { session::show(o.get(), on); }
}  // namespace

// Template numbers start at 1, so index 0 gives "OffroadLevels/Level1".
std::string GameManagerOffroad::levelTemplate(int index) { return "OffroadLevels/Level" + std::to_string(index + 1); }

// The level is built before the vehicles are dressed, so that those it brings are there to be
// found. The time scale is set to 1 before the first timed call is booked.
void GameManagerOffroad::start() {
  world().time().setTimeScale(1);
  world().device().setScreenNeverSleeps(true);
  world().vehicleSettings().handling = HandlingPreset::SemiArcade;
  GenerateLevels(LevelIndex);
  garage::dressPlayerVehicles(world());
  ResetOffset();
  // The arrow scroll starts after 0.1 s and then ticks every 0.01 s, the step that OffSetMove
  // multiplies by.
  invokeRepeating("OffSetMove", 0.1f, 0.01f);
}

// Builds the level, copies its fields into this manager and books the start of play. From there
// the path is StartPlay, OnPanelOn, StartConversation and the typing routine, until OffPanal gives
// the player the controls.
void GameManagerOffroad::GenerateLevels(int index) {
  GameObject* level = world().instantiateTemplate(levelTemplate(index));
  CurrentLevel = level;
  if (level) level->setParent(LevelParent.get(), true);
  if (GameObject* env = enviournment.get()) {
    // A copy is placed and activated, so the source object is left as it was and may itself be
    // inactive.
    GameObject* copy = world().instantiate(*env, transform().position(), Quat::identity());
    copy->setParent(LevelParent.get(), true);
    copy->setActive(true);
  }
  show(Timer, true);
  show(Pause, true);
  // Read only after the template is instantiated, because the descriptor is expected to come with
  // the level.
  LevelManager* descriptor = LevelManager::instance.get();
  // Without a descriptor nothing more is set up: StartPlay is not booked, so the intro does not
  // begin.
  if (!descriptor) {
    log().error("offroad: level " + std::to_string(index) + " has no LevelManager (template " + levelTemplate(index) + ")");
    return;
  }
  activecutScene = descriptor->activecutScene;
  statement = descriptor->levelStatement;
  confettiFx = descriptor->confettiFx;
  show(activecutScene, true);
  show(VehicleCamera, false);
  // The controls stay hidden through the cut-scene and the briefing, until OffPanal shows them.
  show(VehicleController, false);
  invoke("StartPlay", descriptor->startLevelTime);
  if (FollowCamera* cam = followCameraOf(VehicleCamera.get())) cam->setTarget(descriptor->activeVehicle.get());
}

// The fade covers the change from cut-scene to vehicle camera. It lasts 0.5 s here plus 1 s in
// OnPanelOn, so a startLevelTime of 4 brings the objective panel at 5.5 s.
void GameManagerOffroad::StartPlay() {
  show(FadePannel, true);
  show(activecutScene, false);
  show(VehicleCamera, true);
  invoke("OnPanelOn", 0.5f);
}

void GameManagerOffroad::OnPanelOn() { invoke("StartConversation", 1); }

void GameManagerOffroad::StartConversation() {
  show(FadePannel, false);
  show(ObjectivePanel, true);
  // The routine name must match the one OffPanal tests and stops, or a press could not cut the
  // typing short.
  startRoutine("Chating", Chating());
}

Routine GameManagerOffroad::Chating() {
  // Looked up on each use, since the panel may disappear while the routine is suspended between
  // characters.
  auto sound = [this]() -> AudioSource* {
    return ObjectivePanel ? ObjectivePanel->getComponent<AudioSource>() : nullptr;
  };
  if (AudioSource* s = sound()) s->Play();
  // Typed in the language shown: a half-typed sentence has no translation of its own.
  const std::string shown = ui::translate(world(), statement);
  // Split into characters by the typewriter helper rather than by byte, so that text outside ASCII
  // is not cut inside a character.
  const std::vector<std::string> chars = typewriter::characters(shown);
  // The expected end result is stored before typing begins. It includes text already in the label,
  // because the characters are appended to that.
  if (Text* t = ObjectiveTxt.get()) typedText_ = t->text + shown;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (Text* t = ObjectiveTxt.get()) t->text += chars[i];
    // The wait also follows the last character, so the routine is still running for a moment after
    // the text is complete.
    co_await seconds(TypingSpeed);
  }
  if (AudioSource* s = sound()) s->Stop();
}

// A press while the statement types shows all of it; the next press starts the drive.
void GameManagerOffroad::OffPanal() {
  session::playClick(clickSound.get());
  if (isRoutineRunning("Chating")) {
    stopRoutine("Chating");
    // Stopping the routine skips its own last line, so the sound has to be stopped here.
    if (AudioSource* s = ObjectivePanel ? ObjectivePanel->getComponent<AudioSource>() : nullptr) s->Stop();
    Text* t = ObjectiveTxt.get();
    // In typing's last wait after the last character the statement is all there: the press drives.
    const bool shownAlready = !t || t->text == typedText_;
    if (t) t->text = typedText_;
    if (!shownAlready) return;
  }
  show(ObjectivePanel, false);
  show(VehicleController, true);
}

void GameManagerOffroad::ResetOffset() {
  // Scrolling starts from a known offset; without a material both offset methods do nothing.
  if (animateArrowMat) animateArrowMat->textureOffset = {0, 0};
}

void GameManagerOffroad::OffSetMove() {
  // One tick adds a hundredth of animateSpeed, which makes it the offset per second: a speed of 2
  // adds 0.02 per tick, or about 2 each second.
  if (animateArrowMat) animateArrowMat->textureOffset.x += animateSpeed * 0.01f;
}

// Gives the shared session code this mode's level index, game-over flag and controls, so that it
// need not know this class.
session::RouteParts GameManagerOffroad::parts() {
  return {LevelIndex, TimeControllerOffroad::isGameOver, VehicleController.get()};
}

std::vector<GameObject*> GameManagerOffroad::vehicleSounds() {
  // The vehicle is found through the camera's current target, so a change of target also changes
  // whose sounds are returned. With no camera the lookup is given null.
  FollowCamera* cam = followCameraOf(VehicleCamera.get());
  return session::childrenNamed(cam ? cam->currentTarget() : nullptr, "All Audio Sources");
}

void GameManagerOffroad::resetVehicle() {
  // Uses the same route to the vehicle as vehicleSounds, and does nothing if the camera, target or
  // car controller is missing.
  FollowCamera* cam = followCameraOf(VehicleCamera.get());
  if (GameObject* target = cam ? cam->currentTarget() : nullptr)
    if (auto* car = target->getComponent<CarController>()) car->resetPosition();
}

void GameManagerOffroad::UIPressedEffect(GameObject* ob) { session::pressedEffect(ob); }
void GameManagerOffroad::UIReleaseEffect(GameObject* ob) { session::releaseEffect(ob); }

}  // namespace rh

using rh::GameManagerOffroad;
// The names given to invoke and invokeRepeating above appear here as strings, so renaming a method
// means changing both places.
RH_ROUTE_SESSION(GameManagerOffroad) {
  t.field("LevelIndex", &GameManagerOffroad::LevelIndex);
  t.field("CurrentLevel", &GameManagerOffroad::CurrentLevel);
  t.field("LevelParent", &GameManagerOffroad::LevelParent);
  t.field("enviournment", &GameManagerOffroad::enviournment);
  t.field("activecutScene", &GameManagerOffroad::activecutScene);
  t.field("statement", &GameManagerOffroad::statement);
  t.field("confettiFx", &GameManagerOffroad::confettiFx);
  t.field("VehicleController", &GameManagerOffroad::VehicleController);
  t.field("VehicleCamera", &GameManagerOffroad::VehicleCamera);
  t.field("followCam", &GameManagerOffroad::followCam);
  t.field("FadePannel", &GameManagerOffroad::FadePannel);
  t.field("coinsParticles", &GameManagerOffroad::coinsParticles);
  t.field("animateArrowMat", &GameManagerOffroad::animateArrowMat);
  t.field("animateSpeed", &GameManagerOffroad::animateSpeed);
  t.field("fuelSlider", &GameManagerOffroad::fuelSlider);
  t.field("ObjectivePanel", &GameManagerOffroad::ObjectivePanel);
  t.field("ObjectiveTxt", &GameManagerOffroad::ObjectiveTxt);
  t.field("TypingSpeed", &GameManagerOffroad::TypingSpeed);
  t.method("GenerateLevels", &GameManagerOffroad::GenerateLevels);
  t.method("StartPlay", &GameManagerOffroad::StartPlay);
  t.method("OnPanelOn", &GameManagerOffroad::OnPanelOn);
  t.method("StartConversation", &GameManagerOffroad::StartConversation);
  t.method("Chating", &GameManagerOffroad::Chating);
  t.method("OffPanal", &GameManagerOffroad::OffPanal);
  t.method("ResetOffset", &GameManagerOffroad::ResetOffset);
  t.method("OffSetMove", &GameManagerOffroad::OffSetMove);
  t.method("UIPressedEffect", &GameManagerOffroad::UIPressedEffect);
  t.method("UIReleaseEffect", &GameManagerOffroad::UIReleaseEffect);
}
