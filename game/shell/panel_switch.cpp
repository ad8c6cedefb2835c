// SPDX-License-Identifier: MIT
#include "game/shell/panel_switch.h"

#include "game/shell/key_bindings.h"
#include "game/shell/scene_refs.h"

namespace rh {

void PanelSwitch::Open(GameObject* panel) {
  GameObject& p = need(panel, "panel to open");
  // A card of keys shows the keys the player bound, by the names the keyboard's layout prints.
  if (p.name() == "KeysCard") keys::refreshKeysCard(world(), p);
  p.setActive(true);
}
void PanelSwitch::Close(GameObject* panel) { need(panel, "panel to close").setActive(false); }

}  // namespace rh

using rh::PanelSwitch;
RH_COMPONENT(PanelSwitch) {
  t.method("Open", &PanelSwitch::Open);
  t.method("Close", &PanelSwitch::Close);
}
