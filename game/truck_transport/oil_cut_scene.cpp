// SPDX-License-Identifier: MIT
#include "game/truck_transport/oil_cut_scene.h"

#include "game/truck_transport/ui_manager.h"
#include "platform/physics.h"
#include "platform/vehicles.h"

namespace rh::oil {

// A null slider gives a null panel, so callers can pass an unset gauge and test only the result.
GameObject* gaugePanel(Slider* slider) { return slider ? slider->gameObject().parent() : nullptr; }

void celebrate() {
  if (UiManager* hud = UiManager::instance.get()) hud->Gold_Coins->setActive(true);
}

// Without a HUD the call does nothing, as in celebrate().
void finish() {
  UiManager* hud = UiManager::instance.get();
  if (!hud) return;
  hud->SuccessPannel();
  hud->Gold_Coins->setActive(false);
  hud->ParkingImage->setActive(false);
}

}  // namespace rh::oil
