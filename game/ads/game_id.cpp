// SPDX-License-Identifier: MIT
#include "game/ads/game_id.h"

#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

// Logs the scene's game id and stores it under progress::kGameId on waking, ready for readers that
// start later.
void GameId::awake() {
  log().info("GameId: " + gameid);
  world().prefs().setString(progress::kGameId, gameid);
}

}  // namespace rh

using rh::GameId;
RH_COMPONENT(GameId) { t.field("gameid", &GameId::gameid); }
