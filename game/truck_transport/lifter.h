// SPDX-License-Identifier: MIT
// The first vehicle of a lifter level: at start it takes the follow camera; when it reaches a
// hurdle (a trigger tagged "Hurdles") it stops and hands the camera to the lifting vehicle, which
// it switches on together with that vehicle's marker, and goes away itself.
#pragma once

#include "game/session/vehicle_chain.h"

namespace rh {

class Lifter : public VehicleChainHandOver {
 public:
  Handle<GameObject> Controlls;  // this vehicle's control set

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace rh
