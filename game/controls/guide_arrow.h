// Floats the guide arrow over the vehicle the player drives now and keeps its LookatTarget aimed
// at the goal that matters now: the next checkpoint while one shows, else the goal of the route
// being driven (the scene's first active AutopilotRoute ends there). Chains, hand-overs and
// checkpoints switch those objects on and off as they go, so the arrow follows them all without
// any of them knowing about it. It shows only while a player vehicle is under control.
#pragma once

#include "platform/component.h"
#include "game/controls/lookat_target.h"

namespace rh {

class GuideArrow : public Component {
 public:
  Handle<LookatTarget> arrow;  // a child; its DummyArrow is a sibling, so both share this frame
  // Where the arrow floats, per kind of vehicle, in metres from the vehicle's origin along its
  // heading (x right, y up, z ahead), and how large it is: clear of the roof, and low enough for
  // that vehicle's camera to look down on it.
  Vec3 carOffset{0, 2.3f, 0.5f};
  Vec3 truckOffset{0, 4.4f, 0};
  Vec3 bikeOffset{0, 0.6f, 4};
  float carSize = 0.9f;
  float truckSize = 1.6f;
  float bikeSize = 0.7f;
  float retargetEvery = 0.1f;  // seconds of game time between looks for the goal

  // The goal the arrow points at now (empty while it is hidden).
  GameObject* goal() const { return arrow.get() ? arrow.get()->Target.get() : nullptr; }
  // Looks for the goal at once, as the next look would.
  void Retarget();

 protected:
  void start() override;
  void update() override;

 private:
  struct Placement {
    Vec3 offset;
    float size;
  };
  GameObject* drivenVehicle(Placement& where) const;
  float sinceLook_ = 0;
};

}  // namespace rh
