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
  // Metres above the vehicle's origin, clear of its roof and low enough for the follow camera to
  // look down on it.
  float carHeight = 2.6f;
  float truckHeight = 5.2f;
  float bikeHeight = 2.4f;
  float retargetEvery = 0.1f;  // seconds of game time between looks for the goal

  // The goal the arrow points at now (empty while it is hidden).
  GameObject* goal() const { return arrow.get() ? arrow.get()->Target.get() : nullptr; }
  // Looks for the goal at once, as the next look would.
  void Retarget();

 protected:
  void start() override;
  void update() override;

 private:
  GameObject* drivenVehicle(float& height) const;
  float sinceLook_ = 0;
};

}  // namespace rh
