// SPDX-License-Identifier: MIT
// Marks a button that the autopilot presses as a player would, `after` seconds of game time after
// the button shows (a cut-scene's fill button, a hand-over prompt). Without the autopilot it does
// nothing: the runner of --play and the level check look for these and tap them.
#pragma once

#include "platform/component.h"

namespace rh {

class AutopilotPress : public Component {
 public:
  float after = 1;  // seconds the button is on screen before the press

  // The button has been on screen long enough and has not been pressed since it showed.
  bool due() const { return !pressed_ && shownFor_ >= after; }
  void markPressed() { pressed_ = true; }

 protected:
  void onEnable() override {
    shownFor_ = 0;
    pressed_ = false;
  }
  void update() override;

 private:
  float shownFor_ = 0;
  bool pressed_ = false;
};

}  // namespace rh
