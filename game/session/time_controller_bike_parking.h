// The bike parking countdown: like the truck parking one, reporting to the bike parking HUD.
// Needs UiManagerBikeParking::instance.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui_text.h"

namespace rh {

class TimeControllerBikeParking : public Component {
 public:
  Handle<Text> timecounterText;
  Handle<Text> TimeUptext;
  Handle<Text> WintimeText;
  std::vector<int> timeToCompleteLevels;

  static bool isGameOver;
  static bool isTimeOver;
  static bool isGamePaused;

  Routine Delay(float t);
  float remaining() const { return timeToCompleteLevel; }

  float timeToCompleteLevel = 0;

 protected:
  void start() override;
  void update() override;
};

}  // namespace rh
