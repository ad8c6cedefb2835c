// SPDX-License-Identifier: MIT
#include "game/offroad/coins_collector.h"

#include "game/offroad/game_manager_offroad.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

void CoinsCollector::start() { gameManager = GameManagerOffroad::instance; }

void CoinsCollector::onTriggerEnter(Collider& other) {
  GameManagerOffroad* gm = gameManager.get();
  // Without a manager the coin is neither credited nor removed.
  if (!gm || !other.gameObject().compareTag("Money")) return;
  GameObject* fx = gm->coinsParticles.get();
  // Switching the effect off and on restarts it. The earlier hide must be cancelled too: with
  // pickups at 0 s and 0.6 s it would end the second effect at 1 s instead of 1.6 s.
  if (fx && fx->activeSelf()) {
    fx->setActive(false);
    cancelInvoke();
  }
  if (fx) fx->setActive(true);
  // The returned value is the balance shown on the HUD.
  int coins = progress::creditCoins(world().prefs(), progress::kCoinsOffroadPickup);
  if (Text* t = gm->coinstxt.get()) t->text = std::to_string(coins);
  other.gameObject().setActive(false);
  invoke("Particle_False", 1);
}

void CoinsCollector::Particle_False() {
  if (GameManagerOffroad* gm = gameManager.get())
    if (GameObject* fx = gm->coinsParticles.get()) fx->setActive(false);
}

void CoinsCollector::onDisable() {
  // Leaves no pending hide behind once the component is disabled.
  cancelInvoke();
  stopAllRoutines();
}

}  // namespace rh

using rh::CoinsCollector;
RH_COMPONENT(CoinsCollector) {
  t.field("gameManager", &CoinsCollector::gameManager);
  t.method("Particle_False", &CoinsCollector::Particle_False);
}
