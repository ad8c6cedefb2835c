// SPDX-License-Identifier: MIT
#include "game/truck_transport/parking_collider2nd.h"

#include "game/truck_transport/ui_manager.h"

namespace rh {

// Finishes the second bay's refill: when the base class's gauge is full, filled() shows the coin
// effect and banner, clears the gauge and schedules Success(), which reports the win to the HUD
// and hides both again.
Handle<ParkingCollider2nd> ParkingCollider2nd::instance;

void ParkingCollider2nd::awake() {
  // While an earlier instance is alive it stays registered, and a later one does not replace it.
  if (!instance) instance = this;
}

void ParkingCollider2nd::filled() {
  UiManager& hud = *UiManager::instance;
  hud.Gold_Coins->setActive(true);
  hud.ParkingImage->setActive(true);
  resetGauge();
  invoke("Success", kSuccessDelay);
}

void ParkingCollider2nd::Success() {
  UiManager& hud = *UiManager::instance;
  hud.SuccessPannel();
  hud.Gold_Coins->setActive(false);
  hud.ParkingImage->setActive(false);
}

}  // namespace rh

using rh::ParkingCollider2nd;
RH_COMPONENT(ParkingCollider2nd) {
  rh::refillBayFields(t);
  t.method("Success", &ParkingCollider2nd::Success);
}
