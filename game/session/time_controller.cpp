// SPDX-License-Identifier: MIT
#include "game/session/time_controller.h"

using rh::TimeController;
// Registers the fields that countdownFields() lists for this type.
RH_COMPONENT(TimeController) { rh::countdownFields(t); }
