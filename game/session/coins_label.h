// SPDX-License-Identifier: MIT
// A HUD's coin label that shows the wallet as it changes: pickups, rewards and wins credit the
// progress store, and the label follows it whatever credited it.
// Needs a Text on the same object and the prefs.
#pragma once

#include <climits>

#include "platform/component.h"

namespace rh {

class CoinsLabel : public Component {
 protected:
  void start() override;
  void update() override;

 private:
  int shown_ = INT_MIN;
};

}  // namespace rh
