// SPDX-License-Identifier: MIT
// The link of a checkpoint chain: when its checkpoint is switched off (passed), the next one of the
// route is switched on, unless this is the last. Later checkpoints start inactive, so the route
// reveals them one at a time.
#pragma once

#include "platform/component.h"

namespace rh {

class Activate : public Component {
 public:
  Handle<GameObject> checkPoint;  // the next checkpoint; may be empty
  bool isLast = false;

 protected:
  void onDisable() override;
};

}  // namespace rh
