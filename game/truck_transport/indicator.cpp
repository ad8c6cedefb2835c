// SPDX-License-Identifier: MIT
#include "game/truck_transport/indicator.h"

#include "platform/assets.h"
#include "platform/mesh_renderer.h"

namespace rh {

void Indicator::onEnable() { startRoutine("ChangeColor", ChangeColor(kStep)); }

// Routines stop by themselves when the object goes inactive, but not when only this component is
// switched off; a second enable would then run two cycles side by side.
void Indicator::onDisable() { stopRoutine("ChangeColor"); }

Routine Indicator::ChangeColor(float t) {
  for (;;) {
    // Without colours there is nothing to show, but the cycle still waits, so it never spins.
    if (col.empty()) co_await seconds(t);
    for (size_t i = 0; i < col.size(); ++i) {
      co_await seconds(t);
      if (i < col.size()) paint(col[i]);  // the list may have shrunk while waiting
    }
    t = kStep;
  }
}

void Indicator::paint(Color c) {
  MeshRenderer* r = arrow.get();
  if (!r) return;
  if (r->materials.empty()) r->materials.push_back(nullptr);
  if (r->materials[0] != own_ || !own_) {
    auto m = std::make_shared<Material>();
    if (r->materials[0]) m->copyPropertiesFrom(*r->materials[0]);
    m->setName("Indicator");
    own_ = m;
    r->materials[0] = m;
  }
  own_->color = c;
}

}  // namespace rh

using rh::Indicator;
RH_COMPONENT(Indicator) {
  t.field("col", &Indicator::col);
  t.field("arrow", &Indicator::arrow);
  t.method("ChangeColor", &Indicator::ChangeColor);
}
