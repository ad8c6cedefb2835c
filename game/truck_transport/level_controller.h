// SPDX-License-Identifier: MIT
// On each truck transport level object: when the level is switched on, asks the spawner for the
// level's weather, the first flag set in the order day, rain, snow, night; none set asks nothing.
#pragma once

#include "platform/component.h"

namespace rh {

class LevelController : public Component {
 public:
  bool isDay = false, isRain = false, isSnow = false, isNight = false;

  // The preset the flags choose, or nullptr when none is set.
  const char* weather() const;

 protected:
  void start() override;
};

}  // namespace rh
