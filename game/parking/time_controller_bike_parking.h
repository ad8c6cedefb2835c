// SPDX-License-Identifier: MIT
// The bike parking countdown, reporting to the bike parking HUD.
#pragma once

#include "game/session/countdown_timer.h"
#include "game/parking/ui_manager_bike_parking.h"

namespace rh {

class TimeControllerBikeParking
    : public CountdownTimer<UiManagerBikeParking, &UiManagerBikeParking::LevelIndexBikeParking> {};

}  // namespace rh
