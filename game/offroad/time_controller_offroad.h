// SPDX-License-Identifier: MIT
// The offroad countdown, reporting to the offroad session controller.
#pragma once

#include "game/offroad/game_manager_offroad.h"
#include "game/session/countdown_timer.h"

namespace rh {

class TimeControllerOffroad : public CountdownTimer<GameManagerOffroad, &GameManagerOffroad::LevelIndex> {};

}  // namespace rh
