// SPDX-License-Identifier: MIT
// Shows one object of a list, picked at random, when the player drives into the trigger, and hides
// the whole list 2 s later (a cheering figure by a jump). Reacts every time.
#pragma once

#include <vector>

#include "platform/component.h"

namespace rh {

class rampjump : public Component {
 public:
  static constexpr float kShowTime = 2;
  std::vector<Handle<GameObject>> Girl;

  void imgfalse();
  int shown() const { return checkgirl; }

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  int checkgirl = 0;
};

}  // namespace rh
