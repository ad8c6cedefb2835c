// SPDX-License-Identifier: MIT
// What the pointer acts on: the shared interactable state.
#include "platform/object.h"
#include "platform/ui_selectable.h"

namespace rh {

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && !destroyRequested();
}

RH_COMPONENT(Selectable) { t.field("interactable", &Selectable::interactable); }

}  // namespace rh
