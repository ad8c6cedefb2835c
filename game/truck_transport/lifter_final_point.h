// SPDX-License-Identifier: MIT
// The lifting vehicle of a lifter level: its controls show 2 s after it starts; at the parking
// marker it stops, stops the countdown, raises its lift for 1 s, is swapped for the loaded dumper,
// and 3 s later the level is won.
// Needs GameController::instance and UiManager::instance.
#pragma once

#include "platform/component.h"

namespace rh {

class LifterFinalPoint : public Component {
 public:
  static constexpr float kControlsDelay = 2;
  static constexpr float kLiftTop = 1.15f;  // local Y of the raised lift
  static constexpr float kLiftTime = 1;
  static constexpr float kSuccessDelay = 3;

  Handle<GameObject> ParkingPoint;  // the marker group, hidden on arrival
  Handle<GameObject> dumperCar;     // shown after the lift
  Handle<GameObject> liftercar;     // hidden after the lift
  Handle<GameObject> lifter;        // the lift, with an animator
  Handle<GameObject> Controlls;     // this vehicle's control set
  // A camera that watches the lift and the tip from the side, shown from the arrival until the
  // level ends (none: the follow camera stays).
  Handle<GameObject> liftView;

  void EnableControlls();
  void Success();

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void lifted();
};

}  // namespace rh
