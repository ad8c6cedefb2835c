// SPDX-License-Identifier: MIT
// Route following (pure pursuit), speed planning for corners and the goal, and the stop in the
// goal. Needs platform/math.h and the vehicle presets.
#include "engine/vehicles/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicles/car.h"
#include "engine/vehicles/motorbike.h"

namespace rh {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

AutopilotDesc AutopilotDesc::forVehicle(const VehicleDesc& v) {
  AutopilotDesc d;
  float frontZ = 0, rearZ = 0;
  int fronts = 0, rears = 0;
  for (const WheelDesc& w : v.wheels) {
    if (w.steered) {
      frontZ += w.position.z;
      ++fronts;
    } else {
      rearZ += w.position.z;
      ++rears;
    }
  }
  if (fronts && rears) d.wheelbase = std::max(0.5f, std::fabs(frontZ / fronts - rearZ / rears));
  d.maxSteerAngle = v.maxSteerAngle;
  // Looking less far ahead than the turning circle starts each turn too late and runs wide.
  if (v.maxSteerAngle > 0.05f) d.lookaheadMin = std::max(4.0f, 1.2f * d.wheelbase / std::tan(v.maxSteerAngle));
  d.highSpeedSteerAngle = v.highSpeedSteerAngle;
  d.steerFadeSpeedKmh = v.steerFadeSpeedKmh;
  const bool heavy = v.mass > 5000;
  d.cruiseSpeedKmh = std::min(heavy ? 45.0f : 55.0f, 0.5f * v.topSpeedKmh);
  d.cornerAccel = heavy ? 2.0f : 3.0f;
  d.cornerRadius = heavy ? 11.0f : 9.0f;
  d.brakeDecel = std::clamp(0.45f * v.maxBrakeForce / std::max(1.0f, v.mass), 1.5f, 3.5f);
  d.reverseSpeedKmh = 0.8f * v.reverseTopSpeedKmh;
  if (rears) d.rearAxle = rearZ / rears;
  return d;
}

AutopilotDesc AutopilotDesc::car() { return forVehicle(CarDesc::car()); }
AutopilotDesc AutopilotDesc::truck() { return forVehicle(CarDesc::truck()); }
AutopilotDesc AutopilotDesc::tanker() { return forVehicle(CarDesc::tanker()); }
AutopilotDesc AutopilotDesc::bike() {
  AutopilotDesc d = forVehicle(MotorbikeDesc{});
  d.cornerAccel = 2.5f;  // keeps the lean well inside the balance limit
  return d;
}

Autopilot::Autopilot(const AutopilotDesc& desc) : desc_(desc) {}

void Autopilot::setRoute(std::vector<Vec3> route, Vec3 goal, float goalRadius, int reverseFrom) {
  path_.clear();
  std::vector<bool> backwards;  // the point is reached in reverse
  auto add = [&](Vec3 p, bool back) {
    p = flat(p);
    if (!path_.empty() && distance(path_.back(), p) <= 0.01f) return;
    path_.push_back(p);
    backwards.push_back(back);
  };
  for (size_t i = 0; i < route.size(); ++i) add(route[i], reverseFrom >= 0 && static_cast<int>(i) >= reverseFrom);
  goal_ = flat(goal);
  add(goal_, reverseFrom >= 0);
  if (path_.empty()) path_.push_back(goal_), backwards.push_back(false);
  distance_.assign(path_.size(), 0);
  for (size_t i = 1; i < path_.size(); ++i) distance_[i] = distance_[i - 1] + distance(path_[i - 1], path_[i]);
  turn_.assign(path_.size(), 0);
  for (size_t i = 1; i + 1 < path_.size(); ++i) {
    Vec3 in0 = (path_[i] - path_[i - 1]).normalized();
    Vec3 out0 = (path_[i + 1] - path_[i]).normalized();
    turn_[i] = std::acos(std::clamp(dot(in0, out0), -1.0f, 1.0f));
  }
  // A leg ends where the direction of travel changes: at the last point reached the old way.
  legs_.clear();
  for (size_t i = 1; i < path_.size(); ++i)
    if (backwards[i] != backwards[i - 1]) legs_.push_back({i - 1, backwards[i - 1]});
  legs_.push_back({path_.size() - 1, backwards.back()});
  goalRadius_ = std::max(0.1f, goalRadius);
  restart();
}

void Autopilot::restart() {
  segment_ = 0;
  progress_ = 0;
  targetSpeed_ = 0;
  inGoal_ = false;
  arrived_ = false;
  leg_ = 0;
}

size_t Autopilot::legEnd() const { return leg_ < legs_.size() ? legs_[leg_].end : path_.size() - 1; }

float Autopilot::remainingDistance() const {
  return distance_.empty() ? 0.0f : std::max(0.0f, distance_.back() - progress_);
}

Vec3 Autopilot::pointAt(float d) const {
  if (path_.empty()) return goal_;
  if (d <= 0) return path_.front();
  for (size_t i = 1; i < path_.size(); ++i)
    if (d <= distance_[i]) {
      float len = distance_[i] - distance_[i - 1];
      float t = len > 1e-6f ? (d - distance_[i - 1]) / len : 0.0f;
      return lerp(path_[i - 1], path_[i], t);
    }
  return path_.back();
}

float Autopilot::steerLimit(float speed) const {
  if (!desc_.speedSensitiveSteering) return desc_.maxSteerAngle;
  float t = std::clamp(std::fabs(speed) * 3.6f / std::max(1.0f, desc_.steerFadeSpeedKmh), 0.0f, 1.0f);
  return lerp(desc_.maxSteerAngle, desc_.highSpeedSteerAngle, t);
}

float Autopilot::lookaheadAt(float speedKmh) const {
  return desc_.lookaheadMin * (legReverse() ? 0.6f : 1.0f) + desc_.lookaheadTime * std::fabs(speedKmh / 3.6f);
}

float Autopilot::steerToward(Vec3 position, Quat rotation, float speedKmh, Vec3 target) const {
  // Backing up, the rear axle leads and the look-ahead is measured from it.
  const bool reverse = legReverse();
  const Vec3 pos = flat(position);
  const Vec3 heading = flat(rotation * Vec3::forward());
  const Vec3 from = reverse ? pos + heading.normalized() * desc_.rearAxle : pos;
  Vec3 local = rotation.conjugate() * (flat(target) - from);
  local.y = 0;
  const float ahead = reverse ? -local.z : local.z;
  const float ld = std::max(0.5f, local.length());
  float steerAngle;
  if (ahead <= 0.05f * ld) {
    steerAngle = local.x >= 0 ? desc_.maxSteerAngle : -desc_.maxSteerAngle;  // behind: full lock towards it
  } else {
    // The same curvature law serves both ways: steering right swings the leading axle right.
    steerAngle = std::atan(2.0f * desc_.wheelbase * local.x / (ld * ld));
  }
  return std::clamp(steerAngle / std::max(1e-3f, steerLimit(speedKmh / 3.6f)), -1.0f, 1.0f);
}

VehicleInput Autopilot::drive(Vec3 position, Quat rotation, float speedKmh, float dt) {
  (void)dt;
  VehicleInput in;
  if (path_.empty()) {
    in.brake = 1;
    in.handbrake = 1;
    return in;
  }
  const Vec3 pos = flat(position);
  const float speed = speedKmh / 3.6f;

  const bool reverse = legReverse();
  const size_t end = legEnd();
  const bool lastLeg = leg_ + 1 >= legs_.size();
  // Speed along the direction of travel.
  const float travel = reverse ? -speed : speed;

  // Progress along the leg: the closest point on this segment or a later one, never backwards.
  float bestDist = 1e30f, bestProgress = progress_;
  size_t bestSegment = segment_;
  for (size_t s = segment_; s + 1 <= end && s < segment_ + 4; ++s) {
    Vec3 a = path_[s], b = path_[s + 1];
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    float t = len2 > 1e-9f ? std::clamp(dot(pos - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    float d = distance(pos, a + ab * t);
    if (d < bestDist - 1e-4f) {
      bestDist = d;
      bestSegment = s;
      bestProgress = distance_[s] + t * std::sqrt(len2);
    }
  }
  segment_ = bestSegment;
  progress_ = std::max(progress_, bestProgress);

  const Vec3 legGoal = path_[end];
  const float toGoal = distance(pos, goal_);
  inGoal_ = lastLeg && toGoal <= goalRadius_;
  const float legLeft = std::max(0.0f, distance_[end] - progress_);
  const float remaining = lastLeg ? std::max(legLeft, toGoal) : legLeft;

  // Stopped at a turning point: on to the next leg, the other way.
  if (!lastLeg && legLeft <= desc_.cuspTolerance && std::fabs(speedKmh) < 1.5f) {
    ++leg_;
    segment_ = end;
    progress_ = distance_[end];
    in.brake = 1;
    targetSpeed_ = 0;
    return in;
  }

  // Pure pursuit on the look-ahead point (the leg's end once it is closer than that).
  const float lookahead = lookaheadAt(speedKmh);
  Vec3 target = remaining <= lookahead ? legGoal : pointAt(progress_ + lookahead);
  in.steer = steerToward(position, rotation, speedKmh, target);

  // Speed plan: cruise, but slow enough to make each corner ahead and to stop at the leg's end.
  float vt = (reverse ? desc_.reverseSpeedKmh : desc_.cruiseSpeedKmh) / 3.6f;
  const float a = desc_.brakeDecel;
  const float stopShort = lastLeg ? 0.25f * goalRadius_ : 0.0f;
  vt = std::min(vt, std::sqrt(2.0f * a * std::max(0.0f, remaining - stopShort)));
  if (!lastLeg) vt = std::max(vt, std::min(0.6f, 0.5f * legLeft));  // creep up to the turning point
  for (size_t i = segment_ + 1; i + 1 <= end && i + 1 < path_.size(); ++i) {
    float dist = distance_[i] - progress_;
    if (dist > 80.0f) break;
    const float angle = turn_[i];
    if (angle < 0.05f) continue;
    float radius = desc_.cornerRadius * (kPi * 0.5f) / angle;
    float vCorner = std::sqrt(desc_.cornerAccel * radius);
    // Be at corner speed a little before the corner point, where the turn starts.
    float before = std::max(0.0f, dist - lookahead);
    vt = std::min(vt, std::sqrt(vCorner * vCorner + 2.0f * a * before));
  }
  if (inGoal_ || (!lastLeg && legLeft <= 0.2f)) vt = 0;
  // Waiting short of a barrier: slow so as to stop at the hold point, and stay there.
  const float toHold = hold_ - progress_;
  const bool held = hold_ < kNoHold && toHold < remaining;
  if (held) vt = toHold <= 0.3f ? 0.0f : std::min(vt, std::sqrt(2.0f * a * (toHold - 0.3f)));
  targetSpeed_ = vt;

  const float error = vt - travel;
  if (inGoal_ && std::fabs(speedKmh) < desc_.stopSpeedKmh) {
    arrived_ = true;
  } else if (!inGoal_) {
    arrived_ = false;
  }
  if (arrived_) {
    in.throttle = 0;
    in.brake = 1;
    in.handbrake = 1;
    return in;
  }
  const float gear = reverse ? -1.0f : 1.0f;
  if (held && vt == 0 && std::fabs(speedKmh) < desc_.stopSpeedKmh) {
    in.brake = 1;
    in.handbrake = 1;
  } else if (travel < -0.3f) {
    // Rolling the wrong way: brake first.
    in.brake = 1;
  } else if (error > 0) {
    in.throttle = gear * std::clamp(0.15f + 0.5f * error, 0.0f, 1.0f);
  } else if (error < -0.5f) {
    in.brake = std::clamp(0.5f * (-error - 0.5f) + (vt == 0 ? 0.5f : 0.0f), 0.0f, 1.0f);
  }
  return in;
}

}  // namespace rh
