/*
 * Routes the bike's contacts into crash::hit and supplies the methods that it books by name.
 * Collisions count for hurdles and triggers for barriers, and both end in hitStep. The shared step
 * reads and writes this component's fields directly, so their names and those of the booked
 * methods must stay as crash::hit spells them.
 */
#include "game/missions/fail_bike_parking.h"

#include "game/missions/parking_crash.h"
#include "game/session/ui_manager_bike_parking.h"
#include "platform/physics.h"

namespace rh {

void FailBikeParking::onCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject ? collision.gameObject
                      : collision.collider ? &collision.collider->gameObject()
                                           : nullptr;
  if (other && other->compareTag(crash::kHurdleTag)) hitStep(*other, false);
}

void FailBikeParking::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(crash::kBarrierTag)) hitStep(other.gameObject(), true);
}

void FailBikeParking::hitStep(GameObject& obstacle, bool isBarrier) {
  // The empty callback fills the slot for a step before the hit. The second one walks child 0 and
  // then child 2, checking both, and looks upwards for the body because that may sit on a parent.
  crash::hit(
      *this, obstacle, isBarrier, [] {},
      [this] {
        if (GameObject* group = gameObject().child(kPartGroup))
          if (GameObject* part = group->child(kPartSwitchedOff)) part->setActive(false);
        if (auto* body = gameObject().getComponentInParent<Rigidbody>()) body->setKinematic(true);
      });
}

// The first contact passes 0 and hides image 0; the third passes 2 and hides images 0 to 2.
void FailBikeParking::stars(int i) { crash::hideStars(*this, i); }
void FailBikeParking::hiteffectsfalse() { hit_effects->setActive(false); }

void FailBikeParking::swap_material() {
  crash::setMaterials(*this, orignal_material);
  invoke("swap_material2", 0.5f);
}

void FailBikeParking::swap_material2() {
  // Acts on the obstacle held in `hurdles`, which is the latest one hit.
  crash::setMaterials(*this, override_material);
  invoke("swap_material", 0.5f);
}

void FailBikeParking::wait() {
  if (GameObject* b = barrier.get())
    if (auto* animator = b->getComponent<Animator>()) animator->setEnabled(true);
}

void FailBikeParking::failure() {
  // The effect was shown for the 3 s before this call, so it goes before the fail report.
  fail_effects->setActive(false);
  UiManagerBikeParking::instance->OnFail();
}

}  // namespace rh

using rh::FailBikeParking;
RH_COMPONENT(FailBikeParking) {
  t.field("override_material", &FailBikeParking::override_material);
  t.field("image_stars", &FailBikeParking::image_stars);
  t.field("hit_effects", &FailBikeParking::hit_effects);
  t.field("fail_effects", &FailBikeParking::fail_effects);
  t.field("starscount", &FailBikeParking::starscount);
  t.field("hurdles", &FailBikeParking::hurdles);
  t.field("barrier", &FailBikeParking::barrier);
  t.method("stars", &FailBikeParking::stars);
  t.method("hiteffectsfalse", &FailBikeParking::hiteffectsfalse);
  t.method("swap_material", &FailBikeParking::swap_material);
  t.method("swap_material2", &FailBikeParking::swap_material2);
  t.method("wait", &FailBikeParking::wait);
  t.method("failure", &FailBikeParking::failure);
}
