// SPDX-License-Identifier: MIT
// A lock overlay that a rewarded advertisement can open for good: it hides itself when it starts
// if the entry under its object name is 1.
#pragma once

#include "platform/object.h"

namespace rh {

class LockedLevel : public Component {
 protected:
  void start() override;
};

}  // namespace rh
