// SPDX-License-Identifier: MIT
#include "game/shell/lock_decision.h"

#include "game/shell/progress_record.h"
#include "game/shell/rewarded_ads.h"

namespace rh {

// Hands the lock overlay to the rewarded-ad code, together with the "Unlock" tag and the coin
// amount of the reward.
void LockDecision::UnlockLevel(GameObject* ob) {
  showRewardedAd(world(), "Unlock", progress::kCoinsRewardedUnlock, ob);
}

}  // namespace rh

using rh::LockDecision;
RH_COMPONENT(LockDecision) { t.method("UnlockLevel", &LockDecision::UnlockLevel); }
