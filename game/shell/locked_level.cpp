// SPDX-License-Identifier: MIT
#include "game/shell/locked_level.h"

#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

// Hides the object at start when the preference stored under its own name is 1, so renaming the
// object loses its unlock.
void LockedLevel::start() {
  if (world().prefs().getInt(gameObject().name()) == 1) gameObject().setActive(false);
}

}  // namespace rh

using rh::LockedLevel;
RH_COMPONENT(LockedLevel) {}
