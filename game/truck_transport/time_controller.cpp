// SPDX-License-Identifier: MIT
#include "game/truck_transport/time_controller.h"

using rh::TimeController;
// Registers the shared countdown's fields; the behaviour itself comes from CountdownTimer.
RH_COMPONENT(TimeController) { rh::countdownFields(t); }
