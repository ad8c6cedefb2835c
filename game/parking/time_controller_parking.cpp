// SPDX-License-Identifier: MIT
#include "game/parking/time_controller_parking.h"

using rh::TimeControllerParking;
// Registers the truck parking countdown through the shared countdownFields.
RH_COMPONENT(TimeControllerParking) { rh::countdownFields(t); }
