// SPDX-License-Identifier: MIT
// The price-tier rules that the four tiered formats (banner, medium rectangle, interstitial,
// rewarded) share: the order high, medium, normal; which tiers take part (the three switches of
// AdsEcpm, one set for every format); where a load starts; where a failed tier falls to; which tier
// a show takes; and which unit id a request carries.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/ads/ads_manager.h"

namespace rh::adtiers {

enum Tier { High = 0, Medium = 1, Normal = 2 };
inline constexpr std::array<Tier, 3> kOrder{High, Medium, Normal};
inline constexpr const char* kTierNames[3] = {"High", "Medium", "Normal"};

inline bool on(const AdsEcpm& e, Tier t) {
  return t == High ? e.HighEcpmAds : t == Medium ? e.MediumEcpmAds : e.NormalEcpmAds;
}
// The tier a format's load starts at: the first one switched on.
inline std::optional<Tier> first(const AdsEcpm& e) {
  for (Tier t : kOrder)
    if (on(e, t)) return t;
  return std::nullopt;
}
// Where a failed tier falls to: the next tier below it that is switched on.
inline std::optional<Tier> below(const AdsEcpm& e, Tier failed) {
  for (int t = failed + 1; t <= Normal; ++t)
    if (on(e, static_cast<Tier>(t))) return static_cast<Tier>(t);
  return std::nullopt;
}
// The tier a show takes: the first switched on whose ad is ready (`ready(tier)`).
template <class Ready>
std::optional<Tier> showable(const AdsEcpm& e, Ready&& ready) {
  for (Tier t : kOrder)
    if (on(e, t) && ready(t)) return t;
  return std::nullopt;
}
// The unit id of a request: the format's test id in test mode (every tier alike), else the tier's.
inline const std::string& unitId(bool testAds, const std::string& testId, const std::string& high,
                                 const std::string& medium, const std::string& normal, Tier t) {
  if (testAds) return testId;
  return t == High ? high : t == Medium ? medium : normal;
}

}  // namespace rh::adtiers
