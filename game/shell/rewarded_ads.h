// SPDX-License-Identifier: MIT
// The shell's way to the ad manager's rewarded advertisements (lock buttons, free coins). The ad
// manager is reached by its registered name, "AdsManager": its global instance is the live, enabled
// AdsManager component, and the request is its ShowAllRewardedAd(reward type, amount, object).
// The shell therefore builds and runs without the ad manager; with none present a request does
// nothing, as every caller of the ad manager must behave when its instance is missing.
#pragma once

#include <string>

namespace rh {

class World;
class GameObject;

// True when an ad manager took the request (it shows an ad or starts loading one).
bool showRewardedAd(World& world, const std::string& rewardType, int amount, GameObject* object);

}  // namespace rh
