// SPDX-License-Identifier: MIT
#include "game/bike_transport/newpick.h"

#include "game/bike_transport/ui_manager_bike.h"
#include "game/shell/progress_record.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace rh {

// Turns contact with a "Money" collider into saved coins and a short HUD effect. The effects and
// the pending waitoff call belong together: each new coin restarts both.
void newpick::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Money")) return;
  if (UiManagerBike* hud = UiManagerBike::instance.get()) {
    for (auto& fx : hud->power_particles) {
      GameObject* o = fx.get();
      if (!o) continue;
      if (o->activeSelf()) {
        // Restarted: the effect of the coin before goes off and so does its switch-off.
        o->setActive(false);
        // Drops the waitoff of the coin before. With coins at 0 s and 1.5 s, the switch-off due at
        // 2 s is cancelled and the effects end at 3.5 s.
        cancelInvoke();
      }
      o->setActive(true);
    }
  }
  progress::creditCoins(world().prefs(), progress::kCoinsBikePickup);
  other.gameObject().setActive(false);
  invoke("waitoff", kEffectSeconds);
}

void newpick::waitoff() {
  if (UiManagerBike* hud = UiManagerBike::instance.get())
    for (auto& fx : hud->power_particles)
      if (GameObject* o = fx.get()) o->setActive(false);
}

void newpick::onDisable() { cancelInvoke(); }

}  // namespace rh

using rh::newpick;
RH_COMPONENT(newpick) { t.method("waitoff", &newpick::waitoff); }
