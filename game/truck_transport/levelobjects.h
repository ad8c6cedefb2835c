// SPDX-License-Identifier: MIT
// Carries two plank references for a level: the ramp planks that the level's scenery (a ramp
// trigger, an animator) works on, kept in one place so the level's parts can reach them.
#pragma once

#include "platform/component.h"

namespace rh {

class levelobjects : public Component {
 public:
  Handle<GameObject> plank1, plank2;
};

}  // namespace rh
