// SPDX-License-Identifier: MIT
// Publishes the product's picture prefix: when it wakes, the start-up scene's game id is logged and
// stored as the string entry "GameId", which the consent screens put in front of their picture
// file names. Every component of a scene wakes before any starts, so it is there in time.
#pragma once

#include <string>

#include "platform/object.h"

namespace rh {

class GameId : public Component {
 public:
  std::string gameid;

 protected:
  void awake() override;
};

}  // namespace rh
