// SPDX-License-Identifier: MIT
// The inside of the physics world, shared by its parts: physics_world.cpp (the world and its step),
// physics_bodies.cpp, physics_triggers_joints.cpp, physics_contacts.cpp and physics_queries.cpp.
// Slots for bodies, triggers and joints addressed by index plus generation. Private to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/stepped_world.h"

namespace rh {

namespace physics_detail {

// Collision groups. Triggers (sensors) never pair with static bodies: a trigger lying on a static
// terrain mesh would otherwise make every step many times slower.
constexpr int kGroupStatic = 1;
constexpr int kGroupDynamic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupSensor = 8;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskDynamic = kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupSensor;
constexpr int kMaskKinematic = kGroupDynamic | kGroupSensor;
constexpr int kMaskSensor = kGroupDynamic | kGroupKinematic;
constexpr int kMaskRay = kGroupStatic | kGroupDynamic | kGroupKinematic;

// What a collision object's user index 2 says it is; user index 1 is its slot.
constexpr int kTagBody = 1;
constexpr int kTagTrigger = 2;

// A new contact needs the shapes to (nearly) touch; an existing one lasts while Bullet keeps any
// contact point for the pair (within its breaking threshold), so resting contacts do not flicker.
constexpr float kEnterDistance = 0.005f;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) {
  Quat n = q.normalized();
  return {n.x, n.y, n.z, n.w};
}
inline Vec3 toRh(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toRh(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

inline int groupFor(BodyType t) {
  return t == BodyType::Static ? kGroupStatic : t == BodyType::Kinematic ? kGroupKinematic : kGroupDynamic;
}
inline int maskFor(BodyType t) {
  return t == BodyType::Static ? kMaskStatic : t == BodyType::Kinematic ? kMaskKinematic : kMaskDynamic;
}

inline bool isIdentity(Vec3 offset, Quat rotation) {
  Quat r = rotation.normalized();
  return offset == Vec3{} && std::fabs(r.w) > 0.999999f;
}

struct ContactKey {
  uint32_t kind;  // 0 trigger-body (a = trigger slot), 1 body-body (a < b, body slots)
  uint32_t a;
  uint32_t b;
  auto operator<=>(const ContactKey&) const = default;
};

struct ContactInfo {
  TriggerId trigger;
  uint64_t triggerUserData = 0;
  BodyId body;
  uint64_t bodyUserData = 0;
  uint64_t shapeUserData = 0;
  BodyId other;
  uint64_t otherUserData = 0;
  uint64_t otherShapeUserData = 0;
  Vec3 point;
  Vec3 normal;
  float relativeSpeed = 0;
  float distance = 0;
};

using ContactList = std::vector<std::pair<ContactKey, ContactInfo>>;


}  // namespace physics_detail

using namespace physics_detail;

struct BodySlot {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btRigidBody> body;
  std::shared_ptr<btCollisionShape> root;  // shared: bodies with the same triangles share one mesh shape
  std::vector<std::shared_ptr<btCollisionShape>> children;
  uint64_t soleShapeData = 0;          // the user value of a body of one shape
  std::vector<uint64_t> shapeUserData;  // those of a compound's shapes, in order
  bool compound = false;
  BodyType type = BodyType::Static;
  float mass = 0;
  btVector3 inertia{0, 0, 0};
  int constraints = 0;
  btVector3 frozenPosition{0, 0, 0};
  btQuaternion frozenRotation = btQuaternion::getIdentity();
  uint64_t userData = 0;
  bool neverSleep = false;
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
  uint32_t revision = 0;

  uint64_t shapeData(int index) const {
    if (!compound) return soleShapeData;
    if (shapeUserData.empty()) return 0;
    if (index < 0 || index >= static_cast<int>(shapeUserData.size())) return shapeUserData[0];
    return shapeUserData[static_cast<size_t>(index)];
  }
};

struct TriggerSlot {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btCollisionObject> object;
  std::shared_ptr<btCollisionShape> shape;
  uint64_t userData = 0;
  BodyId attached;
  btTransform local = btTransform::getIdentity();        // world pose, or relative to the body
  btTransform shapeOffset = btTransform::getIdentity();  // the shape's own offset
};

struct JointSlot {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyId a;
  BodyId b;
};

struct PhysicsWorld::Impl {
  Log* log = nullptr;
  std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
  // Bullet sets aside room for 4096 contact manifolds and collision algorithms per world (4.4 MB),
  // and writes into every slot when it does; a level has tens at a time, and past the pools Bullet
  // takes memory from the heap as it needs.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SteppedWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<BodySlot> bodies;
  std::vector<uint32_t> freeBodies;
  // The slots of live kinematic and dynamic bodies, in slot order: a step visits only these, so a
  // scene's static bodies cost nothing per step here.
  std::vector<uint32_t> movingBodies;
  int liveBodies = 0;
  std::vector<TriggerSlot> triggers;
  std::vector<uint32_t> freeTriggers;
  std::vector<JointSlot> joints;
  std::vector<uint32_t> freeJoints;

  double accumulator = 0;
  uint64_t steps = 0;
  std::vector<std::pair<int, std::function<void(float)>>> listeners;
  int nextListener = 1;
  bool listenersDirty = false;

  ContactList contacts;  // sorted by key
  ContactList found;     // scratch, reused every step
  mutable std::vector<const btDbvtNode*> rayStack;  // scratch for ray queries (one thread at a time)
  // The hit a finished ray query found, if it is on a body.
  template <class Query>
  std::optional<RayHit> hitOf(const Query& q) const {
    if (!q.hitObject || q.hitObject->getUserIndex2() != kTagBody) return std::nullopt;
    uint32_t index = static_cast<uint32_t>(q.hitObject->getUserIndex());
    const BodySlot& s = bodies[index];
    RayHit hit;
    hit.point = toRh(q.from.lerp(q.to, q.best));
    hit.normal = toRh(q.hitNormal.normalized());
    hit.fraction = q.best;
    hit.body = bodyIdOf(index);
    hit.bodyUserData = s.userData;
    hit.shapeUserData = s.shapeData(q.hitChild);
    return hit;
  }
  std::vector<PhysicsEvent> queue;
  std::vector<PhysicsEvent> lastStep;

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only moving objects need their bounds refreshed each step; moved statics are refreshed
    // where they are moved.
    world.setForceUpdateAllAabbs(false);
  }

  void error(const std::string& text) const {
    if (log) log->error(text);
  }

  BodySlot* body(BodyId id) {
    if (id.generation == 0 || id.index >= bodies.size()) return nullptr;
    BodySlot& s = bodies[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
  }
  const BodySlot* body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }
  TriggerSlot* trigger(TriggerId id) {
    if (id.generation == 0 || id.index >= triggers.size()) return nullptr;
    TriggerSlot& s = triggers[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
  }
  const TriggerSlot* trigger(TriggerId id) const { return const_cast<Impl*>(this)->trigger(id); }
  JointSlot* joint(JointId id) {
    if (id.generation == 0 || id.index >= joints.size()) return nullptr;
    JointSlot& s = joints[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
  }

  BodyId bodyIdOf(uint32_t index) const { return {index, bodies[index].generation}; }
  TriggerId triggerIdOf(uint32_t index) const { return {index, triggers[index].generation}; }

  std::shared_ptr<btCollisionShape> makeShape(const ShapeDesc& s, bool forBody, std::string& why);
  // The mesh shape of these triangles: one already made for the same triangles (the same model at
  // the same scale), or a new one. Built the same either way, so sharing steps the same.
  std::shared_ptr<btCollisionShape> meshShape(const ShapeDesc& s);

  // Mesh shapes alive, by a hash of their triangles.
  std::unordered_map<uint64_t, std::vector<std::weak_ptr<btBvhTriangleMeshShape>>> meshShapes;

  void addToWorld(BodySlot& s) {
    world.addRigidBody(s.body.get(), groupFor(s.type), maskFor(s.type));
  }

  // Linear and angular factors from the freeze flags.
  void applyFactors(BodySlot& s);

  void captureFrozen(BodySlot& s);

  // Factors stop the solver moving frozen axes; this also holds them against round-off and
  // against anything that wrote a velocity directly.
  void enforceConstraints(BodySlot& s);

  void emit(const std::pair<ContactKey, ContactInfo>& c, bool enter);

  // Exit for every contact the predicate selects, then forget them.
  template <typename Pred>
  void exitContacts(Pred pred) {
    for (const auto& c : contacts)
      if (pred(c.first)) emit(c, false);
    std::erase_if(contacts, [&](const auto& c) { return pred(c.first); });
  }

  btVector3 velocityAt(const BodySlot& s, const btVector3& point) const;

  void collectContacts();

  void updateAttachedTriggers();

  void step();
};

}  // namespace rh
