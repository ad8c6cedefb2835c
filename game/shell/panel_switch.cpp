// SPDX-License-Identifier: MIT
#include "game/shell/panel_switch.h"

#include "game/shell/scene_refs.h"

namespace rh {

void PanelSwitch::Open(GameObject* panel) { need(panel, "panel to open").setActive(true); }
void PanelSwitch::Close(GameObject* panel) { need(panel, "panel to close").setActive(false); }

}  // namespace rh

using rh::PanelSwitch;
RH_COMPONENT(PanelSwitch) {
  t.method("Open", &PanelSwitch::Open);
  t.method("Close", &PanelSwitch::Close);
}
