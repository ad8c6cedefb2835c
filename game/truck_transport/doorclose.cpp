// SPDX-License-Identifier: MIT
#include "game/truck_transport/doorclose.h"

#include "platform/animator.h"
#include "platform/log.h"

namespace rh {

// Looks up both door animators once at the start, then drives them together through one bool as
// colliders enter and leave the trigger.
void doorclose::start() {
  if (GameObject* d = leftdoor.get()) leftanim = d->getComponent<Animator>();
  if (GameObject* d = rightdoor.get()) rightanim = d->getComponent<Animator>();
}

void doorclose::SlideDoors(bool open) {
  // A door that is unset or has no animator is passed over, and the other one still moves.
  for (Animator* a : {leftanim.get(), rightanim.get()})
    if (a) a->SetBool("slide", open);
  log().info(open ? "Animation play" : "Animation exit");
}

void doorclose::onTriggerEnter(Collider&) { SlideDoors(true); }
void doorclose::onTriggerExit(Collider&) { SlideDoors(false); }

}  // namespace rh

using rh::doorclose;
RH_COMPONENT(doorclose) {
  t.field("leftdoor", &doorclose::leftdoor);
  t.field("rightdoor", &doorclose::rightdoor);
  t.method("SlideDoors", &doorclose::SlideDoors);
}
