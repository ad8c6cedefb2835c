// SPDX-License-Identifier: MIT
// Sliding doors that stand open while something is inside their trigger: any collider entering
// sets the bool "slide" of both door animators, any collider leaving clears it.
#pragma once

#include "platform/component.h"

namespace rh {

class Animator;

class doorclose : public Component {
 public:
  Handle<GameObject> leftdoor, rightdoor;  // each with an animator

  void SlideDoors(bool open);

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  Handle<Animator> leftanim, rightanim;
};

}  // namespace rh
