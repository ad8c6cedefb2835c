// SPDX-License-Identifier: MIT
// The button on a lock overlay: asks the ad manager for a rewarded advertisement whose reward
// opens that lock (and pays 100 coins). Without an ad manager nothing happens.
#pragma once

#include "platform/object.h"

namespace rh {

class LockDecision : public Component {
 public:
  // `ob`: the lock overlay to open.
  void UnlockLevel(GameObject* ob);
};

}  // namespace rh
