// SPDX-License-Identifier: MIT
// Animator controllers: the states, tracks and transitions an Animator plays, read from
// content/animations/NAME.json. Private to engine/.
#pragma once

#include <string>
#include <vector>

namespace rh {

class Animator;
class World;

// Reads the controller NAME and checks every key of it. False with `error` naming the file, the line
// and the key ("animations/door.json:4: states.Open.tracks[0].keys[1]: expected [time, [x, y, z]]").
bool checkAnimatorController(World& world, const std::string& name, std::string& error);

// Every animator of the world that has woken, in the order they woke.
std::vector<Animator*> animatorsOf(World& world);

}  // namespace rh
