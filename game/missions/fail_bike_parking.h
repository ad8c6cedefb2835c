// The bike parking crash rule, on the player's motorbike: like the truck's, reporting to
// UiManagerBikeParking::OnFail. No sound; at failure the third child of the bike's first child (the
// rider) is switched off and the first body on the bike or above it is frozen.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace rh {

class FailBikeParking : public Component {
 public:
  static constexpr size_t kPartGroup = 0, kPartSwitchedOff = 2;

  std::vector<std::shared_ptr<Material>> override_material;
  std::vector<Handle<GameObject>> image_stars;
  Handle<GameObject> hit_effects;
  Handle<GameObject> fail_effects;

  int starscount = 0;
  Handle<GameObject> hurdles;
  std::vector<std::shared_ptr<Material>> orignal_material;
  Handle<GameObject> barrier;

  void stars(int i);
  void hiteffectsfalse();
  void swap_material();
  void swap_material2();
  void wait();
  void failure();

 protected:
  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;

 private:
  void hitStep(GameObject& obstacle, bool isBarrier);
};

}  // namespace rh
