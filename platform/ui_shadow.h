// SPDX-License-Identifier: MIT
// A drop shadow under an object's image or text: a copy in effectColor moved by effectDistance
// (canvas units, x right, y up). The component's enabled flag switches the shadow on and off.
#pragma once

#include "platform/object.h"

namespace rh {

class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
};

}  // namespace rh
