// SPDX-License-Identifier: MIT
// Rough ground before a level's edge (long grass, gravel): a strip whose trigger volume holds
// every vehicle inside it back, so one that leaves the road at full speed reaches the hedge or
// the hills at a crawl and stops there gently, and a motorbike's rider stays on. Heading out
// toward the edge (this object's forward, +Z, seen from above) or along the strip, a vehicle is
// held to `crawlSpeed`; heading straight back to the road it drives out at up to `roughSpeed`.
// Cars, trucks, trailers and motorbikes alike, through their controllers (GroundDrag). Sits on
// the strip, with its trigger box.
#pragma once

#include <vector>

#include "platform/component.h"

namespace rh {

class RoughGround : public Component {
 public:
  float crawlSpeed = 2;  // m/s, heading out toward the edge or along the strip
  float roughSpeed = 8;  // m/s, heading straight back toward the road
  float decel = 60;      // m/s^2 a faster vehicle slows by

  // Vehicles inside the volume now.
  int vehiclesInside() const { return static_cast<int>(inside_.size()); }

 protected:
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void fixedUpdate() override;
  void onDisable() override { inside_.clear(); }

 private:
  struct Inside {
    Handle<GameObject> vehicle;
    int colliders = 0;  // of the vehicle's colliders in the volume
  };
  std::vector<Inside> inside_;
};

}  // namespace rh
