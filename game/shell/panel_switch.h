// SPDX-License-Identifier: MIT
// Shows and hides menu panels from buttons ("Back", "No"), which bind to component methods only.
#pragma once

#include "platform/object.h"

namespace rh {

class PanelSwitch : public Component {
 public:
  void Open(GameObject* panel);
  void Close(GameObject* panel);
};

}  // namespace rh
