// SPDX-License-Identifier: MIT
// Floats the guide arrow over the vehicle the player drives now and keeps its LookatTarget aimed
// at the goal that matters now: along the route being driven (the scene's first active
// AutopilotRoute), the route point `routeAhead` metres on from where the vehicle is nearest it, so
// the arrow shows the way round each bend to the route's goal; a checkpoint on show that is nearer
// than that point, or any checkpoint on show where there is no route. Chains, hand-overs and
// checkpoints switch those objects on and off as they go, so the arrow follows them all without
// any of them knowing about it. It shows only while a player vehicle is under control.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "game/controls/camera_flip.h"
#include "game/controls/lookat_target.h"
#include "platform/mesh_renderer.h"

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
  float routeAhead = 8;        // m along the route from the vehicle to the point aimed at
  // From a view fixed to the vehicle (the cab's) that cannot see the arrow over the roof, the
  // arrow floats this far ahead of the camera (x right, y up, z ahead) at this share of its size.
  Vec3 viewOffset{0, 1.1f, 9};
  float viewScale = 0.6f;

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
  const Camera* vehicleView(GameObject& vehicle);
  GameObject* currentGoal();
  GameObject* routePointAhead(GameObject& route, Vec3 vehicle);
  float sinceLook_ = 0;
  // The objects with a checkpoint or a route, active or not, in scene order: searched for again
  // only once components were added, since a look through the whole scene ten times a second was
  // a tenth of a headless level's CPU.
  size_t candidatesAt_ = static_cast<size_t>(-1);
  std::vector<Handle<GameObject>> checkpoints_, routes_;
  // The route followed and the segment the vehicle was nearest at the last look.
  Handle<GameObject> routeOn_;
  size_t segment_ = 0;
  bool turned_ = false;  // reached the point where the route turns to back into its goal
  // The driven vehicle's camera views, looked up when the vehicle changes.
  Handle<GameObject> viewsOf_;
  Handle<CameraFlip> views_;
};

}  // namespace rh
