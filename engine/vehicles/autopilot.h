// SPDX-License-Identifier: MIT
// The autopilot: a driver that follows a route to a goal and stops inside it, giving the same
// inputs a player gives (throttle, brake, handbrake, steer). Pure: it reads only the pose and speed
// it is handed, so it drives any vehicle (car, truck, tanker, motorbike) and replays the same.
// Needs platform/math.h and VehicleDesc (for the steering geometry of the vehicle driven).
//
// Steering is pure pursuit on a point a speed-dependent distance ahead on the route; the speed is
// planned so the vehicle slows for each corner (by its angle) and for the goal, then holds still
// on the handbrake once stopped inside the goal radius. The route is followed in the ground plane
// (X and Z); heights are ignored. A route may end in reverse (a bay backed into): the points from
// `reverseFrom` on are driven backwards, after a stop at the last point driven forwards.
#pragma once

#include <vector>

#include "engine/vehicles/vehicle.h"
#include "engine/vehicles/vehicle_input.h"
#include "platform/math.h"

namespace rh {

struct AutopilotDesc {
  // Steering geometry of the vehicle (steer input 1 = maxSteerAngle at walking pace, fading to
  // highSpeedSteerAngle at steerFadeSpeedKmh when speedSensitiveSteering).
  float wheelbase = 2.6f;
  float maxSteerAngle = 0.6f;
  float highSpeedSteerAngle = 0.12f;
  float steerFadeSpeedKmh = 110;
  bool speedSensitiveSteering = true;
  // Driving style
  float cruiseSpeedKmh = 50;
  float cornerAccel = 3.0f;      // m/s^2 sideways allowed through corners
  float cornerRadius = 9.0f;     // m, radius driven through a right-angle corner (sharper: tighter)
  float brakeDecel = 3.0f;       // m/s^2 planned when slowing down
  float lookaheadMin = 4.0f;     // m
  float lookaheadTime = 0.7f;    // s of travel added to the look-ahead distance
  float stopSpeedKmh = 1.0f;     // below this inside the goal counts as stopped
  float reverseSpeedKmh = 8;     // cruise while backing up
  float rearAxle = -1.3f;        // m along the body from its origin to the rear axle (backing up pivots there)
  float cuspTolerance = 1.5f;    // m short of the turning point at which a stop there counts

  // Steering geometry from a vehicle, driving style by its weight.
  static AutopilotDesc forVehicle(const VehicleDesc& vehicle);
  static AutopilotDesc car();
  static AutopilotDesc truck();
  static AutopilotDesc tanker();
  static AutopilotDesc bike();
};

class Autopilot {
 public:
  explicit Autopilot(const AutopilotDesc& desc = {});

  // Points to drive through, in order, then the goal; the vehicle stops within goalRadius of goal.
  // With reverseFrom >= 0, route points from that index on (and the goal) are driven in reverse,
  // after stopping at route point reverseFrom - 1.
  void setRoute(std::vector<Vec3> route, Vec3 goal, float goalRadius, int reverseFrom = -1);
  // The inputs for this step, from the vehicle's pose and signed forward speed.
  VehicleInput drive(Vec3 position, Quat rotation, float speedKmh, float dt);
  // Pure pursuit: the steer input that turns the vehicle onto an arc through `target` (backing up,
  // from the rear axle), within the steering the speed allows. And how far ahead the autopilot
  // aims at that speed on the leg it drives.
  float steerToward(Vec3 position, Quat rotation, float speedKmh, Vec3 target) const;
  float lookaheadAt(float speedKmh) const;
  // Back to the start of the route.
  void restart();
  // Keeps the vehicle's origin short of `distance` along the route (a closed barrier ahead) until
  // clearHold(); it stops there on the brakes and the handbrake.
  void setHold(float distance) { hold_ = distance; }
  void clearHold() { hold_ = kNoHold; }
  bool holding() const { return hold_ < kNoHold; }

  bool inGoal() const { return inGoal_; }
  bool arrived() const { return arrived_; }  // stopped inside the goal
  float remainingDistance() const;           // along the route, m
  float targetSpeedKmh() const { return targetSpeed_ * 3.6f; }  // along the direction of travel
  bool reversing() const { return legReverse(); }
  const AutopilotDesc& desc() const { return desc_; }
  float progress() const { return progress_; }              // along the route, m
  const std::vector<Vec3>& path() const { return path_; }  // the route then the goal, at y = 0

  static constexpr float kNoHold = 1e30f;

 private:
  Vec3 pointAt(float distance) const;
  float steerLimit(float speed) const;
  size_t legEnd() const;  // index of the last point of the leg being driven
  bool legReverse() const { return leg_ < legs_.size() && legs_[leg_].reverse; }

  struct Leg {
    size_t end;  // index of its last point
    bool reverse;
  };

  AutopilotDesc desc_;
  std::vector<Vec3> path_;       // route then goal, flattened to y = 0
  std::vector<float> distance_;  // along-route distance of each point
  std::vector<float> turn_;      // the angle the route turns through at each point, in radians
  std::vector<Leg> legs_;        // runs of one direction of travel; the last ends at the goal
  size_t leg_ = 0;
  Vec3 goal_;
  float goalRadius_ = 2;
  size_t segment_ = 0;
  float progress_ = 0;
  float targetSpeed_ = 0;
  float hold_ = kNoHold;
  bool inGoal_ = false;
  bool arrived_ = false;
};

}  // namespace rh
