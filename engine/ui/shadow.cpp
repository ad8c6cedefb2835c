// SPDX-License-Identifier: MIT
// Drop shadows: registration (the renderer draws them from the layout).
#include "platform/ui_shadow.h"

namespace rh {

RH_COMPONENT(Shadow) {
  t.field("effectColor", &Shadow::effectColor);
  t.field("effectDistance", &Shadow::effectDistance);
}

}  // namespace rh
