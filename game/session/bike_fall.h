// SPDX-License-Identifier: MIT
// The motorbike fall reaction: when the rider is thrown off the bike, the level of the bike mode
// being played fails 3 s of game time later. Sits on the motorbike, next to its controller.
// Needs MotorbikeController; reports to the level's session (session::ModeSession::current()).
#pragma once

#include "platform/component.h"

namespace rh {

class BikeFall : public Component {
 public:
  static constexpr float kDelay = 3;
  // The fall hook: reports the failure to the bike HUD of this scene; nothing in other scenes.
  void FallHook();
  int falls = 0;  // rider crashes seen

 protected:
  void awake() override;
};

}  // namespace rh
