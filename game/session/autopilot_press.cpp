// SPDX-License-Identifier: MIT
#include "game/session/autopilot_press.h"

#include "platform/world.h"

namespace rh {

// Adds each frame's game time to the count that due() compares with after.
void AutopilotPress::update() { shownFor_ += world().time().deltaTime(); }

}  // namespace rh

using rh::AutopilotPress;
RH_COMPONENT(AutopilotPress) { t.field("after", &AutopilotPress::after); }
