// The truck parking HUD: reads the level index when it wakes, owns pause, resume, restart, home,
// next and reset, and is where a truck parking level ends: success unlocks the next level, pays
// 100 coins and shows the complete panel; time-up and failure show the fail panel and take the
// controls away. A level's first result is final: later result calls are ignored.
// Needs GameControllerParking::instance, TimeControllerParking and the vehicle package's follow camera.
#pragma once

#include "game/session/level_session.h"
#include "platform/component.h"
#include "platform/ui_text.h"

namespace rh {

class UiManagerParking : public Component {
 public:
  static Handle<UiManagerParking> instance;

  int LevelIndexParking = 0;
  Handle<GameObject> Pause;
  Handle<GameObject> PausePannel;
  Handle<GameObject> CompletePannel;
  Handle<GameObject> FailPannel;
  Handle<GameObject> Timer;
  Handle<GameObject> ParkingImage;
  Handle<GameObject> soundFx;
  Handle<Text> wincoinstxt;
  Handle<GameObject> starteffect;

  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void HomeButton();
  void NextLevelButton();
  void ResetPosition();
  void SuccessPannel();
  void OnFail();
  void OnTimesUp();
  void effectfalse();

  // A result (success, failure or time-up) was reported for this level.
  bool levelEnded() const { return result != session::LevelResult::Playing; }
  session::LevelResult result = session::LevelResult::Playing;  // the first result is final

 protected:
  void awake() override;
  void start() override;

 private:
  void fail(session::LevelResult why);
  session::PausedSounds paused_;
};

}  // namespace rh
