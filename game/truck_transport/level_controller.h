// SPDX-License-Identifier: MIT
// On each truck transport level object: when the level is switched on, asks the spawner for the
// level's weather, the first flag set in the order day, rain, snow, night; none set asks nothing.
// The level's own buttons (its cut-scenes') get their pressed look from it, as the HUD's get theirs
// from the spawner: a level template holds no reference out of itself.
#pragma once

#include "platform/component.h"

namespace rh {

class LevelController : public Component {
 public:
  bool isDay = false, isRain = false, isSnow = false, isNight = false;

  // The preset the flags choose, or nullptr when none is set.
  const char* weather() const;

  void UIPressedEffect(GameObject* ob);
  void UIReleaseEffect(GameObject* ob);

 protected:
  void start() override;
};

}  // namespace rh
