// SPDX-License-Identifier: MIT
// Turns a camera around a target: every frame it looks at the target and moves along its own right
// axis by speed x scaled frame time (the celebration view after a parking). Stands still while paused.
#pragma once

#include "platform/component.h"

namespace rh {

class camrotate : public Component {
 public:
  Handle<GameObject> Target;
  float speed = 5;  // metres per second along the camera's right axis; negative circles the other way

 protected:
  void update() override;
};

}  // namespace rh
