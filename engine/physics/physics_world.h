// SPDX-License-Identifier: MIT
// Physics world: rigid bodies, triggers, joints, contact events and ray queries on Bullet (single
// precision), stepped at a fixed 60 Hz in scaled game time. Needs platform/math.h and platform/log.h.
//
// Everything lives in one PhysicsWorld instance; nothing is global, so two worlds never affect each
// other. Bodies, triggers and joints are addressed by small ids (slot index plus generation): a stale
// id is recognised and ignored, never dereferenced. Every body, shape and trigger carries a uint64_t
// user value that comes back in events and ray hits, so a component layer can route them home.
// Units: metres, kilograms, seconds, radians; Y is up, gravity -9.81 along Y.
// A body's position is its centre of mass; shapes are placed around it with local offsets.
// The same sequence of calls gives bit-identical results (no clocks, no unordered iteration).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/log.h"
#include "platform/math.h"

namespace rh {

// Index plus generation; the default value is never valid.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const BodyId&) const = default;
  constexpr bool isNull() const { return generation == 0; }
};
struct TriggerId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const TriggerId&) const = default;
  constexpr bool isNull() const { return generation == 0; }
};
struct JointId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const JointId&) const = default;
  constexpr bool isNull() const { return generation == 0; }
};

// Static bodies never move; kinematic bodies are moved by the caller and push dynamic ones;
// dynamic bodies are moved by the simulation.
enum class BodyType { Static, Dynamic, Kinematic };

enum class ShapeType { Box, Sphere, Capsule, Mesh };

// One collision shape of a body, placed at a local offset and rotation from the body's origin.
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box
  float radius = 0.5f;                 // Sphere, Capsule
  float height = 2.0f;                 // Capsule: full height along local Y, both caps included
  std::vector<Vec3> vertices;          // Mesh (static bodies only): triangle corners ...
  std::vector<uint32_t> indices;       // ... and three indices per triangle
  Vec3 offset;                         // local position in the body
  Quat rotation;                       // local rotation in the body
  uint64_t userData = 0;               // reported as the shape's user value in events and ray hits

  static ShapeDesc box(Vec3 halfExtents, Vec3 offset = {}, uint64_t userData = 0);
  static ShapeDesc sphere(float radius, Vec3 offset = {}, uint64_t userData = 0);
  static ShapeDesc capsule(float radius, float height, Vec3 offset = {}, uint64_t userData = 0);
  static ShapeDesc mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices, uint64_t userData = 0);
};

// Position constraint flags (sums combine them: 10 = X and Z fixed, Y free).
enum BodyConstraint : int {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

struct BodyDesc {
  BodyType type = BodyType::Dynamic;
  float mass = 1.0f;  // kg; ignored for static bodies; kinematic bodies keep it for when made dynamic
  Vec3 position;
  Quat rotation;
  std::vector<ShapeDesc> shapes;  // at least one
  float friction = 0.5f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;    // fraction of velocity lost per second, 0..1
  float angularDamping = 0.05f;  // fraction of spin lost per second, 0..1
  int constraints = kFreezeNone;
  bool neverSleep = false;          // keep simulating at rest (vehicles: an idle engine must wake it)
  bool continuousCollision = false;  // swept tests for fast small bodies
  uint64_t userData = 0;
};

// A volume that reports what enters and leaves it and does not push anything.
struct TriggerDesc {
  ShapeDesc shape;  // Box, Sphere or Capsule; its offset and rotation apply on top of the pose
  Vec3 position;    // world pose, or the pose relative to attachedTo when that is set
  Quat rotation;
  BodyId attachedTo;  // follow this body each step (a trigger on a vehicle); never reports that body
  uint64_t userData = 0;
};

enum class JointKind {
  Ball,    // pivots held together, any rotation
  HingeY,  // pivots held together, rotation only about the bodies' local Y axes (a trailer hitch)
};

enum class PhysicsEventType { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// Trigger events fill trigger* and body*/shape* (the body in the trigger); collision events fill
// body*/shape* for one body and other* for the other. Ids may be stale by the time an event is
// read (the body was destroyed); the user values are copies and stay meaningful.
struct PhysicsEvent {
  PhysicsEventType type = PhysicsEventType::TriggerEnter;
  TriggerId trigger;
  uint64_t triggerUserData = 0;
  BodyId body;
  uint64_t bodyUserData = 0;
  uint64_t shapeUserData = 0;
  BodyId otherBody;
  uint64_t otherBodyUserData = 0;
  uint64_t otherShapeUserData = 0;
  Vec3 point;               // Enter: the deepest contact point (world)
  Vec3 normal;              // CollisionEnter: contact normal pointing from otherBody towards body
  float relativeSpeed = 0;  // CollisionEnter: speed of the bodies against each other before contact, m/s
};

struct RayHit {
  Vec3 point;
  Vec3 normal;
  float fraction = 0;  // 0 at from, 1 at to
  BodyId body;
  uint64_t bodyUserData = 0;
  uint64_t shapeUserData = 0;
};

class PhysicsWorld {
 public:
  static constexpr float kFixedDt = 1.0f / 60.0f;
  static constexpr int kMaxStepsPerCall = 8;

  // log (optional) receives "PHYSICS: ..." lines about rejected calls.
  explicit PhysicsWorld(Log* log = nullptr);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Time ---
  // Adds scaledDt (seconds of scaled game time) and runs the whole fixed steps now due, at most
  // kMaxStepsPerCall (time beyond that is dropped). 0 or less runs nothing. Returns steps run.
  int simulate(float scaledDt);
  // Called before every fixed step with kFixedDt, before the step listeners: set inputs here.
  std::function<void(float)> onFixedStep;
  // Extra per-step callbacks, run after onFixedStep in the order added (vehicles use these).
  // Safe to add or remove from inside a callback. Returns a handle for removeStepListener.
  int addStepListener(std::function<void(float)> listener);
  void removeStepListener(int handle);
  // Listeners added and not removed.
  size_t stepListenerCount() const;
  // Fraction of a fixed step accumulated but not yet simulated (0..1), for drawing between steps.
  float interpolationAlpha() const;
  uint64_t stepCount() const;
  void setGravity(Vec3 g);
  Vec3 gravity() const;

  // --- Bodies ---
  // Returns a null id (and logs why) when the description cannot make a body.
  BodyId createBody(const BodyDesc& desc);
  // Also destroys its joints and reports Exit for everything it touched or was inside.
  void destroyBody(BodyId id);
  bool isValid(BodyId id) const;
  int bodyCount() const;
  BodyType bodyType(BodyId id) const;
  uint64_t userData(BodyId id) const;
  void setUserData(BodyId id, uint64_t userData);
  float mass(BodyId id) const;

  Vec3 position(BodyId id) const;
  Quat rotation(BodyId id) const;
  // Teleports (no velocity is implied; a frozen axis takes the new value as its frozen value).
  void setPose(BodyId id, Vec3 position, Quat rotation);
  void setPosition(BodyId id, Vec3 position);
  void setRotation(BodyId id, Quat rotation);
  // Kinematic bodies: move to this pose over the next step, pushing dynamic bodies on the way.
  void movePose(BodyId id, Vec3 position, Quat rotation);

  Vec3 linearVelocity(BodyId id) const;   // m/s
  Vec3 angularVelocity(BodyId id) const;  // rad/s, world axes
  Vec3 pointVelocity(BodyId id, Vec3 worldPoint) const;
  void setLinearVelocity(BodyId id, Vec3 v);
  void setAngularVelocity(BodyId id, Vec3 w);
  // Forces and torques act during the next fixed step only (call them from onFixedStep to keep
  // pushing); impulses change the velocity at once. Dynamic bodies only; wakes the body.
  void addForce(BodyId id, Vec3 force);
  void addForceAtPoint(BodyId id, Vec3 force, Vec3 worldPoint);
  void addTorque(BodyId id, Vec3 torque);
  void addImpulse(BodyId id, Vec3 impulse);
  void addImpulseAtPoint(BodyId id, Vec3 impulse, Vec3 worldPoint);
  // Local inertia diagonal (kg m^2) of a dynamic or kinematic body, as used when dynamic.
  Vec3 localInertia(BodyId id) const;

  // Switch between kinematic (stops where it is, velocities zeroed) and dynamic. Static bodies and
  // bodies already in the requested state are left alone.
  void setKinematic(BodyId id, bool kinematic);
  bool isKinematic(BodyId id) const;
  // Freeze flags (BodyConstraint sums). Frozen position axes hold the position they have now.
  void setConstraints(BodyId id, int flags);
  int constraints(BodyId id) const;
  void setMaterial(BodyId id, float friction, float restitution);
  void setDamping(BodyId id, float linear, float angular);
  void wake(BodyId id);
  bool isSleeping(BodyId id) const;
  // Counts the caller's direct changes of pose, velocity or kinematic state, so per-step
  // observers (crash detection) can tell a teleport from a collision.
  uint32_t revision(BodyId id) const;

  // --- Triggers ---
  TriggerId createTrigger(const TriggerDesc& desc);
  // Reports Exit for every body inside.
  void destroyTrigger(TriggerId id);
  bool isValid(TriggerId id) const;
  // World pose, or the pose relative to the attached body when the trigger is attached.
  void setTriggerPose(TriggerId id, Vec3 position, Quat rotation);
  // Attach to a body (pose relative to it) or detach with a null id (pose is then world).
  void attachTrigger(TriggerId id, BodyId body, Vec3 localPosition, Quat localRotation);
  Vec3 triggerPosition(TriggerId id) const;  // world
  Quat triggerRotation(TriggerId id) const;  // world
  uint64_t userData(TriggerId id) const;

  // --- Joints ---
  // Pivots are in each body's local frame. A null bodyB anchors bodyA to the world, with pivotInB
  // in world coordinates. The two bodies no longer collide with each other.
  JointId createJoint(BodyId bodyA, BodyId bodyB, Vec3 pivotInA, Vec3 pivotInB, JointKind kind);
  void destroyJoint(JointId id);
  bool isValid(JointId id) const;

  // --- Events ---
  // Everything reported since the last drain, oldest first.
  std::vector<PhysicsEvent> drainEvents();
  size_t pendingEventCount() const;
  // The events of the most recent fixed step alone (not drained; for per-step observers).
  const std::vector<PhysicsEvent>& lastStepEvents() const;

  // --- Queries ---
  // Closest hit on the segment, triggers and `ignore` excluded.
  std::optional<RayHit> raycast(Vec3 from, Vec3 to, BodyId ignore = {}) const;
  // For several rays cast one after another in one box (a vehicle's wheels, within a step): the
  // broadphase's entries that touch the box, gathered once into `near`, in the order a ray's walk of
  // the broadphase meets them; raycastNear then looks only at those and finds exactly what raycast
  // would for a segment inside the box. Valid until bodies next move or change.
  void gatherNear(Vec3 boxMin, Vec3 boxMax, std::vector<const void*>& near) const;
  std::optional<RayHit> raycastNear(const std::vector<const void*>& near, Vec3 from, Vec3 to, BodyId ignore = {}) const;

  // --- Engine-internal access ---
  // btDiscreteDynamicsWorld* and btRigidBody* for engine modules that extend the simulation with
  // Bullet directly (vehicles); only engine .cpp files may cast them. Null for stale ids.
  void* nativeWorld() const;
  void* nativeBody(BodyId id) const;
  // Expires when the world is destroyed, so an object that outlives it can tell.
  std::weak_ptr<const void> lifetime() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rh
