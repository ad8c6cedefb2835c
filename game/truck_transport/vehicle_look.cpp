// SPDX-License-Identifier: MIT
#include "game/truck_transport/vehicle_look.h"

#include "platform/mesh_renderer.h"

namespace rh::vehicle_look {

// Walks two object trees together, pairing renderers by position and children by name. Pairing
// stops at the shorter list: three source renderers and two targets copy the first two.
void copy(const GameObject& from, GameObject& to) {
  if (&from == &to) return;
  std::vector<MeshRenderer*> src = from.getComponents<MeshRenderer>();
  std::vector<MeshRenderer*> dst = to.getComponents<MeshRenderer>();
  for (size_t i = 0; i < src.size() && i < dst.size(); ++i) {
    dst[i]->mesh = src[i]->mesh;
    dst[i]->materials = src[i]->materials;
    dst[i]->castShadow = src[i]->castShadow;
    dst[i]->shadowSize = src[i]->shadowSize;
  }
  for (GameObject* child : to.children()) {
    for (const GameObject* other : from.children())
      if (other->name() == child->name()) {
        copy(*other, *child);
        // The first child of that name is the source, even if more share the name.
        break;
      }
  }
}

}  // namespace rh::vehicle_look
