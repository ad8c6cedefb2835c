// SPDX-License-Identifier: MIT
// A checkpoint of a route: the first collider to pass through it plays its sound and switches the
// checkpoint off. With an Activate beside it, switching off reveals the next checkpoint. Any
// mode's levels may use it; it needs no session controller.
#pragma once

#include "platform/component.h"

namespace rh {

class AudioSource;

class checkpoint : public Component {
 public:
  Handle<AudioSource> CheckPointSound;

 protected:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
