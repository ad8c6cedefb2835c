// The truck parking crash rule, on the player's truck: obstacles cost stars, the fourth counted
// contact fails the level 3 s later through UiManagerParking::OnFail. Plays the crash sound of the
// truck's own audio source on every hit and switches off the truck's eighth child at failure.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"

namespace rh {

class Fail : public Component {
 public:
  static constexpr size_t kPartSwitchedOff = 7;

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
