// SPDX-License-Identifier: MIT
// Alternates two HUD buttons every 3 s of game time for as long as it lives. Each of the two
// steps may also be bound to a button, which starts another alternation alongside.
#pragma once

#include "platform/component.h"

namespace rh {

class ButtonSwaping : public Component {
 public:
  Handle<GameObject> button1, button2;

  void Button1();
  void Button2();

 protected:
  void start() override;
};

}  // namespace rh
