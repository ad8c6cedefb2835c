// SPDX-License-Identifier: MIT
// The shared raycast vehicle: chassis body and wheels, input smoothing, a power-limited engine
// with a governed top speed, brakes, handbrake, reverse, and the revs read-out. Needs the physics
// world and VehicleChassis.
#include "engine/vehicles/vehicle.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

constexpr float kStoppedSpeed = 0.42f;   // m/s (1.5 km/h): below this the throttle's sign picks the direction
constexpr float kHoldSpeed = 0.5f;       // m/s: a braked vehicle slower than this is held still
constexpr float kRevsRate = 3.0f;        // revs read-out follows at this rate per second

// The floor of 0.1 keeps the result positive when the world has no gravity or an upward one, so
// the suspension force cap, rolling resistance and hold brake built from it never drop to zero.
float gravityOf(const PhysicsWorld& w) { return std::max(0.1f, -w.gravity().y); }

// Drive force at the wheels for one unit of throttle: limited by grip (maxForce) at low speed,
// by power above, and cut by the governor as the speed nears top.
float tractive(float maxForce, float power, float speed, float top) {
  // With 3000 N and 60 kW the two limits meet at 20 m/s; at 30 m/s power allows 2000 N. The 0.5
  // floor avoids dividing by zero at rest or by a negative speed.
  float f = std::min(maxForce, power / std::max(speed, 0.5f));
  // For a top of 50 m/s the cut spans 1.8 m/s: full force up to 48.2, half at 49.1, none from 50
  // on.
  float governor = std::clamp((top - speed) / (0.03f * top + 0.3f), 0.0f, 1.0f);
  return f * governor;
}

}  // namespace

Vehicle::Vehicle(PhysicsWorld& world, const VehicleDesc& desc, Vec3 position, Quat rotation)
    : world_(world), desc_(desc), worldAlive_(world.lifetime()) {
  BodyDesc b;
  b.type = BodyType::Dynamic;
  b.mass = desc_.mass;
  b.position = position;
  b.rotation = rotation;
  b.shapes = {ShapeDesc::box(desc_.chassisHalfExtents, {0, desc_.chassisRaise, 0}, desc_.shapeUserData)};
  b.friction = desc_.bodyFriction;
  b.linearDamping = desc_.linearDamping;
  b.angularDamping = desc_.angularDamping;
  // An idle chassis must not fall asleep, or it ignores the engine.
  b.neverSleep = true;
  b.continuousCollision = true;
  b.userData = desc_.userData;
  body_ = world_.createBody(b);
  chassis_ = std::make_unique<VehicleChassis>(world_, body_);

  const float g = gravityOf(world_);
  const float n = static_cast<float>(std::max<size_t>(1, desc_.wheels.size()));
  // Bullet's suspension works per kg of chassis mass: critical damping of one wheel's share.
  const float critical = 2.0f * std::sqrt(n * desc_.suspensionStiffness) / n;
  // Four wheels at stiffness 36 give a critical value of 2 * 12 / 4 = 6, so a ratio of 0.5 yields
  // 3.
  const float damping = desc_.suspensionDampingRatio * critical;
  // Zero or less in the description means each wheel may carry up to twice the vehicle's whole
  // weight.
  const float maxForce = desc_.maxSuspensionForce > 0 ? desc_.maxSuspensionForce : 2.0f * desc_.mass * g;
  float frontZ = 0, rearZ = 0, minZ = 0, maxZ = 0;
  int fronts = 0, rears = 0;
  for (size_t i = 0; i < desc_.wheels.size(); ++i) {
    const WheelDesc& w = desc_.wheels[i];
    ChassisWheel c;
    c.connection = w.position;
    c.radius = desc_.wheelRadius;
    c.restLength = desc_.suspensionRestLength;
    c.maxTravel = desc_.suspensionTravel;
    c.stiffness = desc_.suspensionStiffness;
    c.dampingCompression = damping;
    c.dampingRelaxation = damping;
    c.grip = desc_.tyreGrip;
    c.rollInfluence = desc_.rollInfluence;
    c.maxSuspensionForce = maxForce;
    c.front = w.steered;
    // Wheels are added in description order, because fixedStep and steerAngle use one index for
    // both lists.
    chassis_->addWheel(c);
    if (w.steered) {
      frontZ += w.position.z;
      ++fronts;
    } else {
      rearZ += w.position.z;
      ++rears;
    }
    minZ = i == 0 ? w.position.z : std::min(minZ, w.position.z);
    maxZ = i == 0 ? w.position.z : std::max(maxZ, w.position.z);
  }
  // Steered wheels at a mean z of 1.2 and the others at -1.3 give 2.5 m. If all or none are
  // steered there are no two groups to compare, so the foremost-to-rearmost span is used.
  wheelbase_ = (fronts && rears) ? std::fabs(frontZ / fronts - rearZ / rears) : maxZ - minZ;
  wheelbase_ = std::max(wheelbase_, 0.5f);

  if (desc_.spawnOnGround && world_.isValid(body_)) {
    // The ray starts above the given position and leaves out the vehicle's own body, which it
    // would otherwise hit first. With no ground within 3 m below, the vehicle stays where it was
    // asked for.
    auto hit = world_.raycast(position + Vec3{0, 1, 0}, position - Vec3{0, 3, 0}, body_);
    if (hit) world_.setPose(body_, {position.x, hit->point.y + restingHeight(), position.z}, rotation);
  }
  // Registered last, so no step can run on a half-built vehicle. The callback holds this object's
  // address until the destructor removes it.
  listener_ = world_.addStepListener([this](float dt) { fixedStep(dt); });
}

Vehicle::~Vehicle() {
  // The world may be gone first; then its listener and body must not be touched. The chassis is
  // released before the body it was built on.
  bool worldAlive = !worldAlive_.expired();
  chassis_.reset();
  if (worldAlive) {
    world_.removeStepListener(listener_);
    world_.destroyBody(body_);
  }
}

// The lifetime test must come first: world_ is a reference, and using it after the world has ended
// would be invalid.
bool Vehicle::alive() const { return !worldAlive_.expired() && world_.isValid(body_); }

void Vehicle::setInput(const VehicleInput& input) { input_ = input.clamped(); }

Vec3 Vehicle::position() const { return alive() ? world_.position(body_) : Vec3{}; }
Quat Vehicle::rotation() const { return alive() ? world_.rotation(body_) : Quat{}; }
Vec3 Vehicle::forward() const { return rotation() * Vec3::forward(); }

float Vehicle::speedKmh() const {
  if (!alive()) return 0;
  return dot(world_.linearVelocity(body_), forward()) * 3.6f;
}

float Vehicle::steerAngle() const {
  for (size_t i = 0; i < desc_.wheels.size(); ++i)
    if (desc_.wheels[i].steered) return chassis_->steerAngle(static_cast<int>(i));
  return 0;
}

int Vehicle::wheelCount() const { return chassis_->wheelCount(); }
WheelPose Vehicle::wheelPose(int wheel) const { return chassis_->pose(wheel); }

int Vehicle::groundedWheels() const {
  int n = 0;
  for (int i = 0; i < chassis_->wheelCount(); ++i) n += chassis_->grounded(i) ? 1 : 0;
  return n;
}

// Stiffness is per kg, so mass cancels out: 9.81 / (4 * 30) sinks four wheels by about 0.08 m,
// capped at the suspension travel. The sum is the origin's height above the ground with the
// springs settled.
float Vehicle::restingHeight() const {
  if (desc_.wheels.empty()) return desc_.chassisHalfExtents.y - desc_.chassisRaise;
  const float n = static_cast<float>(desc_.wheels.size());
  float y = 0;
  for (const WheelDesc& w : desc_.wheels) y += w.position.y;
  y /= n;
  float compression = std::min(gravityOf(world_) / (n * desc_.suspensionStiffness), desc_.suspensionTravel);
  return -y + (desc_.suspensionRestLength - compression) + desc_.wheelRadius;
}

// With limits of 0.6 and 0.1 rad and a fade speed of 100 km/h, 50 km/h allows 0.35 rad. Reversing
// fades the same way.
float Vehicle::steerLimit(float speed) const {
  float t = std::clamp(std::fabs(speed) * 3.6f / std::max(1.0f, desc_.steerFadeSpeedKmh), 0.0f, 1.0f);
  return lerp(desc_.maxSteerAngle, desc_.highSpeedSteerAngle, t);
}

float Vehicle::yaw() const {
  Vec3 f = forward();
  Vec3 flat{f.x, 0, f.z};
  // A nose pointing almost straight up or down has no usable heading, so yaw falls back to 0.
  return flat.length() > 1e-3f ? std::atan2(flat.x, flat.z) : 0.0f;
}

void Vehicle::placeUpright(Vec3 p, float lift, float yaw) {
  if (!alive()) return;
  auto hit = world_.raycast(p + Vec3{0, 1, 0}, p - Vec3{0, 10, 0}, body_);
  float y = hit ? hit->point.y + restingHeight() + lift : p.y + lift;
  // Only yaw is kept, which drops pitch and roll. Velocities, suspension and smoothed steering are
  // cleared next so nothing from before the move carries over.
  world_.setPose(body_, {p.x, y, p.z}, Quat::axisAngle(Vec3::up(), yaw));
  world_.setLinearVelocity(body_, {});
  world_.setAngularVelocity(body_, {});
  chassis_->resetSuspension();
  steer_ = 0;
}

// Goes through the virtual resetAt, so a subclass's override also runs for a plain reset.
void Vehicle::reset() { resetAt(position(), yaw()); }
void Vehicle::resetAt(Vec3 p, float yaw) { placeUpright(p, desc_.resetLift, yaw); }

void Vehicle::holdBack(Vec3 velocity, float dt) {
  if (drags_.empty() || dt <= 0) return;
  const Vec3 flat{velocity.x, 0, velocity.z};
  const float speed = flat.length();
  if (speed < 1e-3f) return;
  // Where pieces of rough ground overlap, the one that holds hardest acts: overlapping strips
  // are one stretch of ground, not a heavier one.
  float held = speed;
  for (const GroundDrag& g : drags_) {
    Vec3 away{g.away.x, 0, g.away.z};
    if (away.length() < 1e-3f) continue;
    away = away.normalized();
    const float back = std::max(0.0f, -dot(flat, away) / speed);  // 1 heading straight back
    const float crawl = std::max(0.0f, g.crawl);
    // With crawl 2 and rough 6, moving sideways or onward along away is capped at 2 m/s and
    // heading straight back at 6, blending in between.
    const float cap = crawl + (std::max(crawl, g.rough) - crawl) * back;
    if (speed > cap) held = std::min(held, std::max(cap, speed - std::max(0.0f, g.decel) * dt));
  }
  // The force that changes the speed by exactly this much in one step: 10 to 9.9 m/s at 1000 kg
  // and 0.02 s is 5000 N. Vertical motion is left alone.
  if (held < speed) world_.addForce(body_, flat * ((held - speed) / speed * desc_.mass / dt));
}

void Vehicle::fixedStep(float dt) {
  if (!chassis_->refresh() || !world_.isValid(body_)) return;
  const int wheels = chassis_->wheelCount();
  Frame f;
  f.dt = dt;
  Quat rot = world_.rotation(body_);
  f.forward = rot * Vec3::forward();
  f.up = rot * Vec3::up();
  f.right = rot * Vec3::right();
  f.velocity = world_.linearVelocity(body_);
  f.angularVelocity = world_.angularVelocity(body_);
  f.speed = dot(f.velocity, f.forward);
  f.grounded = groundedWheels();
  // The hook runs before drivable() is asked, so a subclass that gives up control here loses it
  // within this same step. The frame's drivable and steerAngle are not filled in yet.
  beforeDrive(f);

  const bool kinematic = world_.isKinematic(body_);
  f.drivable = enabled_ && canControl_ && drivable() && !kinematic;
  const float throttle = f.drivable ? input_.throttle : 0.0f;
  const float brakeIn = f.drivable ? input_.brake : 0.0f;
  const float steerIn = f.drivable ? input_.steer : 0.0f;
  // Unlike the other inputs, the handbrake still works when the vehicle is not drivable.
  const float handbrake = kinematic ? 0.0f : input_.handbrake;

  const float maxDelta = desc_.steerSpeed * dt;
  // steer_ is smoothed as a share of full lock and scaled by the speed limit afterwards, so the
  // limit acts at once. A rate of 3 per second moves it 0.06 in a 0.02 s step.
  steer_ += std::clamp(steerIn - steer_, -maxDelta, maxDelta);
  f.steerAngle = steer_ * steerLimit(f.speed);

  // Throttle against the direction of travel brakes; from (nearly) stopped it picks the direction.
  float drive = 0, brake = brakeIn;
  if (throttle > 0) {
    if (f.speed < -kStoppedSpeed) brake = std::max(brake, throttle);
    else drive = throttle;
  } else if (throttle < 0) {
    if (f.speed > kStoppedSpeed) brake = std::max(brake, -throttle);
    else drive = throttle;
  }
  float force = 0;
  // Any real braking cuts the drive. In reverse the speed is negated for tractive, while the
  // negative drive gives the force its sign.
  if (brake < 0.01f) {
    if (drive > 0)
      force = drive * tractive(desc_.maxDriveForce, desc_.enginePower, f.speed, desc_.topSpeedKmh / 3.6f);
    else if (drive < 0)
      force = drive * desc_.reverseForceScale *
              tractive(desc_.maxDriveForce, desc_.enginePower, -f.speed, desc_.reverseTopSpeedKmh / 3.6f);
  }
  if (!enabled_ || kinematic) force = 0;

  int driven = 0, drivenWheels = 0;
  for (const WheelDesc& w : desc_.wheels) {
    drivenWheels += w.driven ? 1 : 0;
    // Wheels locked by the handbrake drop out and the rest share the full force: with two of four
    // driven wheels locked, each free one gets half. If all are locked, none is driven.
    driven += (w.driven && !(handbrake > 0 && w.handbrake)) ? 1 : 0;
  }
  const float g = gravityOf(world_);
  const float n = static_cast<float>(std::max(1, wheels));
  const float rolling = desc_.rollingResistance * desc_.mass * g / n;
  const bool hold = std::fabs(f.speed) < kHoldSpeed && force == 0 && (handbrake > 0.5f || brake > 0.1f);
  for (int i = 0; i < wheels; ++i) {
    const WheelDesc& w = desc_.wheels[static_cast<size_t>(i)];
    const bool locked = handbrake > 0 && w.handbrake;
    float wheelForce = (w.driven && !locked && driven > 0) ? force / static_cast<float>(driven) : 0.0f;
    float wheelBrake = rolling + brake * desc_.maxBrakeForce / n;
    if (w.driven && drive == 0 && enabled_) wheelBrake += desc_.engineBraking / static_cast<float>(drivenWheels);
    if (locked) wheelBrake += handbrake * desc_.handbrakeForce;
    // Each wheel's brake is raised to at least the vehicle's whole weight, more than a slope can
    // pull with.
    if (hold) wheelBrake = std::max(wheelBrake, desc_.mass * g);
    chassis_->setControls(i, wheelForce, wheelBrake, w.steered ? f.steerAngle : 0.0f);
  }
  chassis_->update(dt);
  if (!kinematic) {
    float v = f.velocity.length();
    if (v > 0.01f) world_.addForce(body_, f.velocity * (-desc_.dragCoefficient * v));
    holdBack(f.velocity, dt);
  }
  // Drags last for one step; ground that still holds the vehicle has to be added again before the
  // next.
  drags_.clear();
  afterDrive(f);

  // Revs from a simple gearbox: each gear spans an equal share of the top speed.
  float target = 0;
  const float speed = std::fabs(f.speed);
  if (enabled_ && !kinematic) {
    if (speed < 0.5f) {
      gear_ = 0;
      target = 0.15f + 0.35f * std::fabs(throttle);
    } else if (f.speed < 0) {
      gear_ = -1;
      target = 0.3f + 0.7f * std::clamp(speed / std::max(1.0f, desc_.reverseTopSpeedKmh / 3.6f), 0.0f, 1.0f);
    } else {
      const int gears = std::max(1, desc_.gears);
      // 180 km/h over five gears gives bands of 10 m/s. At 25 m/s that is third gear, halfway:
      // revs aim for 0.65 at full throttle and 0.51 when coasting.
      const float band = std::max(1.0f, desc_.topSpeedKmh / 3.6f) / static_cast<float>(gears);
      // The cap keeps top gear at or beyond top speed, where the division would give one gear too
      // many.
      gear_ = std::min(gears, static_cast<int>(speed / band) + 1);
      float frac = std::clamp((speed - static_cast<float>(gear_ - 1) * band) / band, 0.0f, 1.0f);
      target = 0.3f + 0.7f * frac * (0.6f + 0.4f * std::max(0.0f, throttle));
    }
  } else {
    gear_ = 0;
  }
  // The rate limit smooths gear changes: falling from 1 to 0.3 takes about 0.23 s. When disabled
  // or kinematic the target is 0, so the revs run down.
  revs_ += std::clamp(target - revs_, -kRevsRate * dt, kRevsRate * dt);
}

}  // namespace rh
