// The crash rule both parking modes share: every counted contact with an obstacle ("Hurdles"
// bodies, "barrier" triggers) costs a star, flashes the obstacle, shakes the device and shows the
// hit effect; the fourth counted contact freezes the vehicle and fails the level 3 s later.
// `Rule` is the mode's crash component (Fail, FailBikeParking), which holds the fields by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/assets.h"
#include "platform/device.h"
#include "platform/mesh_renderer.h"
#include "platform/world.h"

namespace rh::crash {

inline constexpr const char* kHurdleTag = "Hurdles";
inline constexpr const char* kBarrierTag = "barrier";
inline constexpr int kStars = 3;

// Hides the star images 0 to i.
template <class Rule>
void hideStars(Rule& r, int i) {
  for (int k = 0; k <= i && k < static_cast<int>(r.image_stars.size()); ++k)
    if (GameObject* star = r.image_stars[static_cast<size_t>(k)].get()) star->setActive(false);
}

// The hit step. `beforeHit` runs first (the truck's crash sound); `freeze` switches off the named
// part of the vehicle and makes its body kinematic.
template <class Rule, class BeforeHit, class Freeze>
void hit(Rule& r, GameObject& obstacle, bool isBarrier, BeforeHit&& beforeHit, Freeze&& freeze) {
  beforeHit();
  r.log().info("crash: \"" + r.gameObject().name() + "\" hit \"" + obstacle.name() + "\" at " +
               std::to_string(r.world().time().time()) + " s");
  r.hurdles = &obstacle;
  if (auto* mesh = obstacle.getComponent<MeshRenderer>()) {
    r.orignal_material = mesh->materials;
    mesh->materials = r.override_material;
  }
  Device& device = r.world().device();
  device.vibrate();
  r.hit_effects->setActive(true);
  if (isBarrier) {
    if (auto* animator = obstacle.getComponent<Animator>()) {
      r.barrier = &obstacle;
      animator->setEnabled(false);
      r.invoke("wait", 3);
    }
    device.vibrate();
  }
  if (r.starscount > kStars - 1) {
    freeze();
    r.hit_effects->setActive(false);
    r.fail_effects->setActive(true);
    r.invoke("failure", 3);
  } else {
    r.stars(r.starscount);
  }
  ++r.starscount;
  r.invoke("swap_material", 0.5f);
  r.invoke("hiteffectsfalse", 1.5f);
}

template <class Rule>
void setMaterials(Rule& r, const std::vector<std::shared_ptr<Material>>& materials) {
  if (GameObject* o = r.hurdles.get())
    if (auto* mesh = o->getComponent<MeshRenderer>()) mesh->materials = materials;
}

}  // namespace rh::crash
