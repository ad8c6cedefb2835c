// SPDX-License-Identifier: MIT
#include "game/truck_transport/star_fx_controller.h"

#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"

namespace rh {

// Reveals stars one at a time on a countdown. Reset() hides the first three and rearms the state;
// update() then subtracts frame time and, at each expiry, switches on the star at currentEa until
// ea have been counted and isEnd stops the countdown. start() performs the first reset, and the
// down arrow performs later ones.
Handle<starFxController> starFxController::myStarFxController;

void starFxController::awake() {
  myStarFxController = this;
  if (starFX.size() < 3 || ea > static_cast<int>(starFX.size()))
    log().warn("starFxController: " + std::to_string(starFX.size()) + " stars for ea " + std::to_string(ea) +
               ", on \"" + gameObject().path() + "\"; only the stars there are will show");
}

void starFxController::start() { Reset(); }

void starFxController::Reset() {
  // The three stars a level can earn; further entries are not the reset's.
  for (size_t i = 0; i < starFX.size() && i < 3; ++i)
    if (GameObject* s = starFX[i].get()) s->setActive(false);
  currentEa = 0;
  isEnd = false;
  currentDelay = delay;
}

void starFxController::update() {
  if (!isEnd) {
    currentDelay -= world().time().deltaTime();
    if (currentDelay <= 0) {
      // With ea 3 and delay 0.5, stars 0, 1 and 2 appear at about 0.5, 1 and 1.5 s, and the expiry
      // near 2 s lands here.
      if (currentEa >= ea) {
        isEnd = true;
        currentEa = 0;
        currentDelay = delay;
      } else {
        // Restarts from the full delay and drops any overshoot, so a long frame shows at most one
        // star.
        currentDelay = delay;
        if (currentEa < static_cast<int>(starFX.size()))
          if (GameObject* s = starFX[currentEa].get()) s->setActive(true);
        // Counts even when the list has no star at this index, so a short list still reaches the
        // end.
        ++currentEa;
      }
    }
  }
  if (world().input().keyDown(Key::Down)) Reset();
}

}  // namespace rh

using rh::starFxController;
RH_COMPONENT(starFxController) {
  t.field("starFX", &starFxController::starFX);
  t.field("ea", &starFxController::ea);
  t.field("currentEa", &starFxController::currentEa);
  t.field("delay", &starFxController::delay);
  t.field("currentDelay", &starFxController::currentDelay);
  t.field("isEnd", &starFxController::isEnd);
  t.method("Reset", &starFxController::Reset);
}
