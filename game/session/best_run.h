// SPDX-License-Identifier: MIT
// The best runs of a level, as a player sees and chases them. One per level session, added by the
// mode's countdown when it starts; the countdown tells it the time left every frame.
//
// While the level is played it records the player vehicle's pose, kGhostRate times a second of game
// time. A win goes through recordWin: the unlock, the win's coins and the level's best stars, time
// and coins in one transaction of the store; the complete panel gets a line under its time, with
// "NEW BEST" and the previous best when this run beat it; a win faster than the best keeps the drive
// as the level's ghost in the data folder (written atomically).
//
// On the next attempt the ghost drives along: a translucent copy of the vehicle's look, without
// colliders or physics, at the recorded pose of the same moment, with the gap to it in seconds
// under the countdown. The settings switch ("GhostOff") hides it; `--ghost FILE` plays against the
// file given instead. A ghost file that is damaged, of another build or of another level is refused
// with a message, and the level plays without a ghost.
#pragma once

#include <string>
#include <vector>

#include "game/session/ghost.h"
#include "game/shell/progress_record.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_text.h"

namespace rh {

// A ghost file to race instead of a level's own.
struct GhostOverride {
  std::string file;
  int mode = 0, level = 0;
};

class BestRun : public Component {
 public:
  static inline Handle<BestRun> instance;
  // `--play M:L --ghost FILE`: level L of mode M is played against this file rather than its own
  // ghost (the levels after it, through the next button, race their own).
  static inline GhostOverride ghostOverride;

  // Stars of a route mode's win by the time left: 3 from the level's first threshold up, 2 from its
  // second, else 1. `starTimes` holds two thresholds (seconds left) per level index; a level
  // without them uses 40 % and 20 % of the time allowed.
  static int starsForTimeLeft(const std::vector<float>& starTimes, int level, float left, float allowed);
  // The one way a HUD records a win. `stars` < 0: by the time left (route modes). With no BestRun in
  // the scene, only the unlock rule and the credit.
  static progress::WinOutcome recordWin(World& world, progress::Mode mode, int stars, int coinCredit);

  // Set by the countdown when it starts.
  void begin(progress::Mode mode, int level, float allowedSeconds, std::vector<float> starTimes, Text* timerLabel,
             Text* winTimeLabel);
  // Every frame, by the countdown.
  void clock(float timeLeft, bool levelOver);

  // What scenarios and tools read.
  int mode = 0;
  int level = -1;
  float allowed = 0;
  float timeLeft = 0;
  bool ghostShown = false;   // a ghost drives along in this attempt
  float gap = 0;             // seconds behind the ghost (negative: ahead)
  std::string ghostMessage;  // why no ghost drives, when a file was refused
  Handle<GameObject> ghostObject;
  Handle<Text> gapText;
  Handle<Text> bestText;     // the complete panel's best line

  const ghost::Track& recorded() const { return recorded_; }
  // The ghost file of this level in the player's data folder (empty without one).
  std::string ghostFile() const;

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  progress::WinOutcome won(int stars, int coinCredit);
  void loadGhost();
  void buildGhost(GameObject& vehicle);
  void sample(GameObject* vehicle);
  void followGhost(GameObject* vehicle);
  Text* makeLabel(GameObject* under, const char* name, float width, float height, int size);
  Text* makeGapLabel();

  bool begun_ = false;
  bool over_ = false;
  double t_ = 0;  // game seconds since the level started
  std::vector<float> starTimes_;
  int coinsAtStart_ = 0;
  ghost::Track recorded_;
  bool havePrev_ = false;
  double prevT_ = 0;
  ghost::Pose prev_;
  ghost::Track ghost_;
  size_t match_ = 0;  // the ghost sample nearest the player last frame
  float messageSeconds_ = 0;
  Handle<GameObject> vehicle_;  // the player's vehicle last seen
  Handle<Text> timerLabel_;
  Handle<Text> winTimeLabel_;
};

}  // namespace rh
