// SPDX-License-Identifier: MIT
// The mode panel's animations: a button stores its animation number (1 to 7) and only the animator
// of that number stays enabled.
#pragma once

#include "platform/object.h"

namespace rh {

class modeanimator : public Component {
 public:
  // Objects with an Animator, numbered 1 to 7.
  Handle<GameObject> mode1, mode2, mode3, mode4, mode5, mode6, mode7;

  // Stores `anim` under "animatorpref"; a stored 1 to 7 enables that animator and disables the
  // six others, any other number changes no animator.
  void mode_select(int anim);
};

}  // namespace rh
