// SPDX-License-Identifier: MIT
#include "game/session/coins_label.h"

#include <string>

#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace rh {

void CoinsLabel::start() { update(); }

void CoinsLabel::update() {
  const int coins = progress::coins(world().prefs());
  // shown_ begins at INT_MIN, so the first call writes even a balance of 0; later calls touch the
  // text only when the balance has changed.
  if (coins == shown_) return;
  if (Text* label = gameObject().getComponent<Text>()) label->text = std::to_string(coins);
  shown_ = coins;
}

}  // namespace rh

using rh::CoinsLabel;
RH_COMPONENT(CoinsLabel) {}
