// SPDX-License-Identifier: MIT
// A direct jump into an offroad level: stores the level index and loads build position 2, the
// offroad mode scene, at once.
#pragma once

#include "platform/object.h"

namespace rh {

class DummyScene : public Component {
 public:
  static constexpr int kOffroadBuildIndex = 2;
  void LoadLevel(int lvl);
};

}  // namespace rh
