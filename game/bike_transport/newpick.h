// SPDX-License-Identifier: MIT
// The bike transport coin pickup, on each vehicle of the chain: a collider tagged "Money" adds 100
// coins, takes the coin away and restarts the HUD's pickup effects, which go off 2 s after the last
// coin. Works without the HUD too (the coins are still credited). The HUD's coin label is left as
// it is.
#pragma once

#include "platform/component.h"

namespace rh {

class newpick : public Component {
 public:
  static constexpr float kEffectSeconds = 2;
  void waitoff();

 protected:
  void onDisable() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
