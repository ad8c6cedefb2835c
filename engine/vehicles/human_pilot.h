// SPDX-License-Identifier: MIT
// The human-like pilot: drives as a player does with the on-screen buttons. Every reaction time
// (0.2 s) it looks at where the vehicle is, where it points and how fast it goes, reads the route
// ahead (what the guide arrows show), and chooses which buttons to hold until the next look:
// steer left, right or neither, gas, brake, handbrake. It knows how fast the wheel turns while a
// steering button is held, as a player learns it, and nothing else of the vehicle.
// Pure, like the autopilot: it reads only the pose and speed it is handed. Needs the autopilot,
// whose line and speed plan it aims for.
#pragma once

#include <random>
#include <vector>

#include "engine/vehicles/autopilot.h"
#include "platform/math.h"

namespace rh {

struct HumanPilotDesc {
  AutopilotDesc line;         // the line and speeds aimed for
  float reactionSeconds = 0.2f;
  float steerSpeed = 2.5f;    // steer units per second the wheel turns while a button is held
  float speedMarginKmh = 1.5f;  // how far off the wanted speed before a pedal is pressed
  float pedalBrakeKmh = 4;    // slower than this the handbrake stops, not the brake (which would reverse)
  float anticipation = 0.2f;  // s ahead the pilot judges from: where the vehicle will be as a press acts
  // How far off a look may judge the vehicle's heading, either way, drawn afresh at every look from
  // `seed`: a newcomer aims roughly. 0 aims true.
  float aimErrorDeg = 0;
  unsigned seed = 1;

  static HumanPilotDesc forVehicle(const VehicleDesc& vehicle);
};

// What a player sees on the screen at a look, for a pilot that drives by it alone: the way the
// guide arrow points, and how far the view ahead (behind, while backing up) is clear.
struct PilotSight {
  bool arrow = false;   // the guide arrow shows
  float arrowYaw = 0;   // the way it points in the ground plane, radians (atan2(x, z))
  Vec3 arrowAt;         // where it floats
  float arrowReach = 8;  // m on from the arrow the way it shows is taken to lead
  float clearAhead = 1e30f;  // m from the bumper to the first thing in the way
};

// The buttons held from one look to the next.
struct PilotButtons {
  int steer = 0;  // -1 left, 0 none, +1 right
  bool gas = false;
  bool brake = false;  // brakes rolling forwards; from standstill it reverses
  bool handbrake = false;

  bool operator==(const PilotButtons&) const = default;
};

class HumanPilot {
 public:
  explicit HumanPilot(const HumanPilotDesc& desc = {});

  // As Autopilot::setRoute.
  void setRoute(std::vector<Vec3> route, Vec3 goal, float goalRadius, int reverseFrom = -1);
  // One look: the buttons to hold for the next reaction time. Given what the screen shows, the
  // pilot steers the way the guide arrow points (while it shows), slows for the turn it shows and
  // stops short of what is in the way; the route then serves only to stop at the goal it sees.
  PilotButtons decide(Vec3 position, Quat rotation, float speedKmh, const PilotSight* sight = nullptr);

  bool arrived() const { return line_.arrived(); }
  bool reversing() const { return line_.reversing(); }
  // As Autopilot's: where to wait short of a barrier, and the route being driven.
  void setHold(float distance) { line_.setHold(distance); }
  void clearHold() { line_.clearHold(); }
  const Autopilot& line() const { return line_; }
  const HumanPilotDesc& desc() const { return desc_; }

 private:
  int chooseSteer(float wanted) const;

  HumanPilotDesc desc_;
  Autopilot line_;
  float wheel_ = 0;  // where the pilot feels the wheel is, -1..1
  float lastYaw_ = 0;
  bool looked_ = false;
  PilotButtons held_;
  std::mt19937 aim_;
};

}  // namespace rh
