// SPDX-License-Identifier: MIT
#include "game/shell/garage_anim.h"

#include "platform/physics.h"
#include "platform/tweens.h"
#include "platform/world.h"

namespace rh {

void GarageAnim::start() {
  if (GameObject* door = GarageDoor.get())
    if (auto* anim = door->getComponent<Animator>()) GarageDoorAnim = anim;
}

void GarageAnim::onTriggerEnter(Collider& other) {
  if (other.gameObject().tag() != "Player") return;
  if (Animator* anim = GarageDoorAnim.get()) {
    anim->setEnabled(true);
    return;
  }
  // The door's opening angle is scaled by this frame's duration (about -45 degrees at 60 fps).
  float d = world().time().deltaTime();
  if (GameObject* door = GarageDoor.get()) world().tweens().rotateLocal(door, Vec3{0, 0, d * -270 * 10}, 1);
}

}  // namespace rh

using rh::GarageAnim;
RH_COMPONENT(GarageAnim) {
  t.field("GarageDoor", &GarageAnim::GarageDoor);
  t.field("GarageDoorAnim", &GarageAnim::GarageDoorAnim);
}
