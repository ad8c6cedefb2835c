// SPDX-License-Identifier: MIT
#include "game/parking/fail.h"

#include "game/parking/ui_manager_parking.h"
#include "platform/audio_source.h"

namespace rh {

void Fail::beforeHit() {
  if (auto* sound = gameObject().getComponent<AudioSource>()) sound->Play();
}

// The child index counts from zero. A kinematic body no longer responds to forces, so the truck is
// not pushed about while the delayed failure is pending.
void Fail::freeze() {
  if (GameObject* part = gameObject().child(kPartSwitchedOff)) part->setActive(false);
  if (auto* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(true);
}

// Reached through failure(), after the fail effects are hidden.
void Fail::report() { UiManagerParking::instance->OnFail(); }

}  // namespace rh

using rh::Fail;
RH_COMPONENT(Fail) { rh::parkingCrashFields(t); }
