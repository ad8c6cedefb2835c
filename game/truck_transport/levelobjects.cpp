// SPDX-License-Identifier: MIT
#include "game/truck_transport/levelobjects.h"

using rh::levelobjects;
// Registers both plank handles by name, with no behaviour added.
RH_COMPONENT(levelobjects) {
  t.field("plank1", &levelobjects::plank1);
  t.field("plank2", &levelobjects::plank2);
}
