// SPDX-License-Identifier: MIT
// The shop's buttons: free coins through a rewarded ad (200 coins once watched; only with a network),
// and the two store pages, the maker's game list and this game's page for rating it. Three button
// components share one implementation: `shop` on the shop panel, `Shop` and `InAppCaller` for the
// same buttons placed elsewhere. The store pages are settings on the components.
// Needs the world's device services; the rewarded ad goes to the ad manager when there is one.
#pragma once

#include <string>

#include "platform/component.h"

namespace rh {

class ShopButtons : public Component {
 public:
  std::string MoreGamesLink;
  std::string RateUsLink;

  // With a network and an ad manager: a rewarded ad for 200 coins; otherwise nothing.
  void FreeCoins();
  void moregames();
  void rateus();
};

class shop : public ShopButtons {};
class Shop : public ShopButtons {};
class InAppCaller : public ShopButtons {
 public:
  void MoreGames() { moregames(); }
};

}  // namespace rh
