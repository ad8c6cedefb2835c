// SPDX-License-Identifier: MIT
// The physics system: binds rigid bodies, colliders, joints and vehicles of the scene to the physics
// world, steps it at a fixed rate in scaled time and turns its events into trigger and collision
// callbacks. Needs the physics world and the vehicle dynamics.
//
// Components announce themselves when enabled and leave when disabled or destroyed; bodies and
// triggers are made at the start of the next fixed step, when every collider of a newly active
// subtree is known (so a body is built once with all its shapes).
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/system.h"
#include "engine/physics/physics_world.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace rh {

class Rigidbody;
class Collider;
class CharacterJoint;
class Component;
class GameObject;
class Vehicle;

class PhysicsSystem : public System {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  PhysicsWorld& physics() { return *physics_; }

  // Component side.
  void wantBody(Rigidbody& rb);
  void dropBody(Rigidbody& rb);
  void wantCollider(Collider& c);
  void dropCollider(Collider& c);
  // A vehicle's chassis stands in for the rigid body of its object. `beforeStep` runs before every
  // fixed step (the controller hands the vehicle its inputs) until the vehicle is removed.
  void addVehicle(GameObject& object, Vehicle& vehicle, float restingHeight, std::function<void()> release,
                  std::function<void(float)> beforeStep);
  // Runs `make` at the start of the next fixed step, once the static colliders of the scene are in
  // the world (a vehicle settles onto the ground under it when it is made).
  void wantVehicle(GameObject& object, std::function<void()> make);
  void removeVehicle(GameObject& object);
  // A joint is (re)made whenever both its bodies exist and it is not already made between them:
  // a vehicle's chassis comes a step after its object is activated, and is made anew each time.
  void wantJoint(CharacterJoint& joint);
  void dropJoint(CharacterJoint& joint);
  BodyId bodyOf(const Rigidbody& rb) const;
  BodyId bodyOfObject(const GameObject& o) const;
  // The object a ray hit: its shape's collider's, else its body's; nullptr for neither.
  GameObject* objectOf(const RayHit& hit) const;

  void fixedPhase(float dt) override;

 private:
  struct BodyRec {
    Handle<Rigidbody> rb;
    Handle<GameObject> object;
    BodyId id;
    Vehicle* vehicle = nullptr;  // owned by its controller
    Vec3 offset;                 // body origin relative to the object origin, in the object's frame
    Vec3 lastPos;
    Quat lastRot;
    uint64_t stamp = 0;  // the transform's change stamp when the pose was last read
    bool rebuild = false;
    std::function<void()> release;  // vehicles: ends the vehicle when its object goes inactive
    int stepListener = 0;           // vehicles: removed with the vehicle
  };
  struct ColliderRec {
    Handle<Collider> collider;
    const Collider* key = nullptr;  // its entry in recByCollider_ while it has one
    BodyId staticBody;
    TriggerId trigger;
    BodyRec* owner = nullptr;  // the body it is part of or attached to
    Vec3 lastPos;
    Quat lastRot;
    uint64_t order = 0;  // colliders are read in the order they were first placed
  };

  struct JointRec {
    Handle<CharacterJoint> joint;
    JointId id;
    BodyId a, b;
  };

  void connectJoints();
  uint64_t keyOf(Component& c);
  void forgetKey(const Component& c);
  Component* fromKey(uint64_t key) const;
  BodyRec* recOfObject(const GameObject& o);
  void build(BodyRec& rec);
  void place(ColliderRec& rec);
  void unplace(ColliderRec& rec);
  void syncIn();
  void syncOut();
  void dispatch(const PhysicsEvent& e);

  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<ColliderRec>> colliders_;  // a dropped one stays, empty, until the next step
  // Keyed as components, so a walk over an object's components finds its colliders without a cast.
  std::unordered_map<const Component*, ColliderRec*> recByCollider_;
  std::vector<JointRec> joints_;
  std::vector<Handle<Rigidbody>> pendingBodies_;
  std::vector<Handle<Collider>> pendingColliders_;
  std::vector<std::pair<Handle<GameObject>, std::function<void()>>> pendingVehicles_;
  std::unordered_map<uint64_t, Handle<Component>> keys_;
  std::unordered_map<const Component*, uint64_t> keyByComponent_;
  uint64_t nextKey_ = 1;
  uint64_t nextColliderOrder_ = 0;
  bool sweepColliders_ = false;               // a collider left since the last sweep
  // Every object at or above a collider that belongs to no body: the only places a moved object's
  // subtree can hold a static collider to read again. Made anew after a collider is placed or taken
  // out, or an object changes parent.
  std::unordered_set<const GameObject*> staticHolders_;
  // Scratch of syncIn, kept so a step allocates nothing: the moved objects still to look under, and
  // the static colliders found moved.
  std::vector<GameObject*> walk_;
  std::vector<ColliderRec*> movedColliders_;
  bool holdersStale_ = true;
  uint64_t holdersParentChanges_ = 0;
  std::vector<ColliderRec*> waitingTriggers_;  // triggers on bodies not built yet
};

}  // namespace rh
