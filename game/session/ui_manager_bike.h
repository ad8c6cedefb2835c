// SPDX-License-Identifier: MIT
// The bike transport HUD: reads the level index when it wakes, shows the coin balance and, on the
// first levels, the police siren when it starts, owns pause, resume, restart, home, next and reset,
// and is where a bike transport level ends: success unlocks the next level and shows the complete
// panel (no coins, no event); time-up and failure show the fail panel, take the car controls and
// the level away. A level's first result is final: later result calls are ignored.
// Needs GameControllerBike::instance, TimeControllerBike and the vehicle package's cameras.
#pragma once

#include <vector>

#include "game/session/level_session.h"
#include "game/shell/progress_record.h"
#include "platform/component.h"
#include "platform/ui_text.h"

namespace rh {

class UiManagerBike : public Component {
 public:
  static Handle<UiManagerBike> instance;
  static constexpr progress::Mode kMode = progress::BikeTransport;
  static constexpr int kSirenLevels = 5;  // the police car follows on levels 0 .. 4

  int LevelIndexBike = 0;
  Handle<GameObject> Pause;
  Handle<GameObject> PausePannel;
  Handle<GameObject> CompletePannel;
  Handle<GameObject> FailPannel;
  Handle<GameObject> Timer;
  Handle<GameObject> ParkingImage;
  Handle<GameObject> SoundFx;
  Handle<Text> wincoinstxt;
  Handle<Text> coinstxt;
  Handle<Text> winEarnedText;  // what the level earned, beside the wallet on the complete panel
  Handle<GameObject> policesiren;
  Handle<GameObject> cam;        // the motorbike camera object
  Handle<GameObject> followcam;  // the vehicle follow camera object
  std::vector<Handle<GameObject>> confettiFx;
  std::vector<Handle<GameObject>> power_particles;

  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void HomeButton();
  void NextLevelButton();
  void ResetPosition();
  void SuccessPannel();
  void OnFail();
  void OnTimesUp();
  void siren();

  bool levelEnded() const { return result != session::LevelResult::Playing; }
  session::LevelResult result = session::LevelResult::Playing;  // the first result is final

 protected:
  void awake() override;
  void start() override;

 private:
  void fail(session::LevelResult why);
  std::vector<GameObject*> drivenSounds() const;
  session::PausedSounds paused_;
  session::LevelCoins coins_;
};

}  // namespace rh
