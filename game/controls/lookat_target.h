// SPDX-License-Identifier: MIT
// Keeps a guide arrow pointed at its target in the ground plane: every 0.1 s of game time the
// helper `DummyArrow` is turned to face `Target` and the arrow takes its yaw alone.
#pragma once

#include "platform/component.h"

namespace rh {

class LookatTarget : public Component {
 public:
  Handle<GameObject> Target;
  Handle<GameObject> DummyArrow;

  void PointToTarget();

 protected:
  void start() override;
};

}  // namespace rh
