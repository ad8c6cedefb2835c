// SPDX-License-Identifier: MIT
// The truck parking countdown, reporting to the truck parking HUD.
#pragma once

#include "game/session/countdown_timer.h"
#include "game/parking/ui_manager_parking.h"

namespace rh {

class TimeControllerParking
    : public CountdownTimer<UiManagerParking, &UiManagerParking::LevelIndexParking> {};

}  // namespace rh
