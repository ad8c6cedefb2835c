// The mode panel's buttons: store the chosen mode number and highlight the mode the player should
// play next, following how far the truck transport, offroad, bike transport and truck parking
// counters have come. The highlight locks and unlocks nothing.
#pragma once

#include "platform/object.h"

namespace rh {

class modeselction : public Component {
 public:
  // Markers on the mode buttons; marker k sits on the button of mode k. The scene shows flare1.
  Handle<GameObject> flare1, falre2, flare3, flare4, flare5;

  // Stores `mode` (1 to 5) under "Mode_Select".
  void mode_select(int mode);

 protected:
  void onEnable() override { highlight(); }
  void start() override { highlight(); }

 private:
  void highlight();
};

}  // namespace rh
