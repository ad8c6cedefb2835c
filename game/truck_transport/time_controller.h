// SPDX-License-Identifier: MIT
// The truck transport countdown, reporting to the truck transport HUD.
#pragma once

#include "game/session/countdown_timer.h"
#include "game/truck_transport/ui_manager.h"

namespace rh {

class TimeController : public CountdownTimer<UiManager, &UiManager::LevelIndex> {};

}  // namespace rh
