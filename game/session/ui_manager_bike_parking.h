// The bike parking HUD: like the truck parking one for the motorbike: pause silences the bike's
// "Sounds" group, failure takes the bike controls away. A level's first result is final.
// Needs GameControllerBikeParking::instance and TimeControllerBikeParking.
#pragma once

#include "game/session/level_session.h"
#include "platform/component.h"
#include "platform/ui_text.h"

namespace rh {

class UiManagerBikeParking : public Component {
 public:
  static Handle<UiManagerBikeParking> instance;

  int LevelIndexBikeParking = 0;
  Handle<GameObject> Pause;
  Handle<GameObject> PausePannel;
  Handle<GameObject> CompletePannel;
  Handle<GameObject> FailPannel;
  Handle<GameObject> Timer;
  Handle<GameObject> ParkingImage;
  Handle<GameObject> soundFx;
  Handle<Text> wincoinstxt;
  Handle<GameObject> start_effect;
  Handle<GameObject> allAudios;  // the bike's "Sounds" group, found when the HUD starts
  Handle<GameObject> winParticles;

  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void HomeButton();
  void NextLevelButton();
  void SuccessPannel();
  void OnFail();
  void OnTimesUp();
  void startfalse();

  bool levelEnded() const { return result != session::LevelResult::Playing; }
  session::LevelResult result = session::LevelResult::Playing;  // the first result is final

 protected:
  void awake() override;
  void start() override;

 private:
  void fail(session::LevelResult why);
  GameObject* findSounds() const;
  session::PausedSounds paused_;
};

}  // namespace rh
