// SPDX-License-Identifier: MIT
// The truck transport HUD: reads the level index and the coin balance when it wakes, owns pause,
// resume, restart, home, next and reset, and is where a truck transport level ends. Success sends
// the success event, unlocks the next level, switches the result canvas to its own camera, shows
// the complete panel (the next button 2 s later) and stops the weather; time-up and failure send
// the fail event, show the fail panel, take the controls away and stop the game's clock. A level's
// first result is final: later result calls are ignored.
// Needs GameController::instance, TimeController and the vehicle package's follow camera.
#pragma once

#include <string>

#include "game/session/level_session.h"
#include "game/shell/progress_record.h"
#include "platform/component.h"
#include "platform/ui_canvas.h"
#include "platform/ui_text.h"

namespace rh {

class UiManager : public Component {
 public:
  static Handle<UiManager> instance;
  static constexpr progress::Mode kMode = progress::TruckTransport;

  int LevelIndex = 0;
  Handle<GameObject> Pause;
  Handle<GameObject> PausePannel;
  Handle<GameObject> CompletePannel;
  Handle<GameObject> FailPannel;
  Handle<GameObject> Timer;
  Handle<GameObject> ParkingImage;
  Handle<GameObject> soundFx;
  Handle<Text> wincoinstxt;
  Handle<Text> coinstxt;
  Handle<Text> winEarnedText;  // what the level earned, beside the wallet on the complete panel
  Handle<GameObject> success;  // the panel behind the complete panel's continue button
  Handle<GameObject> nextBtn;
  Handle<Canvas> panels_Canvas;
  Handle<GameObject> canvas_camera;
  Handle<GameObject> victory_Effect;
  Handle<GameObject> Gold_Coins;
  Handle<GameObject> Power_Particles;
  std::string moreAppsUrl;  // the store page listing the maker's games

  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void HomeButton();
  void NextLevelButton();
  void ResetPosition();
  void SuccessPannel();
  void OnFail();
  void OnTimesUp();
  void EnableNext();
  void victory_continue();
  void moreapps();

  bool levelEnded() const { return result != session::LevelResult::Playing; }
  session::LevelResult result = session::LevelResult::Playing;  // the first result is final

 protected:
  void awake() override;
  void start() override;

 private:
  void fail(session::LevelResult why);
  std::string eventSuffix() const;
  session::PausedSounds paused_;
  session::LevelCoins coins_;
  bool controlsWereOn_ = false;
};

}  // namespace rh
