/*
 * Feeds the truck's contacts into crash::hit, which counts them and books this component's methods
 * by name for the timed follow-up. Two callbacks carry what is special to the truck: one plays its
 * sound before the shared step, the other stops the vehicle once the stars are used up. The hit
 * obstacle, its saved materials and the barrier stay in fields, because the delayed calls take no
 * arguments.
 */
#include "game/missions/fail.h"

#include "game/missions/parking_crash.h"
#include "game/session/ui_manager_parking.h"
#include "platform/audio_source.h"
#include "platform/physics.h"

namespace rh {

void Fail::onCollisionEnter(const Collision& collision) {
  // The collider's object stands in when the collision names no game object; with neither, the
  // contact is ignored.
  GameObject* other = collision.gameObject ? collision.gameObject
                      : collision.collider ? &collision.collider->gameObject()
                                           : nullptr;
  if (other && other->compareTag(crash::kHurdleTag)) hitStep(*other, false);
}

void Fail::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(crash::kBarrierTag)) hitStep(other.gameObject(), true);
}

void Fail::hitStep(GameObject& obstacle, bool isBarrier) {
  crash::hit(
      *this, obstacle, isBarrier,
      [this] {
        if (auto* sound = gameObject().getComponent<AudioSource>()) sound->Play();
      },
      [this] {
        if (GameObject* part = gameObject().child(kPartSwitchedOff)) part->setActive(false);
        if (auto* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(true);
      });
}

void Fail::stars(int i) { crash::hideStars(*this, i); }
void Fail::hiteffectsfalse() { hit_effects->setActive(false); }

// This and swap_material2 book each other, so the obstacle keeps changing look every 0.5 s.
void Fail::swap_material() {
  crash::setMaterials(*this, orignal_material);
  invoke("swap_material2", 0.5f);
}

void Fail::swap_material2() {
  crash::setMaterials(*this, override_material);
  invoke("swap_material", 0.5f);
}

// Runs 3 s after a barrier hit switched its animator off.
void Fail::wait() {
  if (GameObject* b = barrier.get())
    if (auto* animator = b->getComponent<Animator>()) animator->setEnabled(true);
}

void Fail::failure() {
  fail_effects->setActive(false);
  UiManagerParking::instance->OnFail();
}

}  // namespace rh

using rh::Fail;
RH_COMPONENT(Fail) {
  t.field("override_material", &Fail::override_material);
  t.field("image_stars", &Fail::image_stars);
  t.field("hit_effects", &Fail::hit_effects);
  t.field("fail_effects", &Fail::fail_effects);
  t.field("starscount", &Fail::starscount);
  t.field("hurdles", &Fail::hurdles);
  t.field("barrier", &Fail::barrier);
  t.method("stars", &Fail::stars);
  t.method("hiteffectsfalse", &Fail::hiteffectsfalse);
  t.method("swap_material", &Fail::swap_material);
  t.method("swap_material2", &Fail::swap_material2);
  t.method("wait", &Fail::wait);
  t.method("failure", &Fail::failure);
}
