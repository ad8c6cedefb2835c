// SPDX-License-Identifier: MIT
// The session of the three route modes (truck transport, bike transport, offroad), one flow
// parameterised by the mode: reads the level index and shows the coin balance when it wakes, owns
// pause, resume, restart, home, next and reset, and is where a route level ends. A pause silences
// the driven vehicle and puts away the on-screen controls the player had, and resume gives back
// exactly those (a pause during an intro, a cut-scene or a parked stop hands nothing over early).
// Success unlocks the next level, keeps the level's best, shows the complete panel with the coins
// earned; time-up and failure show the fail panel and take the controls away. A level's first
// result is final: later result calls are ignored. The next level starts with the clock running.
//
// `Hud` is the mode's session class (CRTP), which says how its mode differs:
//   static constexpr progress::Mode kMode;       the mode
//   static constexpr session::RouteTraits kRoute;  whether it sends events, and its scenes' names
//   session::RouteParts parts();                its level index, countdown flag and controls
//   std::vector<GameObject*> vehicleSounds();   the sound groups a pause silences
//   void succeeded();                           what it shows of a win besides the complete panel
//   void failed();                              what it does on failure besides the fail panel
//   void resetVehicle();                        (optional) how reset sets its vehicle upright
#pragma once

#include <string>
#include <vector>

#include "game/session/best_run.h"
#include "game/session/level_session.h"
#include "game/shell/progress_record.h"
#include "platform/analytics.h"
#include "platform/component.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace rh {
namespace session {

// What a route mode says of itself: whether success and fail go to the analytics queue, and the
// field names its scenes give the session's panels and its click sound.
struct RouteTraits {
  bool sendsEvents;
  const char* pausePanel;
  const char* completePanel;
  const char* failPanel;
  const char* click;
};

// What the route session reaches through the mode's own fields and spawner.
struct RouteParts {
  int& levelIndex;
  bool& gameOver;                      // the mode's countdown's isGameOver flag
  GameObject* controls = nullptr;      // what a restart gives back and a failure takes away
  GameObject* moreControls = nullptr;  // other controls a pause puts away (the motorbike's)
};

inline void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace session

template <class Hud>
class RouteSession : public session::ModeSession {
 public:
  int playedLevel() override { return self().parts().levelIndex; }
  GameObject* clickSoundObject() override { return clickSound.get(); }
  void failLevel() override { OnFail(); }
  static inline Handle<Hud> instance;

  Handle<GameObject> Pause;
  Handle<GameObject> Timer;
  Handle<GameObject> ParkingImage;
  Handle<Text> coinstxt;
  Handle<Text> wincoinstxt;
  Handle<Text> winEarnedText;  // what the level earned, beside the wallet on the complete panel
  Handle<GameObject> pausePanel;
  Handle<GameObject> completePanel;
  Handle<GameObject> failPanel;
  Handle<GameObject> clickSound;  // its audio source is the HUD's click

  void PauseButton() {
    // Already paused (the keys card opened from the pause panel): sounds and controls stay as kept.
    if (pausePanel && pausePanel->activeSelf()) return;
    session::RouteParts p = self().parts();
    paused_.silence(self().vehicleSounds());
    session::playClick(clickSound.get());
    world().time().setTimeScale(0);
    session::show(pausePanel.get(), true);
    controlsHeld_.clear();
    for (GameObject* c : {p.controls, p.moreControls})
      if (c && c->activeSelf()) {
        controlsHeld_.emplace_back(c);
        c->setActive(false);
      }
  }
  void ResumeButton() {
    paused_.restore();
    session::playClick(clickSound.get());
    world().time().setTimeScale(1);
    session::show(pausePanel.get(), false);
    for (auto& c : controlsHeld_) session::show(c.get(), true);
    controlsHeld_.clear();
  }
  void RestartButton() {
    session::playClick(clickSound.get());
    world().scenes().loadAsync(world().scenes().activeIndex());
    session::show(self().parts().controls, true);
    world().time().setTimeScale(1);
  }
  void HomeButton() {
    session::playClick(clickSound.get());
    world().scenes().load(progress::kMenuScene);
  }
  void NextLevelButton() {
    session::playClick(clickSound.get());
    progress::nextLevel(world(), mode(), [](World& w) { w.time().setTimeScale(1); });
  }
  void ResetPosition() { self().resetVehicle(); }
  void SuccessPannel() {
    if (!session::claimResult(result, session::LevelResult::Success)) return;
    if (Hud::kRoute.sendsEvents) world().analytics().logEvent("Success_" + eventSuffix());
    session::RouteParts p = self().parts();
    BestRun::recordWin(world(), Hud::kMode, -1, 0);  // the unlock and the level's best in one write
    p.gameOver = true;
    coins_.showResult(world().prefs(), wincoinstxt.get(), winEarnedText.get());
    session::show(completePanel.get(), true);
    self().succeeded();
  }
  void OnFail() { fail(session::LevelResult::Fail); }
  void OnTimesUp() { fail(session::LevelResult::TimeUp); }

  // A result (success, failure or time-up) was reported for this level.
  bool levelEnded() const { return result != session::LevelResult::Playing; }
  session::LevelResult result = session::LevelResult::Playing;  // the first result is final

 protected:
  void awake() override {
    if (!instance) instance = &self();
    becomeCurrent();
    Prefs& prefs = world().prefs();
    self().parts().levelIndex = prefs.getInt(mode().selectedKey);
    coins_.begin(prefs);
    if (Text* coins = coinstxt.get()) coins->text = std::to_string(progress::coins(prefs));
  }
  // The default reset: the motorbike under control, else the car the follow camera looks at.
  void resetVehicle() { session::resetDrivenVehicle(); }

 private:
  Hud& self() { return static_cast<Hud&>(*this); }
  static const progress::ModeInfo& mode() { return *progress::modeInfo(Hud::kMode); }

  // "Mode_" + mode + "_Level_" + level, both as stored when the event is sent.
  std::string eventSuffix() {
    Prefs& prefs = world().prefs();
    return "Mode_" + std::to_string(prefs.getInt(progress::kModeSelect)) + "_Level_" +
           std::to_string(prefs.getInt(mode().selectedKey));
  }

  void fail(session::LevelResult why) {
    if (!session::claimResult(result, why)) return;
    if (Hud::kRoute.sendsEvents) world().analytics().logEvent("Fail_" + eventSuffix());
    session::RouteParts p = self().parts();
    p.gameOver = true;
    session::show(failPanel.get(), true);
    session::show(p.controls, false);
    self().failed();
  }

  session::PausedSounds paused_;
  session::LevelCoins coins_;
  std::vector<Handle<GameObject>> controlsHeld_;  // the controls a pause put away
};

// The fields and methods the three route modes register, the panels under each mode's names.
// A route mode registers with RH_ROUTE_SESSION(Type) { ... } in place of RH_COMPONENT: its own
// fields and methods come first, then these.
template <class T>
void routeSessionFields(TypeBuilder<T>& t) {
  t.field(T::kRoute.pausePanel, &T::pausePanel);
  t.field(T::kRoute.completePanel, &T::completePanel);
  t.field(T::kRoute.failPanel, &T::failPanel);
  t.field(T::kRoute.click, &T::clickSound);
  t.field("Pause", &T::Pause);
  t.field("Timer", &T::Timer);
  t.field("ParkingImage", &T::ParkingImage);
  t.field("coinstxt", &T::coinstxt);
  t.field("wincoinstxt", &T::wincoinstxt);
  t.field("winEarnedText", &T::winEarnedText);
  session::resultAndPanelButtons(t);
  t.method("ResetPosition", &T::ResetPosition);
  t.method("SuccessPannel", &T::SuccessPannel);
  t.method("OnFail", &T::OnFail);
  t.method("OnTimesUp", &T::OnTimesUp);
}

}  // namespace rh

#define RH_ROUTE_SESSION(Type)                                         \
  static void rhModeFields_##Type(::rh::TypeBuilder<Type>& t);         \
  RH_COMPONENT(Type) {                                                 \
    rhModeFields_##Type(t);                                            \
    ::rh::routeSessionFields(t);                                       \
  }                                                                    \
  static void rhModeFields_##Type([[maybe_unused]] ::rh::TypeBuilder<Type>& t)
