// SPDX-License-Identifier: MIT
// The bike transport countdown, reporting to the bike transport HUD. Its result-screen label
// copies the HUD counter every frame, also once the level has ended.
#pragma once

#include "game/session/countdown_timer.h"
#include "game/bike_transport/ui_manager_bike.h"

namespace rh {

class TimeControllerBike : public CountdownTimer<UiManagerBike, &UiManagerBike::LevelIndexBike> {
 protected:
  void update() override;
};

}  // namespace rh
