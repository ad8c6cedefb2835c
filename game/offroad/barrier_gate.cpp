// SPDX-License-Identifier: MIT
#include "game/offroad/barrier_gate.h"

#include "game/offroad/game_manager_offroad.h"
#include "platform/tweens.h"
#include "platform/world.h"

namespace rh {

void BarrierGate::start() { gameManager = GameManagerOffroad::instance; }

void BarrierGate::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // Only trigger colliders are switched off, so the gate cannot fire twice while its solid
  // colliders keep working.
  for (Collider* c : gameObject().getComponents<Collider>())
    if (c->isTrigger) c->setEnabled(false);
  // Held as a handle because the vehicle may be gone when the 3 s swing ends.
  Handle<Rigidbody> body(other.gameObject().getComponent<Rigidbody>());
  if (Rigidbody* b = body.get()) b->setKinematic(true);
  GameManagerOffroad* gm = gameManager.get();
  if (gm && gm->VehicleController) gm->VehicleController->setActive(false);
  Handle<BarrierGate> self(this);
  // The body is released even if the gate no longer exists. Giving back the controls needs both
  // the gate and its manager, as the manager is reached through the gate.
  world().tweens().rotateLocal(barrier.get(), {0, 0, -90}, 3).onComplete([self, body] {
    if (Rigidbody* b = body.get()) b->setKinematic(false);
    BarrierGate* g = self.get();
    GameManagerOffroad* m = g ? g->gameManager.get() : nullptr;
    if (m && m->VehicleController) m->VehicleController->setActive(true);
  });
}

}  // namespace rh

using rh::BarrierGate;
RH_COMPONENT(BarrierGate) {
  t.field("gameManager", &BarrierGate::gameManager);
  t.field("barrier", &BarrierGate::barrier);
}
