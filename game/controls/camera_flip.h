// SPDX-License-Identifier: MIT
// On a car-type player vehicle: cycles the camera views (the follow camera, then each of the
// vehicle's extra cameras, then the follow camera again), switches the indicator lamps and the
// wiper. Brake and reverse lamps are present on the vehicle but nothing switches them.
// Needs ControllsManager::instance for the follow camera (the vehicle package's otherwise).
#pragma once

#include <vector>

#include "platform/component.h"

namespace rh {

class CameraFlip : public Component {
 public:
  std::vector<Handle<GameObject>> cameras;  // the extra views, in cycling order
  int current = 0;                          // 0: the follow camera; n: cameras[n - 1]
  Handle<GameObject> leftIndicators, rightIndicators;
  Handle<GameObject> brakeLights, reverseLights;
  Handle<GameObject> wiper;

  void FlipCamera();
  void IndicatorsOn(bool left, bool right);
  void SetUpWiper(bool enable);
  void BrakeLightsEnable(bool) {}
  void ReverseLightsEnable(bool) {}
};

}  // namespace rh
