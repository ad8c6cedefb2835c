// The truck parking countdown: the time of the level's slot counted down every frame on the HUD,
// and the time-up reported to the truck parking HUD once. Needs UiManagerParking::instance.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui_text.h"

namespace rh {

class TimeControllerParking : public Component {
 public:
  Handle<Text> timecounterText;
  Handle<Text> TimeUptext;  // its parent is the time-up banner
  Handle<Text> WintimeText;
  std::vector<int> timeToCompleteLevels;  // seconds per slot, slot = level index % 10

  static bool isGameOver;
  static bool isTimeOver;
  static bool isGamePaused;

  // Waits t seconds of game time, then reports a failure to the HUD.
  Routine Delay(float t);
  float remaining() const { return timeToCompleteLevel; }

  float timeToCompleteLevel = 0;

 protected:
  void start() override;
  void update() override;
};

}  // namespace rh
