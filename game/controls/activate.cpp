// SPDX-License-Identifier: MIT
#include "game/controls/activate.h"

#include "platform/object.h"

namespace rh {

void Activate::onDisable() {
  if (isLast) return;
  GameObject* next = checkPoint.get();
  // A level being unloaded disables its checkpoints too; waking the next one then is wasted work on
  // an object about to go.
  if (!next || next->destroyRequested() || gameObject().destroyRequested()) return;
  next->setActive(true);
}

}  // namespace rh

using rh::Activate;
RH_COMPONENT(Activate) {
  t.field("checkPoint", &Activate::checkPoint);
  t.field("isLast", &Activate::isLast);
}
