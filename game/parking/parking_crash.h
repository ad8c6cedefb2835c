// SPDX-License-Identifier: MIT
// The crash rule of both parking modes, one implementation parameterised by the vehicle: every
// counted contact with an obstacle ("Hurdles" bodies, "barrier" triggers) costs a star, flashes the
// obstacle, shakes the device and shows the hit effect; the fourth counted contact freezes the
// vehicle and fails the level 3 s later. Contacts with the same obstacle less than 1 s apart are
// one hit: a scrape along a cone bounces the body on and off it many times a second, and each
// touch costing a star would fail a level on one scrape.
//
// `Rule` is the mode's crash component (CRTP), which provides
//   void beforeHit();   what happens first on every hit (the truck's crash sound)
//   void freeze();      switches the vehicle's named part off and makes its body kinematic
//   void report();      the mode HUD's OnFail
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animator.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/device.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace rh {

namespace crash {
inline constexpr const char* kHurdleTag = "Hurdles";
inline constexpr const char* kBarrierTag = "barrier";
inline constexpr int kStars = 3;
inline constexpr float kSameHitSeconds = 1;  // contacts with one obstacle closer together are one hit
}  // namespace crash

template <class Rule>
class ParkingCrash : public Component {
 public:
  std::vector<std::shared_ptr<Material>> override_material;
  std::vector<Handle<GameObject>> image_stars;
  Handle<GameObject> hit_effects;
  Handle<GameObject> fail_effects;

  int starscount = 0;
  Handle<GameObject> hurdles;
  std::vector<std::shared_ptr<Material>> orignal_material;
  Handle<GameObject> barrier;

  // Hides the star images 0 to i.
  void stars(int i) {
    for (int k = 0; k <= i && k < static_cast<int>(image_stars.size()); ++k)
      if (GameObject* star = image_stars[static_cast<size_t>(k)].get()) star->setActive(false);
  }
  void hiteffectsfalse() { hit_effects->setActive(false); }
  void swap_material() {
    setMaterials(orignal_material);
    invoke("swap_material2", 0.5f);
  }
  void swap_material2() {
    setMaterials(override_material);
    invoke("swap_material", 0.5f);
  }
  void wait() {
    if (GameObject* b = barrier.get())
      if (auto* animator = b->getComponent<Animator>()) animator->setEnabled(true);
  }
  void failure() {
    fail_effects->setActive(false);
    self().report();
  }

 protected:
  void onCollisionEnter(const Collision& collision) override {
    GameObject* other = collision.gameObject ? collision.gameObject
                        : collision.collider ? &collision.collider->gameObject()
                                             : nullptr;
    if (other && other->compareTag(crash::kHurdleTag)) contact(*other, false);
  }
  void onTriggerEnter(Collider& other) override {
    if (other.gameObject().compareTag(crash::kBarrierTag)) contact(other.gameObject(), true);
  }

 private:
  Rule& self() { return static_cast<Rule&>(*this); }

  // A contact counts as a hit unless the same obstacle was touched less than a second before.
  void contact(GameObject& obstacle, bool isBarrier) {
    const float now = world().time().time();
    for (auto& [seen, at] : lastContact_) {
      if (seen.get() != &obstacle) continue;
      const bool sameHit = now - at < crash::kSameHitSeconds;
      at = now;
      if (sameHit) {
        log().info("crash: \"" + gameObject().name() + "\" still touching \"" + obstacle.name() + "\" at " +
                   std::to_string(now) + " s: the same hit");
        return;
      }
      hit(obstacle, isBarrier);
      return;
    }
    lastContact_.emplace_back(Handle<GameObject>(&obstacle), now);
    hit(obstacle, isBarrier);
  }

  void hit(GameObject& obstacle, bool isBarrier) {
    self().beforeHit();
    log().info("crash: \"" + gameObject().name() + "\" hit \"" + obstacle.name() + "\" at " +
               std::to_string(world().time().time()) + " s");
    hurdles = &obstacle;
    if (auto* mesh = obstacle.getComponent<MeshRenderer>()) {
      orignal_material = mesh->materials;
      mesh->materials = override_material;
    }
    Device& device = world().device();
    device.vibrate();
    hit_effects->setActive(true);
    if (isBarrier) {
      if (auto* animator = obstacle.getComponent<Animator>()) {
        barrier = &obstacle;
        animator->setEnabled(false);
        invoke("wait", 3);
      }
      device.vibrate();
    }
    if (starscount > crash::kStars - 1) {
      self().freeze();
      hit_effects->setActive(false);
      fail_effects->setActive(true);
      invoke("failure", 3);
    } else {
      stars(starscount);
    }
    ++starscount;
    invoke("swap_material", 0.5f);
    invoke("hiteffectsfalse", 1.5f);
  }

  void setMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    if (GameObject* o = hurdles.get())
      if (auto* mesh = o->getComponent<MeshRenderer>()) mesh->materials = materials;
  }

  std::vector<std::pair<Handle<GameObject>, float>> lastContact_;
};

// The fields and methods both crash rules register under their own names.
template <class T>
void parkingCrashFields(TypeBuilder<T>& t) {
  t.field("override_material", &T::override_material);
  t.field("image_stars", &T::image_stars);
  t.field("hit_effects", &T::hit_effects);
  t.field("fail_effects", &T::fail_effects);
  t.field("starscount", &T::starscount);
  t.field("hurdles", &T::hurdles);
  t.field("barrier", &T::barrier);
  t.method("stars", &T::stars);
  t.method("hiteffectsfalse", &T::hiteffectsfalse);
  t.method("swap_material", &T::swap_material);
  t.method("swap_material2", &T::swap_material2);
  t.method("wait", &T::wait);
  t.method("failure", &T::failure);
}

}  // namespace rh
