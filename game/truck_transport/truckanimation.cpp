// SPDX-License-Identifier: MIT
#include "game/truck_transport/truckanimation.h"

#include "platform/animator.h"
#include "platform/physics.h"

namespace rh {

namespace {
// Opens a ramp when the player reaches its trigger. start() takes the animator from the plank;
// onTriggerEnter sets its "slide" bool, makes the vehicle's body kinematic and schedules both the
// release and the switching off of this object. A plank, animator or body that is absent just
// skips its own step.
Rigidbody* bodyOf(const Handle<GameObject>& o) { return o ? o->getComponent<Rigidbody>() : nullptr; }
}  // namespace

void truckanimation::start() {
  if (GameObject* plank = truckplank.get()) truckpark = plank->getComponent<Animator>();
}

void truckanimation::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (Animator* a = truckpark.get()) a->SetBool("slide", true);
  if (Rigidbody* rb = bodyOf(player)) rb->setKinematic(true);
  // Both calls are due after the same 1 s, and the release is scheduled ahead of the one that
  // deactivates this object.
  invoke("kinemticfalse", kHoldTime);
  invoke("destroyscript", kHoldTime);
}

void truckanimation::onTriggerExit(Collider& other) {
  // May come on top of the call scheduled on entry; setting the object inactive again changes
  // nothing.
  if (other.gameObject().compareTag("Player")) invoke("destroyscript", kExitDelay);
}

void truckanimation::kinemticfalse() {
  if (Rigidbody* rb = bodyOf(player)) rb->setKinematic(false);
}

void truckanimation::destroyscript() { gameObject().setActive(false); }

}  // namespace rh

using rh::truckanimation;
RH_COMPONENT(truckanimation) {
  t.field("player", &truckanimation::player);
  t.field("truckplank", &truckanimation::truckplank);
  t.method("kinemticfalse", &truckanimation::kinemticfalse);
  t.method("destroyscript", &truckanimation::destroyscript);
}
