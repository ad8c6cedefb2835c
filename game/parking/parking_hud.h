// SPDX-License-Identifier: MIT
// The HUD of both parking modes, one implementation parameterised by the mode's vehicle: reads the
// level index when it wakes, owns pause, resume, restart, home and next, and is where a parking
// level ends (reset sets the vehicle upright): success unlocks the next level, pays the parking coins,
// keeps the level's best and shows the complete panel with the coins earned and the stars kept;
// time-up and failure show the fail panel with a message that fits the cause
// and take the controls away. A level's first result is final: later result calls are ignored.
//
// `Hud` is the mode's HUD class (CRTP), which holds what carries the mode's own names and says how
// its vehicle differs:
//   static constexpr progress::Mode kMode;      the mode
//   static bool& gameOver();                    its countdown's isGameOver flag
//   static bool& countdownHeld();               its countdown's isGamePaused flag
//   int& levelIndex();                          its level index field
//   void startEffects();                        what it shows when the level starts
//   std::vector<GameObject*> vehicleSounds();   the sound groups a pause silences
//   GameObject* spawnerControls();              the spawner's on-screen controls object
//   GameObject* spawnerLevel();                 the spawner's instantiated level
//   void takeVehicleAway();                     what failure switches off besides the controls
//   int hitsCounted();                          obstacle hits its crash rule counted so far
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/session/best_run.h"
#include "game/controls/steering_choice.h"
#include "game/session/level_session.h"
#include "game/shell/progress_record.h"
#include "platform/component.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace rh {

template <class Hud>
class ParkingHud : public session::ModeSession {
 public:
  int playedLevel() override { return self().levelIndex(); }
  GameObject* clickSoundObject() override { return soundFx.get(); }
  void failLevel() override { OnFail(); }
  static inline Handle<Hud> instance;

  Handle<GameObject> Pause;
  Handle<GameObject> PausePannel;
  Handle<GameObject> CompletePannel;
  Handle<GameObject> FailPannel;
  Handle<GameObject> Timer;
  Handle<GameObject> ParkingImage;
  Handle<GameObject> soundFx;
  Handle<Text> wincoinstxt;
  Handle<Text> winEarnedText;    // what the level earned, beside the wallet
  Handle<Text> failReasonText;   // the fail panel's message, set to fit the cause
  Handle<Text> winStarsText;     // the complete panel's stars
  Handle<Text> levelNumberText;  // "LEVEL n" on the driving HUD

  // Messages of the fail panel, by cause.
  static constexpr const char* kTimeUpMessage = "Out of time! Drive a little faster.";
  static constexpr const char* kCrashMessage = "Mind the cones and barriers!";

  void PauseButton() {
    // Already paused (the keys card opened from the pause panel): the sounds stay as they were kept.
    if (PausePannel && PausePannel->activeSelf()) return;
    paused_.silence(self().vehicleSounds());
    session::playClick(soundFx.get());
    PausePannel->setActive(true);
    world().time().setTimeScale(0);
  }
  void ResumeButton() {
    paused_.restore();
    session::playClick(soundFx.get());
    world().time().setTimeScale(1);
    PausePannel->setActive(false);
  }
  void RestartButton() {
    session::playClick(soundFx.get());
    world().scenes().loadAsync(world().scenes().activeIndex());
    if (GameObject* controls = self().spawnerControls()) controls->setActive(true);
    world().time().setTimeScale(1);
  }
  void HomeButton() {
    session::playClick(soundFx.get());
    world().scenes().load(progress::kMenuScene);
  }
  void NextLevelButton() {
    session::playClick(soundFx.get());
    progress::nextLevel(world(), mode());
  }
  void SuccessPannel() {
    if (!session::claimResult(result, session::LevelResult::Success)) return;
    // The unlock, the coins and the level's best in one write.
    BestRun::recordWin(world(), Hud::kMode, starsKept(), progress::kCoinsParkingWin);
    coins_.showResult(world().prefs(), wincoinstxt.get(), winEarnedText.get());
    if (Text* stars = winStarsText.get()) stars->text = progress::starsLine(starsKept());
    CompletePannel->setActive(true);
    Hud::gameOver() = true;
    if (GameObject* level = self().spawnerLevel()) level->setActive(false);
  }
  void OnFail() { fail(session::LevelResult::Fail); }
  void ResetPosition() { session::resetDrivenVehicle(); }
  // Parked: the countdown stops, so the wait before the win cannot end in a time-up.
  void holdCountdown() { Hud::countdownHeld() = true; }
  void OnTimesUp() { fail(session::LevelResult::TimeUp); }

  // A result (success, failure or time-up) was reported for this level.
  bool levelEnded() const { return result != session::LevelResult::Playing; }
  session::LevelResult result = session::LevelResult::Playing;  // the first result is final

  // Stars the vehicle still has: 3 less one per counted hit, at least 0.
  int starsKept() { return std::max(0, 3 - self().hitsCounted()); }

 protected:
  void awake() override {
    if (!instance) instance = &self();
    becomeCurrent();
    self().levelIndex() = progress::selectedLevel(world().prefs(), mode());  // read into the mode's range
    coins_.begin(world().prefs());
    steering::applySaved(world());  // the motorbike's HUD has no cab panel to do it
  }
  void start() override {
    if (Text* number = levelNumberText.get()) number->text = "LEVEL " + std::to_string(self().levelIndex() + 1);
    self().startEffects();
  }

 private:
  Hud& self() { return static_cast<Hud&>(*this); }
  static const progress::ModeInfo& mode() { return *progress::modeInfo(Hud::kMode); }

  void fail(session::LevelResult why) {
    if (!session::claimResult(result, why)) return;
    Hud::gameOver() = true;
    if (Text* reason = failReasonText.get())
      reason->text = why == session::LevelResult::TimeUp ? kTimeUpMessage : kCrashMessage;
    FailPannel->setActive(true);
    if (GameObject* controls = self().spawnerControls()) controls->setActive(false);
    self().takeVehicleAway();
  }

  session::PausedSounds paused_;
  session::LevelCoins coins_;
};

// The fields and methods both parking HUDs register under their own names.
template <class T>
void parkingHudFields(TypeBuilder<T>& t) {
  t.field("Pause", &T::Pause);
  t.field("PausePannel", &T::PausePannel);
  t.field("CompletePannel", &T::CompletePannel);
  t.field("FailPannel", &T::FailPannel);
  t.field("Timer", &T::Timer);
  t.field("ParkingImage", &T::ParkingImage);
  t.field("soundFx", &T::soundFx);
  t.field("wincoinstxt", &T::wincoinstxt);
  t.field("winEarnedText", &T::winEarnedText);
  t.field("failReasonText", &T::failReasonText);
  t.field("winStarsText", &T::winStarsText);
  t.field("levelNumberText", &T::levelNumberText);
  session::resultAndPanelButtons(t);
  t.method("SuccessPannel", &T::SuccessPannel);
  t.method("OnFail", &T::OnFail);
  t.method("ResetPosition", &T::ResetPosition);
  t.method("OnTimesUp", &T::OnTimesUp);
}

}  // namespace rh
