// SPDX-License-Identifier: MIT
// The vehicle package: car controller (trucks, tankers, cars), motorbike controller, their cameras,
// the on-screen and keyboard driving inputs with the steering modes, and the autopilot.
//
// Every driver fills the same small set of inputs on the vehicle (throttle, brake, handbrake,
// steer): the keyboard and game controllers, the on-screen controls and the autopilot alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui_selectable.h"
#include "platform/vehicle_types.h"

namespace rh {


class CarController : public Component {
 public:
  VehicleKind kind = VehicleKind::Car;
  bool canControl = true;        // false: inputs are ignored and the vehicle rolls to a stop
  bool playerVehicle = true;     // becomes the active player vehicle when enabled
  float engineVolume = 0.6f;

  // Inputs, -1..1 (throttle below 0 reverses once stopped) and 0..1; the drivers write them.
  float throttleInput = 0;
  float brakeInput = 0;
  float handbrakeInput = 0;
  float steerInput = 0;
  // How far the steered wheels are turned, rad, positive to the right, as the vehicle began its
  // latest physics step (read-only: what a recorded session checks the keys against).
  float wheelAngle = 0;

  float speedKmh() const;  // signed, forward
  float revs() const;      // 0..1, for the engine sound
  // Upright, a little above where it is now, keeping its heading, at rest.
  void resetPosition();
  // Upright and at rest at `position`, facing `yaw` rad (0 along +Z): back on the road.
  // Returns where the vehicle now is (its position when it has no body yet).
  Vec3 putBack(Vec3 position, float yaw);
  // Rough ground under the vehicle for the coming physics step (RoughGround calls it from its
  // fixedUpdate): see GroundDrag. Nothing happens before the vehicle has its body.
  void holdBack(const GroundDrag& drag);
  // Hands the vehicle to the autopilot (or back): autopilot inputs win over the player's.
  bool autopilot = false;

  // The vehicle the player drives now (the last player car enabled); nullptr when none.
  static CarController* activePlayer();

  // Vehicle-side, engine only.
  void* dynamics = nullptr;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;
};

// Third-person follow camera of the vehicle package, with one global instance.
class FollowCamera : public Component {
 public:
  static Handle<FollowCamera> instance;
  Handle<GameObject> target;  // the player car it follows
  float distance = 9;
  float height = 3.5f;
  float pitchAngle = 12;  // degrees the camera looks down at the target
  float smoothing = 5;

  void setTarget(GameObject* t) { target = t; }
  GameObject* currentTarget() const { return target.get(); }

 protected:
  void awake() override;
  void lateUpdate() override;
};

class MotorbikeController : public Component {
 public:
  bool canControl = true;
  float throttleInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  bool autopilot = false;
  float wheelAngle = 0;  // as CarController's

  float speedKmh() const;
  bool crashed() const;
  int crashCount() const;
  void resetBike();
  Vec3 putBack(Vec3 position, float yaw);  // as CarController's
  void holdBack(const GroundDrag& drag);    // as CarController's
  // The rider-crash reaction: called once when a hard impact or a tilt past the limit throws the
  // rider off. The game attaches its fall hook here.
  void addCrashListener(std::function<void()> fn) { crashListeners_.push_back(std::move(fn)); }

  static MotorbikeController* activePlayer();

  void* dynamics = nullptr;
  std::vector<std::function<void()>> crashListeners_;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;
};

// The motorbike package's camera.
class MotorbikeCamera : public Component {
 public:
  Handle<GameObject> target;
  float distance = 5;
  float height = 2.2f;

 protected:
  void lateUpdate() override;
};

// On-screen driving controls: left/right (or a steering wheel, or tilt), gas, brake and handbrake,
// feeding the active player vehicle. Button objects call these methods on press and release.
class VehicleControls : public Component {
 public:
  Handle<GameObject> steerButtons;  // shown in TouchButtons mode
  Handle<GameObject> steeringWheel; // shown in SteeringWheel mode
  void LeftDown() { left_ = true; }
  void LeftUp() { left_ = false; }
  void RightDown() { right_ = true; }
  void RightUp() { right_ = false; }
  void GasDown() { gas_ = true; }
  void GasUp() { gas_ = false; }
  void BrakeDown() { brake_ = true; }
  void BrakeUp() { brake_ = false; }
  void HandbrakeDown() { handbrake_ = true; }
  void HandbrakeUp() { handbrake_ = false; }
  void setWheel(float v) { wheel_ = v; }  // -1..1, from the on-screen wheel

 protected:
  void update() override;
  void onDisable() override;

 private:
  bool left_ = false, right_ = false, gas_ = false, brake_ = false, handbrake_ = false;
  float wheel_ = 0, tilt_ = 0;
};

// The on-screen steering wheel: dragged round like a real one (full lock at maxAngle either way),
// it springs back to the centre when let go and feeds VehicleControls::setWheel. A mark on its rim
// (`knob`) shows how far it is turned. Sits on the wheel's image.
class SteeringWheelInput : public Selectable {
 public:
  Handle<VehicleControls> controls;  // the nearest one among its parents when left empty
  Handle<RectTransform> knob;
  float maxAngle = 135;     // degrees of wheel turn for full lock
  float returnSpeed = 540;  // degrees per second back to the centre once released
  float angle = 0;          // degrees, positive to the right

 protected:
  void update() override;
  void pointerDown(const UiPointer& p) override;
  void pointerDrag(const UiPointer& p) override;
  void pointerUp(const UiPointer& p, bool click) override;

 private:
  float pointerAngle(const UiPointer& p) const;
  int holder_ = -1;  // the pointer turning the wheel
  float grabPointer_ = 0, grabWheel_ = 0;
};

// A route through a level for the autopilot and the guide arrows: the positions of this object's
// children, in order, ending at the goal.
class AutopilotRoute : public Component {
 public:
  float goalRadius = 1.5f;
  int reverseFrom = -1;  // children from this index on are driven in reverse (-1: all forwards)
  std::vector<Vec3> points() const;
};

// Drives the vehicle on its object (car or motorbike) along the first active route of the scene,
// slows down for the goal and stops inside it, through the same inputs a player gives. It waits
// short of a barrier that crosses the route and is closed or about to close (see waiting()).
class AutoDriver : public Component {
 public:
  bool arrived() const { return arrived_; }
  // Stopped, or slowing to stop, short of a moving barrier that blocks the route or may close
  // before the vehicle is through (the trigger boxes of parts that an animator moves on a cycle).
  bool waiting() const { return waiting_; }
  void* driver = nullptr;
  void* eyes = nullptr;  // what it sees of those barriers
  // What it gave the vehicle in its latest physics step, and how many steps it has driven (so a
  // recording can write the inputs down and replay them without the autopilot).
  float throttle = 0, steer = 0, brake = 0, handbrake = 0;
  long long steps = 0;

 protected:
  void start() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  bool arrived_ = false;
  bool waiting_ = false;
  Handle<CarController> car_;  // the controller it drives (one or the other)
  Handle<MotorbikeController> bike_;
};

// Drives the vehicle on its object like a player with the on-screen buttons: every 0.2 s of game
// time it looks at the vehicle's position, heading and speed and the route ahead (the scene's first
// active AutopilotRoute, as the guide arrows show it), then holds left, right or neither, gas,
// brake or handbrake on the scene's active VehicleControls until the next look. Like the autopilot
// it waits for a barrier across the route to open long enough to pass.
class HumanDriver : public Component {
 public:
  // Set before its first frame to drive as a newcomer does: a slower reaction (0 keeps the
  // pilot's own) and a rough aim, seeded.
  float reactionSeconds = 0;
  float aimErrorDeg = 0;
  unsigned seed = 1;
  // Driving by the screen alone, as a newcomer does: while `guide` (the guide arrow the player
  // sees) shows, the pilot steers the way it points and slows for the turn it shows; with
  // `looksAhead` it also stops short of what its view ahead shows in the way (a short sweep of
  // rays from the bumper). Empty and false: it follows the route, as the guide arrows show it.
  Handle<GameObject> guide;
  bool looksAhead = false;
  // Eyes off the road (reading a panel): every button let go, and nothing pressed until false.
  bool paused = false;
  bool arrived() const { return arrived_; }
  int looks() const { return looks_; }  // decisions taken so far
  float progress() const;               // metres along the route it has come
  // As AutoDriver's: waiting short of a moving barrier, seen at the same looks.
  bool waiting() const { return waiting_; }
  void* driver = nullptr;
  void* eyes = nullptr;

 protected:
  void start() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void release();
  void forget();  // lets go of nothing: the buttons were released for it
  float sinceLook_ = 0;
  float sinceAll_ = 0;  // game time since the barriers were last looked at
  int looks_ = 0;
  bool arrived_ = false;
  bool waiting_ = false;
  int steer_ = 0;
  bool gas_ = false, brake_ = false, handbrake_ = false;
};

}  // namespace rh
