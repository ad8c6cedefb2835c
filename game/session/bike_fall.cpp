// SPDX-License-Identifier: MIT
#include "game/session/bike_fall.h"

#include "game/session/level_session.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

void BikeFall::awake() {
  auto* bike = gameObject().getComponent<MotorbikeController>();
  if (!bike) {
    log().warn("bike fall: no motorbike controller on \"" + gameObject().path() + "\"");
    return;
  }
  // The listener holds a handle and checks it on each crash, so a crash reported after this
  // component is gone does nothing.
  Handle<BikeFall> self(this);
  bike->addCrashListener([self] {
    if (BikeFall* f = self.get()) {
      ++f->falls;
      f->invoke("FallHook", kDelay);
    }
  });
}

void BikeFall::FallHook() {
  // The session is looked up when the delay ends, not at the crash; with none current by then,
  // nothing fails.
  if (session::ModeSession* level = session::ModeSession::current()) level->failLevel();
}

}  // namespace rh

using rh::BikeFall;
RH_COMPONENT(BikeFall) {
  t.field("falls", &BikeFall::falls);
  t.method("FallHook", &BikeFall::FallHook);
}
