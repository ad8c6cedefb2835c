// SPDX-License-Identifier: MIT
// The mode panel's buttons: store the chosen mode number and highlight the mode the player should
// play next, following how far the truck transport, offroad, bike transport and truck parking
// counters have come. The highlight locks and unlocks nothing. Each card shows the stars won in its
// mode.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/ui_text.h"

namespace rh {

class modeselction : public Component {
 public:
  // Markers on the mode buttons; marker k sits on the button of mode k. The scene shows flare1.
  Handle<GameObject> flare1, falre2, flare3, flare4, flare5;
  // Element k - 1: the label of mode k's card with the stars won in it out of all there are.
  std::vector<Handle<Text>> starTotals;

  // Stores `mode` (1 to 5) under "Mode_Select".
  void mode_select(int mode);

 protected:
  void onEnable() override { highlight(); showStars(); }
  void start() override { highlight(); showStars(); }

 private:
  void highlight();
  void showStars();
};

}  // namespace rh
