// SPDX-License-Identifier: MIT
#include "game/shell/shop.h"

#include "game/shell/progress_record.h"
#include "game/shell/rewarded_ads.h"
#include "platform/device.h"
#include "platform/world.h"

namespace rh {

namespace {
// Handles the shop buttons, each of which acts only while the device reports a network; otherwise
// a press does nothing. The work is done once in ShopButtons, and the three registered components
// inherit it.
bool reachable(World& w) { return w.device().reachability() != Reachability::NotReachable; }
}  // namespace

void ShopButtons::FreeCoins() {
  if (reachable(world())) showRewardedAd(world(), "coins", progress::kCoinsRewardedCoins, nullptr);
}

void ShopButtons::moregames() {
  if (reachable(world())) world().device().openUrl(MoreGamesLink);
}

void ShopButtons::rateus() {
  if (reachable(world())) world().device().openUrl(RateUsLink);
}

}  // namespace rh

using namespace rh;

// Only FreeCoins is registered on the base. The link buttons are registered by the derived types
// under their own names: moregames and rateus on shop, MoreGames on InAppCaller.
RH_COMPONENT(ShopButtons) {
  t.field("MoreGamesLink", &ShopButtons::MoreGamesLink);
  t.field("RateUsLink", &ShopButtons::RateUsLink);
  t.method("FreeCoins", &ShopButtons::FreeCoins);
}
RH_COMPONENT(shop) {
  t.inherit<ShopButtons>();
  t.method("moregames", &shop::moregames);
  t.method("rateus", &shop::rateus);
}
RH_COMPONENT(Shop) { t.inherit<ShopButtons>(); }
RH_COMPONENT(InAppCaller) {
  t.inherit<ShopButtons>();
  t.method("MoreGames", &InAppCaller::MoreGames);
}
