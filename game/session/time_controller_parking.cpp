// SPDX-License-Identifier: MIT
#include "game/session/time_controller_parking.h"

using rh::TimeControllerParking;
// The field table comes whole from rh::countdownFields; nothing is added here.
RH_COMPONENT(TimeControllerParking) { rh::countdownFields(t); }
