// SPDX-License-Identifier: MIT
// What the level sessions of every mode share: the press and release look of HUD buttons, the HUD
// click, switching a vehicle's sound groups off for a pause and on again, and loading a parking
// template with its spawn point. Needs the world's scenes, assets and the interface components.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace rh {

class AudioSource;
class Prefs;
class Text;
class World;

namespace session {

// The session of the level being played, whichever mode's, as the components that several modes
// share see it (the objective panel, the motorbike's fall). Each mode's session class is one; the
// first to wake in a scene is the current one.
class ModeSession : public Component {
 public:
  static ModeSession* current() { return current_.get(); }
  virtual int playedLevel() = 0;
  virtual GameObject* clickSoundObject() = 0;
  virtual void failLevel() = 0;

 protected:
  void becomeCurrent() {
    if (!current_) current_ = this;
  }

 private:
  static inline Handle<ModeSession> current_;
};

// Buttons look pressed: the element shrinks by 1.1 on every axis and its drop shadow shows.
void pressedEffect(GameObject* element);
// And released: scale 1 and no drop shadow.
void releaseEffect(GameObject* element);

// Plays the audio source of the HUD's click object.
void playClick(GameObject* soundObject);

// The last direct child of `parent` named `name`, or nullptr.
GameObject* lastChildNamed(GameObject* parent, std::string_view name);
// Every direct child of `parent` named `name`.
std::vector<GameObject*> childrenNamed(GameObject* parent, std::string_view name);

// How a level ended, as every mode's HUD records it. The first result of a level is final: a
// time-up after a win, or a win after a failure, is ignored, so the player never sees two results.
enum class LevelResult { Playing, Success, Fail, TimeUp };
inline const std::vector<std::string>& levelResultNames() {
  static const std::vector<std::string> names{"Playing", "Success", "Fail", "TimeUp"};
  return names;
}

// What every level HUD registers the same way, parking and route modes alike: its result and the
// buttons of its pause and result panels.
template <class T>
void resultAndPanelButtons(TypeBuilder<T>& t) {
  t.field("result", static_cast<LevelResult T::*>(&T::result), levelResultNames());
  t.method("PauseButton", &T::PauseButton);
  t.method("ResumeButton", &T::ResumeButton);
  t.method("RestartButton", &T::RestartButton);
  t.method("HomeButton", &T::HomeButton);
  t.method("NextLevelButton", &T::NextLevelButton);
}

// A HUD's result field takes the first result reported: true when `why` became the result.
inline bool claimResult(LevelResult& result, LevelResult why) {
  if (result != LevelResult::Playing) return false;
  result = why;
  return true;
}

// A vehicle's sound groups switched off for a pause and back on at resume. Switching a group off
// stops its sources, and switching it on again does not start them by itself, so the sources that
// were sounding are started again; a group that was already off (a parked vehicle) stays off.
class PausedSounds {
 public:
  void silence(const std::vector<GameObject*>& groups);
  void restore();
  bool holding() const { return !groups_.empty(); }

 private:
  std::vector<Handle<GameObject>> groups_;
  std::vector<Handle<AudioSource>> sounding_;
};

// The coins a level earned, for its complete panel: the wallet when the level began, and at the
// end the wallet and what it gained ("+100") beside it.
class LevelCoins {
 public:
  void begin(const Prefs& prefs);
  int earned(const Prefs& prefs) const;
  // The wallet into `wallet`, "+N" into `earnedLabel` (either may be missing).
  void showResult(const Prefs& prefs, Text* wallet, Text* earnedLabel) const;
  static std::string earnedText(int coins) { return (coins < 0 ? "" : "+") + std::to_string(coins); }

 private:
  int atStart_ = 0;
};

// Sets the vehicle the player drives upright (the reset button): the motorbike under control, else
// the car the follow camera looks at.
void resetDrivenVehicle();

// The template of a parking level: "ParkingLevels/Level" + (index + 1).
std::string parkingTemplate(int index);
// Instantiates the parking template of level `index` under `parent` and stores the last direct
// child named "Spawn_Point" in `startPos` (left as it is when there is none). nullptr (logged)
// when the template cannot be made.
GameObject* instantiateParkingLevel(World& world, int index, GameObject* parent,
                                    Handle<GameObject>& startPos);
// The vehicle the player drives now, along a chain of vehicles the one handed over to last: the
// active player car or motorbike, the motorbike first when `bikeMode` (the mode's own vehicle is a
// motorbike) and both are on. nullptr when neither is.
GameObject* playerVehicle(bool bikeMode);

// Puts an inactive vehicle at the spawn point's position and rotation.
void placeAt(GameObject* vehicle, GameObject* spawn);

}  // namespace session
}  // namespace rh
