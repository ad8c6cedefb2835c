// SPDX-License-Identifier: MIT
#include "game/controls/lookat_target.h"

namespace rh {

void LookatTarget::start() { invokeRepeating("PointToTarget", 0.1f, 0.1f); }

// With no target or no helper the arrow keeps its last heading.
void LookatTarget::PointToTarget() {
  GameObject* target = Target.get();
  GameObject* dummy = DummyArrow.get();
  if (!target || !dummy) return;
  Transform& d = dummy->transform();
  d.setRotation(lookAt(d.position(), target->transform().position()));
  // The helper turns fully, pitch included, and only its local yaw is copied, so helper and arrow
  // need the same parent frame.
  transform().setLocalEulerAngles({0, d.localEulerAngles().y, 0});
}

}  // namespace rh

using rh::LookatTarget;
RH_COMPONENT(LookatTarget) {
  t.field("Target", &LookatTarget::Target);
  t.field("DummyArrow", &LookatTarget::DummyArrow);
  t.method("PointToTarget", &LookatTarget::PointToTarget);
}
