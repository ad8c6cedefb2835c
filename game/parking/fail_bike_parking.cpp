// SPDX-License-Identifier: MIT
#include "game/parking/fail_bike_parking.h"

#include "game/parking/ui_manager_bike_parking.h"

namespace rh {

// The part is a grandchild, so its group is found first. The body search includes parents because
// this component may sit below the object that carries the body.
void FailBikeParking::freeze() {
  if (GameObject* group = gameObject().child(kPartGroup))
    if (GameObject* part = group->child(kPartSwitchedOff)) part->setActive(false);
  if (auto* body = gameObject().getComponentInParent<Rigidbody>()) body->setKinematic(true);
}

void FailBikeParking::report() { UiManagerBikeParking::instance->OnFail(); }

}  // namespace rh

using rh::FailBikeParking;
RH_COMPONENT(FailBikeParking) { rh::parkingCrashFields(t); }
