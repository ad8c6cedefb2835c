// SPDX-License-Identifier: MIT
// A vehicle's look: the models and paint of its renderers. A cut-scene that shows a stand-in for
// the player's vehicle takes the player's look first, so the truck keeps its paint and body.
#pragma once

#include "platform/object.h"

namespace rh::vehicle_look {

// Gives `to` the look of `from`: the renderers on the root object in order, then those of each
// child of `to` that has a child of the same name in `from`, at any depth. Parts only one of the
// two has (a cut-scene's tank cap, the player's cab kit) keep their own look.
void copy(const GameObject& from, GameObject& to);

}  // namespace rh::vehicle_look
