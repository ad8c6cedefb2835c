// SPDX-License-Identifier: MIT
#include "game/parking/time_controller_bike_parking.h"

using rh::TimeControllerBikeParking;
// Registers the bike parking countdown through the shared countdownFields.
RH_COMPONENT(TimeControllerBikeParking) { rh::countdownFields(t); }
