// SPDX-License-Identifier: MIT
#include "game/offroad/time_controller_offroad.h"

using rh::TimeControllerOffroad;
// Registers the shared countdown fields under this component's own type name.
RH_COMPONENT(TimeControllerOffroad) { rh::countdownFields(t); }
