// SPDX-License-Identifier: MIT
// The level countdown component of every mode, one class per mode over this one implementation:
// the time of the level's slot, taken when the component starts from the level index the mode's
// HUD read when it woke; counted down every frame on the HUD's labels; the time-up reported once
// to the HUD; and `Delay`, a failure after a wait in game time. Each mode's class has its own
// three flags (static, kept across scene loads) and never touches another mode's.
//
//   class TimeControllerParking : public CountdownTimer<UiManagerParking, &UiManagerParking::LevelIndexParking> {};
//   RH_COMPONENT(TimeControllerParking) { countdownFields(t); }
//
// Hud: a component with a static Handle<Hud> `instance`, its mode `kMode`, and `OnTimesUp()` and
// `OnFail()`. The countdown also starts the level's BestRun and tells it the time left.
#pragma once

#include <vector>

#include "game/session/best_run.h"
#include "game/session/countdown.h"
#include "platform/component.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace rh {

template <class Hud, int Hud::*LevelIndex>
class CountdownTimer : public Component {
 public:
  Handle<Text> timecounterText;
  Handle<Text> TimeUptext;  // its parent is the time-up banner
  Handle<Text> WintimeText;
  std::vector<int> timeToCompleteLevels;  // seconds per slot, slot = level index % 10
  // Route modes: seconds left for 3 and for 2 stars, two per level index (see BestRun).
  std::vector<float> starTimes;
  float timeToCompleteLevel = 0;          // remaining, seconds

  static inline bool isGameOver = false;
  static inline bool isTimeOver = false;
  static inline bool isGamePaused = false;

  // Waits t seconds of game time, then reports a failure to the HUD.
  Routine Delay(float t) {
    co_await seconds(t);
    if (Hud* hud = Hud::instance.get()) hud->OnFail();
  }
  float remaining() const { return timeToCompleteLevel; }
  static countdown::Flags flags() { return {isGameOver, isTimeOver, isGamePaused}; }

 protected:
  void start() override {
    Hud* hud = Hud::instance.get();
    timeToCompleteLevel = countdown::levelTime(timeToCompleteLevels, hud ? hud->*LevelIndex : 0);
    flags().clear();
    // The level's best runs and its ghost follow this countdown.
    run_ = gameObject().template addComponent<BestRun>();
    run_->begin(Hud::kMode, hud ? hud->*LevelIndex : 0, timeToCompleteLevel, starTimes, timecounterText.get(),
                WintimeText.get());
  }
  void update() override {
    countdown::frame(timeToCompleteLevel, world().time().deltaTime(), flags(), timecounterText.get(),
                     TimeUptext.get(), WintimeText.get(), [] {
                       if (Hud* hud = Hud::instance.get()) hud->OnTimesUp();
                     });
    if (BestRun* run = run_.get()) run->clock(timeToCompleteLevel, isGameOver);
  }

 private:
  Handle<BestRun> run_;
};

// The fields and methods every countdown class registers under its own name.
template <class T>
void countdownFields(TypeBuilder<T>& t) {
  t.field("timecounterText", &T::timecounterText);
  t.field("TimeUptext", &T::TimeUptext);
  t.field("WintimeText", &T::WintimeText);
  t.field("timeToCompleteLevels", &T::timeToCompleteLevels);
  t.field("timeToCompleteLevel", &T::timeToCompleteLevel);
  t.field("starTimes", &T::starTimes);
  t.method("Delay", &T::Delay);
}

}  // namespace rh
