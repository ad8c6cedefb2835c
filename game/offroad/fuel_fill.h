// SPDX-License-Identifier: MIT
// The offroad refuelling stop: a fuel station ("fillfuel") holds the vehicle for a 5 s gauge fill
// and 2 s more, then gives it and the controls back; the countdown keeps running. Sits on the
// vehicle. Needs GameManagerOffroad::instance and the vehicle package's follow camera.
#pragma once

#include "platform/component.h"
#include "platform/physics.h"

namespace rh {

class GameManagerOffroad;

class FuelFill : public Component {
 public:
  Handle<GameManagerOffroad> gameManager;

  void Img_false();

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
