// SPDX-License-Identifier: MIT
// The human-like pilot's choice of buttons: the steering button whose effect over the next
// reaction time comes nearest the steering the line asks for, and the pedal that brings the speed
// towards the planned one. Needs the autopilot.
#include "engine/vehicles/human_pilot.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {
constexpr float kClearance = 1.0f;  // m a pilot stops short of what it sees in the way
constexpr float kTouching = 0.4f;  // m: nearer than this, the pilot backs off what is in the way
constexpr float kCreepKmh = 3;      // the pace it edges on at towards something in the way
constexpr float kSlightBend = 10 * kDegToRad;  // the arrow's angle off the heading a pilot takes at speed
}  // namespace

HumanPilotDesc HumanPilotDesc::forVehicle(const VehicleDesc& v) {
  HumanPilotDesc d;
  d.line = AutopilotDesc::forVehicle(v);
  // A player drives a little more gently than the autopilot.
  d.line.cruiseSpeedKmh *= 0.7f;
  d.line.cornerAccel *= 0.6f;
  d.line.brakeDecel *= 0.85f;
  // A player watches the lane close ahead and judges from where the vehicle will be (see
  // `anticipation`), so the line hugs the lane's middle instead of cutting corners.
  if (v.maxSteerAngle > 0.05f)
    d.line.lookaheadMin = std::max(4.0f, 0.6f * d.line.wheelbase / std::tan(v.maxSteerAngle));
  d.line.lookaheadTime = 0.2f;
  d.steerSpeed = v.steerSpeed;
  return d;
}

HumanPilot::HumanPilot(const HumanPilotDesc& desc) : desc_(desc), line_(desc.line), aim_(desc.seed) {}

void HumanPilot::setRoute(std::vector<Vec3> route, Vec3 goal, float goalRadius, int reverseFrom) {
  line_.setRoute(std::move(route), goal, goalRadius, reverseFrom);
  wheel_ = 0;
  held_ = {};
  looked_ = false;
}

// Mean wheel position over one reaction time while `button` is held, starting from `wheel`, and
// where the wheel ends.
namespace {
void hold(float wheel, int button, float rate, float seconds, float& mean, float& end) {
  const int n = 8;
  float w = wheel, sum = 0;
  for (int i = 0; i < n; ++i) {
    float step = rate * seconds / n;
    w += std::clamp(static_cast<float>(button) - w, -step, step);
    sum += w;
  }
  mean = sum / n;
  end = w;
}
}  // namespace

int HumanPilot::chooseSteer(float wanted) const {
  int best = 0;
  float bestError = 1e9f;
  for (int button : {held_.steer, 0, -1, 1}) {
    float mean, end;
    hold(wheel_, button, desc_.steerSpeed, desc_.reactionSeconds, mean, end);
    float error = std::fabs(mean - wanted);
    if (error < bestError - 0.02f) {
      bestError = error;
      best = button;
    }
  }
  return best;
}

PilotButtons HumanPilot::decide(Vec3 position, Quat rotation, float speedKmh, const PilotSight* sight) {
  // Judge from where the vehicle will be once a press takes effect: on along its heading, turning
  // as fast as it turned since the last look.
  Vec3 fwd = rotation * Vec3::forward();
  const float yaw = std::atan2(fwd.x, fwd.z);
  float turn = 0;
  if (looked_) turn = std::remainder(yaw - lastYaw_, 2.0f * kPi) / desc_.reactionSeconds;
  lastYaw_ = yaw;
  looked_ = true;
  const float tau = desc_.anticipation;
  const float aheadYaw = yaw + turn * tau;
  const float midYaw = yaw + turn * tau * 0.5f;
  const Vec3 aheadPos = position + Vec3{std::sin(midYaw), 0, std::cos(midYaw)} * (speedKmh / 3.6f * tau);
  float aimError = 0;
  if (desc_.aimErrorDeg > 0) aimError = std::uniform_real_distribution<float>(-desc_.aimErrorDeg, desc_.aimErrorDeg)(aim_);
  const Quat aheadRot = Quat::euler(0, aheadYaw * kRadToDeg + aimError, 0);
  const VehicleInput want = line_.drive(aheadPos, aheadRot, speedKmh, desc_.reactionSeconds);
  float wantSteer = want.steer;
  float wanted = line_.targetSpeedKmh();
  const bool reverse = line_.reversing();
  if (sight && sight->arrow && !line_.arrived()) {
    // The arrow shows the way: aim at where it leads, judging the heading as roughly as ever.
    const float reach = std::max(1.0f, sight->arrowReach);
    const Vec3 way{std::sin(sight->arrowYaw), 0, std::cos(sight->arrowYaw)};
    // Nearer than that, the goal itself is in sight: it aims at it.
    const Vec3 goal = line_.path().back();
    const bool goalNear = std::hypot(goal.x - position.x, goal.z - position.z) < reach && !reverse;
    const Vec3 aim = goalNear ? goal : sight->arrowAt + way * reach;
    wantSteer = line_.steerToward(aheadPos, aheadRot, speedKmh, aim);
    // A sharp turn, seen as the arrow's angle to the vehicle on the screen: slow to take the arc
    // to where it leads. A slight bend is taken at speed.
    const float travelYaw = yaw + (reverse ? kPi : 0.0f);
    const Vec3 to = aim - position;
    const float off = std::fabs(std::remainder(std::atan2(to.x, to.z) - travelYaw, 2.0f * kPi));
    if (off > kSlightBend) {
      const float radius = std::hypot(to.x, to.z) / (2.0f * std::sin(std::min(off, 0.5f * kPi)));
      wanted = std::min(wanted, std::sqrt(desc_.line.cornerAccel * radius) * 3.6f);
    }
  }
  if (sight && sight->clearAhead < 1e29f) {
    // Something in the way ahead, short of the goal in sight: slow so as to stop a little short of
    // it, creeping on while there is room, as a player edges round it.
    const Vec3 toGoal = line_.path().back() - Vec3{position.x, 0, position.z};
    if (std::hypot(toGoal.x, toGoal.z) > sight->clearAhead + kClearance) {
      const float room = std::max(0.0f, sight->clearAhead - kClearance);
      const float creep = sight->clearAhead > kTouching ? kCreepKmh : 0.0f;
      wanted = std::min(wanted, std::max(creep, std::sqrt(2.0f * desc_.line.brakeDecel * room) * 3.6f));
    }
  }
  // Against something in the way: the other pedal backs off it, the wheel turned the other way, so
  // the next go forward points more the way the arrow shows.
  const bool blocked = sight && sight->clearAhead < kTouching && !line_.arrived() && !line_.holding();
  if (blocked) wantSteer = -wantSteer;
  PilotButtons b;
  b.steer = chooseSteer(wantSteer);
  float mean, end;
  hold(wheel_, b.steer, desc_.steerSpeed, desc_.reactionSeconds, mean, end);
  wheel_ = end;

  const float travel = reverse ? -speedKmh : speedKmh;  // along the way it means to go
  // "Forwards" and "backwards" pedals: gas drives on, brake backs up once stopped; each brakes
  // while rolling the other way.
  bool onwards = false, slow = false;
  if (line_.arrived()) {
    slow = true;
  } else if (travel < -0.5f) {
    onwards = true;  // rolling the wrong way: the pedal of the way it means to go brakes first
  } else if (travel < wanted - desc_.speedMarginKmh) {
    onwards = true;
  } else if (travel > wanted + desc_.speedMarginKmh) {
    slow = true;
  }
  if (line_.holding() && wanted < 0.5f) slow = true;  // waiting at a barrier: stay put
  if (blocked) {
    (reverse ? b.gas : b.brake) = true;
  } else if (onwards) {
    (reverse ? b.brake : b.gas) = true;
  } else if (slow) {
    // The opposite pedal brakes only while rolling well; slower, it would set off the other way.
    if (travel > desc_.pedalBrakeKmh) (reverse ? b.gas : b.brake) = true;
    else if (wanted < 0.5f || line_.arrived()) b.handbrake = true;
  }
  held_ = b;
  return b;
}

}  // namespace rh
