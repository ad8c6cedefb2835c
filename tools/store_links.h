// SPDX-License-Identifier: MIT
// The pages the game opens, one place for every generator that writes a button or a setting that
// opens one: the maker's other games, this game's rating page, the privacy policy.
#pragma once

namespace links {

inline constexpr const char* kPrivacyLink = "https://www.example.com/roadhaul/privacy";
inline constexpr const char* kMoreGamesLink = "https://www.example.com/roadhaul/more-games";
inline constexpr const char* kRateUsLink = "https://www.example.com/roadhaul/rate";

}  // namespace links
