// SPDX-License-Identifier: MIT
// Star effects shown one after another: the first `delay` seconds after a reset, then one every
// `delay` seconds until `ea` are showing; one `delay` later the show is over. The down-arrow key
// starts it again. One global instance.
#pragma once

#include <vector>

#include "platform/component.h"

namespace rh {

class starFxController : public Component {
 public:
  static Handle<starFxController> myStarFxController;
  std::vector<Handle<GameObject>> starFX;  // at least three
  int ea = 3;                              // stars to show
  int currentEa = 0;                       // shown so far
  float delay = 0.5f;                      // seconds between stars
  float currentDelay = 0;                  // until the next star
  bool isEnd = false;

  void Reset();

 protected:
  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace rh
