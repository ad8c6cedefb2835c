// SPDX-License-Identifier: MIT
// Physics world on Bullet: slots for bodies, triggers and joints addressed by index plus generation,
// a fixed 60 Hz step in scaled time, contact events built from the narrow phase's manifolds after
// every step, and ray queries. Needs Bullet (single precision), platform/math.h, platform/log.h.
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace rh {

namespace {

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

int groupFor(BodyType t) {
  return t == BodyType::Static ? kGroupStatic : t == BodyType::Kinematic ? kGroupKinematic : kGroupDynamic;
}
int maskFor(BodyType t) {
  return t == BodyType::Static ? kMaskStatic : t == BodyType::Kinematic ? kMaskKinematic : kMaskDynamic;
}

bool isIdentity(Vec3 offset, Quat rotation) {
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

}  // namespace

ShapeDesc ShapeDesc::box(Vec3 halfExtents, Vec3 offset, uint64_t userData) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  s.offset = offset;
  s.userData = userData;
  return s;
}

ShapeDesc ShapeDesc::sphere(float radius, Vec3 offset, uint64_t userData) {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  s.offset = offset;
  s.userData = userData;
  return s;
}

ShapeDesc ShapeDesc::capsule(float radius, float height, Vec3 offset, uint64_t userData) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.offset = offset;
  s.userData = userData;
  return s;
}

ShapeDesc ShapeDesc::mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices, uint64_t userData) {
  ShapeDesc s;
  s.type = ShapeType::Mesh;
  s.vertices = std::move(vertices);
  s.indices = std::move(indices);
  s.userData = userData;
  return s;
}

struct BodySlot {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> root;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<uint64_t> shapeUserData;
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
    if (shapeUserData.empty()) return 0;
    if (!compound || index < 0 || index >= static_cast<int>(shapeUserData.size())) return shapeUserData[0];
    return shapeUserData[static_cast<size_t>(index)];
  }
};

// Bullet walks every collision object several times a step: to refresh bounds, save kinematic
// poses and number the simulation islands. A scene's static bodies never change in any of those
// walks once they have been through one, so this world keeps the array positions of the other
// objects and walks only those, giving every object exactly what Bullet's own walks would. The list
// is rebuilt after any object joins or leaves the world (which reorders Bullet's array) and after
// anything may have woken a static body.
class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(*this) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
  }

  // Something outside Bullet's step may have changed which objects its walks must visit.
  void markStale() { stale_ = true; }

  // Lets go of every object still in the world at once, for a world that is going away with all of
  // them and whose broadphase holds no pair: its proxies are freed and its trees dropped whole.
  void releaseAll() {
    auto* broadphase = static_cast<btDbvtBroadphase*>(getBroadphase());
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      btAlignedFree(o->getBroadphaseHandle());
      o->setBroadphaseHandle(nullptr);
      o->setWorldArrayIndex(-1);
    }
    m_collisionObjects.clear();
    m_nonStaticRigidBodies.clear();
    for (btDbvtProxy*& head : broadphase->m_stageRoots) head = nullptr;
    broadphase->m_sets[0].clear();
    broadphase->m_sets[1].clear();
    stale_ = true;
  }

  void addCollisionObject(btCollisionObject* o, int group, int mask) override {
    stale_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    const int flags = o->getCollisionFlags();
    if ((flags & btCollisionObject::CF_STATIC_OBJECT) && !(flags & btCollisionObject::CF_KINEMATIC_OBJECT)) restAtOnce(o);
    else keepNewcomersShallow();
  }
  void removeCollisionObject(btCollisionObject* o) override {
    stale_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(o);
  }
  void addRigidBody(btRigidBody* b) override {
    stale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(b);
  }
  void addRigidBody(btRigidBody* b, int group, int mask) override {
    stale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
  }
  void removeRigidBody(btRigidBody* b) override {
    stale_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(b);
  }

  // Bullet puts every new object in its tree of newcomers, and moves one that has kept still for two
  // steps into its tree of resting objects. A static body is at rest from the start: once Bullet has
  // paired it with what it touches, it goes straight to the resting tree, on top of it, without
  // walking down. Loading thousands of boxes walked both trees once per box. The resting tree is
  // built again before it is next searched (keepRestingShallow).
  void restAtOnce(btCollisionObject* o) {
    auto* broadphase = static_cast<btDbvtBroadphase*>(getBroadphase());
    auto* p = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (!p || p->stage == btDbvtBroadphase::STAGECOUNT) return;
    // Out of its stage's list and the newcomers' tree (where it has just been put)...
    if (p->links[0]) p->links[0]->links[1] = p->links[1];
    else broadphase->m_stageRoots[p->stage] = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
    broadphase->m_sets[0].remove(p->leaf);
    // ...into the list of resting objects and on top of their tree, with its bounds as Bullet's move
    // would give them.
    p->leaf = pushLeaf(broadphase->m_sets[1], btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
    pushedResting_ = true;
    p->stage = btDbvtBroadphase::STAGECOUNT;
    p->links[0] = nullptr;
    p->links[1] = broadphase->m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    if (p->links[1]) p->links[1]->links[0] = p;
    broadphase->m_stageRoots[btDbvtBroadphase::STAGECOUNT] = p;
    broadphase->m_fixedleft = broadphase->m_sets[1].m_leaves;
    broadphase->m_needcleanup = true;
  }
  // A new leaf beside the whole tree under a new root: the tree stays sound (each node holds its
  // children), only unbalanced. Nodes are made as Bullet makes them, so Bullet can free them.
  static btDbvtNode* pushLeaf(btDbvt& tree, const btDbvtVolume& volume, void* data) {
    auto node = [&tree]() {
      btDbvtNode* n = tree.m_free;
      tree.m_free = nullptr;
      if (!n) n = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
      n->parent = nullptr;
      n->childs[1] = nullptr;
      return n;
    };
    btDbvtNode* leaf = node();
    leaf->volume = volume;
    leaf->data = data;
    ++tree.m_leaves;
    if (!tree.m_root) {
      tree.m_root = leaf;
      return leaf;
    }
    btDbvtNode* top = node();
    Merge(tree.m_root->volume, volume, top->volume);
    top->childs[0] = tree.m_root;
    top->childs[1] = leaf;
    tree.m_root->parent = top;
    leaf->parent = top;
    tree.m_root = top;
    return leaf;
  }

  // Moving objects and triggers join the broadphase's tree of newcomers one by one, and a scene laid
  // out row by row makes that tree a deep list which every later insert walks down. Whenever the
  // tree has doubled since it was last built, it is built again, top down, so inserts stay shallow
  // and a load costs n log n in all.
  void keepNewcomersShallow() {
    btDbvt& newcomers = static_cast<btDbvtBroadphase*>(getBroadphase())->m_sets[0];
    balancedNewcomers_ = std::min(balancedNewcomers_, newcomers.m_leaves);
    if (newcomers.m_leaves < 2 * balancedNewcomers_ + 64) return;
    newcomers.optimizeTopDown(8);
    balancedNewcomers_ = newcomers.m_leaves;
  }
  // Bodies that come to rest move into a tree of their own one by one, and a level placed row by row
  // made that tree a deep list too (depth 18 for 75 boxes), which every wheel's ray then walked most
  // of. Before and after each step, once it has changed by more than an eighth since it was last
  // built, or has leaves put on top of it (restAtOnce), it is built again. (Top down, bottom up only
  // for groups of 8 or fewer, which stays cheap.)
  void keepRestingShallow() {
    btDbvt& resting = static_cast<btDbvtBroadphase*>(getBroadphase())->m_sets[1];
    if (!pushedResting_ && std::abs(resting.m_leaves - balancedResting_) <= std::max(4, balancedResting_ / 8)) return;
    resting.optimizeTopDown(8);
    balancedResting_ = resting.m_leaves;
    pushedResting_ = false;
  }

  void updateAabbs() override {
    refresh();
    for (int i : bounded_) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
      if (const BoundsAt& b = boundsAt_[static_cast<size_t>(i)]; b.known && b.pose == o->getWorldTransform()) continue;
      placeBounds(o);
    }
  }

  // Takes an object's bounds at its pose. A plain collision object's bounds follow from its pose
  // alone (a rigid body's also from its motion), so one that has not moved since keeps them.
  void placeBounds(btCollisionObject* o) {
    updateSingleAabb(o);
    if (o->getInternalType() != btCollisionObject::CO_COLLISION_OBJECT) return;
    const int i = o->getWorldArrayIndex();
    if (i < 0 || static_cast<size_t>(i) >= boundsAt_.size()) return;  // joins before the next refresh
    boundsAt_[static_cast<size_t>(i)] = {true, o->getWorldTransform()};
  }

 protected:
  void saveKinematicState(btScalar timeStep) override {
    refresh();
    for (int i : moving_) {
      btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
      if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }

 private:
  // Numbers islands over the moving objects only; statics keep the tags Bullet gives them.
  class Islands : public btSimulationIslandManager {
   public:
    explicit Islands(SteppedWorld& world) : world_(world) {}
    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
      world_.refresh();
      btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
      int index = 0;
      for (int i : world_.moving_) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
      }
      initUnionFind(index);
      findUnions(dispatcher, colWorld);
    }
    void storeIslandActivationState(btCollisionWorld* colWorld) override {
      btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
      int index = 0;
      for (int i : world_.moving_) {
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) {
          o->setIslandTag(getUnionFind().find(index));
          getUnionFind().getElement(index).m_sz = i;
          o->setCompanionId(-1);
          ++index;
        } else {
          o->setIslandTag(-1);
          o->setCompanionId(-2);
        }
      }
    }

   private:
    SteppedWorld& world_;
  };

  void refresh() {
    if (!stale_) return;
    stale_ = false;
    moving_.clear();
    bounded_.clear();
    boundsAt_.assign(static_cast<size_t>(m_collisionObjects.size()), {});
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!(o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT)) {
        moving_.push_back(i);
        bounded_.push_back(i);
        continue;
      }
      // What Bullet's island walks leave on a static body, every step.
      o->setIslandTag(-1);
      o->setCompanionId(-2);
      o->setHitFraction(1);
      if (o->isActive()) bounded_.push_back(i);  // a woken static has its bounds refreshed too
    }
  }

  Islands islands_;
  bool stale_ = true;
  int balancedNewcomers_ = 0;  // leaves of the newcomers' tree when it was last built
  int balancedResting_ = 0;    // and of the resting bodies' tree
  bool pushedResting_ = false;  // leaves are on top of the resting tree, not yet sorted in
  std::vector<int> moving_;   // array positions of everything that is not static
  std::vector<int> bounded_;  // those, and statics that are awake
  struct BoundsAt {
    bool known = false;  // whether `pose` is the one the object's bounds were last taken at
    btTransform pose = btTransform::getIdentity();
  };
  std::vector<BoundsAt> boundsAt_;  // by array position
};

struct TriggerSlot {
  uint32_t generation = 0;
  bool alive = false;
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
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

  std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& s, BodySlot* owner, std::string& why) {
    switch (s.type) {
      case ShapeType::Box:
        if (!(s.halfExtents.x > 0 && s.halfExtents.y > 0 && s.halfExtents.z > 0)) {
          why = "box half extents must be positive";
          return nullptr;
        }
        return std::make_unique<btBoxShape>(toBt(s.halfExtents));
      case ShapeType::Sphere:
        if (!(s.radius > 0)) {
          why = "sphere radius must be positive";
          return nullptr;
        }
        return std::make_unique<btSphereShape>(s.radius);
      case ShapeType::Capsule:
        if (!(s.radius > 0)) {
          why = "capsule radius must be positive";
          return nullptr;
        }
        // Bullet's capsule height is the straight part between the caps.
        return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
      case ShapeType::Mesh: {
        if (!owner) {
          why = "a trigger cannot be a mesh";
          return nullptr;
        }
        if (s.indices.empty() || s.indices.size() % 3 != 0) {
          why = "mesh indices must come in threes";
          return nullptr;
        }
        for (uint32_t i : s.indices)
          if (i >= s.vertices.size()) {
            why = "mesh index " + std::to_string(i) + " is past the " + std::to_string(s.vertices.size()) +
                  " vertices";
            return nullptr;
          }
        auto mesh = std::make_unique<btTriangleMesh>(true, false);
        for (size_t i = 0; i < s.indices.size(); i += 3)
          mesh->addTriangle(toBt(s.vertices[s.indices[i]]), toBt(s.vertices[s.indices[i + 1]]),
                            toBt(s.vertices[s.indices[i + 2]]), false);
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        owner->meshes.push_back(std::move(mesh));
        return shape;
      }
    }
    why = "unknown shape type";
    return nullptr;
  }

  void addToWorld(BodySlot& s) {
    world.addRigidBody(s.body.get(), groupFor(s.type), maskFor(s.type));
  }

  // Linear and angular factors from the freeze flags.
  void applyFactors(BodySlot& s) {
    int f = s.constraints;
    s.body->setLinearFactor(btVector3((f & kFreezePositionX) ? 0.f : 1.f, (f & kFreezePositionY) ? 0.f : 1.f,
                                      (f & kFreezePositionZ) ? 0.f : 1.f));
    s.body->setAngularFactor(btVector3((f & kFreezeRotationX) ? 0.f : 1.f, (f & kFreezeRotationY) ? 0.f : 1.f,
                                       (f & kFreezeRotationZ) ? 0.f : 1.f));
  }

  void captureFrozen(BodySlot& s) {
    s.frozenPosition = s.body->getWorldTransform().getOrigin();
    s.frozenRotation = s.body->getWorldTransform().getRotation();
  }

  // Factors stop the solver moving frozen axes; this also holds them against round-off and
  // against anything that wrote a velocity directly.
  void enforceConstraints(BodySlot& s) {
    int f = s.constraints;
    btRigidBody* b = s.body.get();
    btTransform t = b->getWorldTransform();
    btVector3 p = t.getOrigin();
    btVector3 v = b->getLinearVelocity();
    btVector3 w = b->getAngularVelocity();
    if (f & kFreezePositionX) { p.setX(s.frozenPosition.x()); v.setX(0); }
    if (f & kFreezePositionY) { p.setY(s.frozenPosition.y()); v.setY(0); }
    if (f & kFreezePositionZ) { p.setZ(s.frozenPosition.z()); v.setZ(0); }
    if (f & kFreezeRotationX) w.setX(0);
    if (f & kFreezeRotationY) w.setY(0);
    if (f & kFreezeRotationZ) w.setZ(0);
    t.setOrigin(p);
    if ((f & kFreezeRotation) == kFreezeRotation) t.setRotation(s.frozenRotation);
    b->setWorldTransform(t);
    b->setInterpolationWorldTransform(t);
    b->setLinearVelocity(v);
    b->setAngularVelocity(w);
  }

  void emit(const std::pair<ContactKey, ContactInfo>& c, bool enter) {
    PhysicsEvent e;
    const ContactInfo& i = c.second;
    if (c.first.kind == 0) {
      e.type = enter ? PhysicsEventType::TriggerEnter : PhysicsEventType::TriggerExit;
      e.trigger = i.trigger;
      e.triggerUserData = i.triggerUserData;
    } else {
      e.type = enter ? PhysicsEventType::CollisionEnter : PhysicsEventType::CollisionExit;
      e.otherBody = i.other;
      e.otherBodyUserData = i.otherUserData;
      e.otherShapeUserData = i.otherShapeUserData;
      e.normal = i.normal;
      e.relativeSpeed = i.relativeSpeed;
    }
    e.body = i.body;
    e.bodyUserData = i.bodyUserData;
    e.shapeUserData = i.shapeUserData;
    e.point = i.point;
    queue.push_back(e);
    lastStep.push_back(e);
  }

  // Exit for every contact the predicate selects, then forget them.
  template <typename Pred>
  void exitContacts(Pred pred) {
    for (const auto& c : contacts)
      if (pred(c.first)) emit(c, false);
    std::erase_if(contacts, [&](const auto& c) { return pred(c.first); });
  }

  btVector3 velocityAt(const BodySlot& s, const btVector3& point) const {
    if (s.type == BodyType::Static) return btVector3(0, 0, 0);
    return s.preLinear + s.preAngular.cross(point - s.body->getCenterOfMassPosition());
  }

  void collectContacts() {
    found.clear();
    int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      int n = manifold->getNumContacts();
      if (n == 0) continue;
      const btCollisionObject* o0 = manifold->getBody0();
      const btCollisionObject* o1 = manifold->getBody1();
      int tag0 = o0->getUserIndex2(), tag1 = o1->getUserIndex2();
      int best = 0;
      for (int i = 1; i < n; ++i)
        if (manifold->getContactPoint(i).getDistance() < manifold->getContactPoint(best).getDistance()) best = i;
      const btManifoldPoint& pt = manifold->getContactPoint(best);
      ContactInfo info;
      info.distance = pt.getDistance();
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      info.point = toRh(point);
      ContactKey key{};
      if (tag0 == kTagBody && tag1 == kTagBody) {
        uint32_t i0 = static_cast<uint32_t>(o0->getUserIndex()), i1 = static_cast<uint32_t>(o1->getUserIndex());
        bool firstIs0 = i0 < i1;
        uint32_t a = firstIs0 ? i0 : i1, b = firstIs0 ? i1 : i0;
        const BodySlot& sa = bodies[a];
        const BodySlot& sb = bodies[b];
        key = {1, a, b};
        info.body = bodyIdOf(a);
        info.bodyUserData = sa.userData;
        info.shapeUserData = sa.shapeData(firstIs0 ? pt.m_index0 : pt.m_index1);
        info.other = bodyIdOf(b);
        info.otherUserData = sb.userData;
        info.otherShapeUserData = sb.shapeData(firstIs0 ? pt.m_index1 : pt.m_index0);
        // Bullet's normal points from body 1 towards body 0.
        info.normal = toRh(firstIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
        info.relativeSpeed = (velocityAt(sa, point) - velocityAt(sb, point)).length();
      } else if ((tag0 == kTagTrigger && tag1 == kTagBody) || (tag0 == kTagBody && tag1 == kTagTrigger)) {
        bool trigger0 = tag0 == kTagTrigger;
        uint32_t t = static_cast<uint32_t>((trigger0 ? o0 : o1)->getUserIndex());
        uint32_t b = static_cast<uint32_t>((trigger0 ? o1 : o0)->getUserIndex());
        const TriggerSlot& ts = triggers[t];
        if (ts.attached == bodyIdOf(b)) continue;
        const BodySlot& bs = bodies[b];
        key = {0, t, b};
        info.trigger = triggerIdOf(t);
        info.triggerUserData = ts.userData;
        info.body = bodyIdOf(b);
        info.bodyUserData = bs.userData;
        info.shapeUserData = bs.shapeData(trigger0 ? pt.m_index1 : pt.m_index0);
      } else {
        continue;
      }
      found.emplace_back(key, info);
    }
    // One entry per pair (a multi-shape body yields several manifolds): keep the deepest.
    std::stable_sort(found.begin(), found.end(), [](const auto& l, const auto& r) {
      if (l.first != r.first) return l.first < r.first;
      return l.second.distance < r.second.distance;
    });
    found.erase(std::unique(found.begin(), found.end(), [](const auto& l, const auto& r) { return l.first == r.first; }),
                found.end());

    // Merge with the contacts of the previous step: exits first, then enters, each in key order.
    ContactList next;
    next.reserve(found.size());
    std::vector<size_t> entering;
    size_t i = 0, j = 0;
    while (i < contacts.size() || j < found.size()) {
      if (j == found.size() || (i < contacts.size() && contacts[i].first < found[j].first)) {
        emit(contacts[i], false);
        ++i;
      } else if (i == contacts.size() || found[j].first < contacts[i].first) {
        if (found[j].second.distance < kEnterDistance) {
          entering.push_back(next.size());
          next.push_back(found[j]);
        }
        ++j;
      } else {
        next.push_back(contacts[i]);  // still touching: keep what was reported at Enter
        ++i;
        ++j;
      }
    }
    for (size_t k : entering) emit(next[k], true);
    contacts.swap(next);
  }

  void updateAttachedTriggers() {
    for (TriggerSlot& t : triggers) {
      if (!t.alive || t.attached.isNull()) continue;
      const BodySlot* b = body(t.attached);
      if (!b) {
        // The body is gone: stay where it was last seen.
        t.local = t.object->getWorldTransform() * t.shapeOffset.inverse();
        t.attached = {};
        continue;
      }
      t.object->setWorldTransform(b->body->getWorldTransform() * t.local * t.shapeOffset);
    }
  }

  void step() {
    const float dt = kFixedDt;
    lastStep.clear();
    updateAttachedTriggers();
    for (uint32_t i : movingBodies) {
      BodySlot& s = bodies[i];
      s.preLinear = s.body->getLinearVelocity();
      s.preAngular = s.body->getAngularVelocity();
    }
    world.keepRestingShallow();  // scenery that has just come in is sorted in before the step searches it
    // Variable-step mode with exactly one fixed step: Bullet's own accumulator stays unused.
    world.stepSimulation(dt, 0, dt);
    for (uint32_t i : movingBodies) {
      BodySlot& s = bodies[i];
      if (s.type == BodyType::Dynamic && s.constraints != 0) enforceConstraints(s);
    }
    updateAttachedTriggers();  // so trigger poses read between steps match their bodies
    collectContacts();
    world.keepRestingShallow();
    ++steps;
  }
};

PhysicsWorld::PhysicsWorld(Log* log) : impl_(std::make_unique<Impl>()) {
  impl_->log = log;
  // After bodies come to rest, Bullet re-sorts a hundredth of the resting tree every step until it
  // has been through all of it: with 10 000 boxes, 50 of a frame's 51 microseconds. The world builds
  // that tree again whenever it has changed by an eighth (keepRestingShallow), so one pass a step
  // is left.
  impl_->broadphase.m_fupdates = 0;
}

PhysicsWorld::~PhysicsWorld() {
  Impl& w = *impl_;
  for (JointSlot& j : w.joints)
    if (j.alive) w.world.removeConstraint(j.constraint.get());
  for (TriggerSlot& t : w.triggers)
    if (t.alive) w.world.removeCollisionObject(t.object.get());
  for (BodySlot& b : w.bodies)
    if (b.alive && b.type != BodyType::Static) w.world.removeRigidBody(b.body.get());
  // What is left is static: it pairs only with moving bodies, all gone, so nothing refers to it.
  // Taken out one by one, each would refit the broadphase tree above it; the trees go whole.
  if (w.broadphase.getOverlappingPairCache()->getNumOverlappingPairs() == 0) {
    w.world.releaseAll();
    return;
  }
  for (BodySlot& b : w.bodies)
    if (b.alive && b.type == BodyType::Static) w.world.removeRigidBody(b.body.get());
}

// --- Time ---

int PhysicsWorld::simulate(float scaledDt) {
  Impl& w = *impl_;
  if (!(scaledDt > 0)) return 0;
  const double fixed = kFixedDt;
  // A little slack so frame times that are whole multiples of the step (within float round-off)
  // run exactly that many steps.
  const double slack = 1e-6;
  w.accumulator += scaledDt;
  int n = 0;
  while (w.accumulator + slack >= fixed && n < kMaxStepsPerCall) {
    w.accumulator -= fixed;
    if (w.accumulator < 0) w.accumulator = 0;
    if (onFixedStep) onFixedStep(kFixedDt);
    for (size_t i = 0; i < w.listeners.size(); ++i) {
      // Copy: the listener may add or remove listeners, which can move the vector.
      auto fn = w.listeners[i].second;
      if (fn) fn(kFixedDt);
    }
    if (w.listenersDirty) {
      std::erase_if(w.listeners, [](const auto& l) { return !l.second; });
      w.listenersDirty = false;
    }
    w.step();
    ++n;
  }
  // Falling behind: drop the time that could not be simulated rather than spiral.
  if (w.accumulator + slack >= fixed) w.accumulator = 0;
  return n;
}

int PhysicsWorld::addStepListener(std::function<void(float)> listener) {
  int handle = impl_->nextListener++;
  impl_->listeners.emplace_back(handle, std::move(listener));
  return handle;
}

void PhysicsWorld::removeStepListener(int handle) {
  for (auto& l : impl_->listeners)
    if (l.first == handle) {
      l.second = nullptr;
      impl_->listenersDirty = true;
    }
}

size_t PhysicsWorld::stepListenerCount() const {
  size_t n = 0;
  for (const auto& l : impl_->listeners) n += l.second != nullptr;
  return n;
}

float PhysicsWorld::interpolationAlpha() const {
  return static_cast<float>(std::clamp(impl_->accumulator / kFixedDt, 0.0, 1.0));
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->world.setGravity(toBt(g));
  for (BodySlot& s : impl_->bodies)
    if (s.alive && s.type == BodyType::Dynamic) {
      s.body->setGravity(toBt(g));
      s.body->activate();
    }
}

Vec3 PhysicsWorld::gravity() const { return toRh(impl_->world.getGravity()); }

// --- Bodies ---

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  std::string where = "on body with user data " + std::to_string(desc.userData);
  if (desc.shapes.empty()) {
    w.error("PHYSICS: cannot create a body without shapes, " + where);
    return {};
  }
  if (desc.type != BodyType::Static && !(desc.mass > 0)) {
    w.error("PHYSICS: a dynamic or kinematic body needs a positive mass, " + where);
    return {};
  }
  for (const ShapeDesc& s : desc.shapes)
    if (s.type == ShapeType::Mesh && desc.type != BodyType::Static) {
      w.error("PHYSICS: mesh shapes are for static bodies only, " + where);
      return {};
    }

  uint32_t index;
  if (!w.freeBodies.empty()) {
    index = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    index = static_cast<uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
  }
  BodySlot& s = w.bodies[index];
  uint32_t generation = s.generation + 1;
  s = BodySlot{};
  s.generation = generation;

  const bool single = desc.shapes.size() == 1 && isIdentity(desc.shapes[0].offset, desc.shapes[0].rotation);
  std::unique_ptr<btCompoundShape> compound;
  if (!single) compound = std::make_unique<btCompoundShape>(true, static_cast<int>(desc.shapes.size()));
  for (const ShapeDesc& sd : desc.shapes) {
    std::string why;
    auto shape = w.makeShape(sd, &s, why);
    if (!shape) {
      w.error("PHYSICS: " + why + ", " + where);
      s = BodySlot{};
      s.generation = generation;
      w.freeBodies.push_back(index);
      return {};
    }
    if (single) {
      s.root = std::move(shape);
    } else {
      compound->addChildShape(toBt(sd.offset, sd.rotation), shape.get());
      s.children.push_back(std::move(shape));
    }
    s.shapeUserData.push_back(sd.userData);
  }
  if (!single) s.root = std::move(compound);
  s.compound = !single;
  s.type = desc.type;
  s.mass = desc.type == BodyType::Static ? 0.0f : desc.mass;
  if (s.mass > 0) s.root->calculateLocalInertia(s.mass, s.inertia);
  s.userData = desc.userData;
  s.neverSleep = desc.neverSleep;
  s.constraints = desc.constraints & kFreezeAll;

  const bool dynamic = desc.type == BodyType::Dynamic;
  btRigidBody::btRigidBodyConstructionInfo ci(dynamic ? s.mass : 0.0f, nullptr, s.root.get(),
                                              dynamic ? s.inertia : btVector3(0, 0, 0));
  ci.m_startWorldTransform = toBt(desc.position, desc.rotation);
  ci.m_friction = desc.friction;
  ci.m_restitution = desc.restitution;
  ci.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
  ci.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
  s.body = std::make_unique<btRigidBody>(ci);
  btRigidBody* b = s.body.get();
  if (desc.type == BodyType::Kinematic) {
    b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setActivationState(DISABLE_DEACTIVATION);
  } else if (dynamic && desc.neverSleep) {
    b->setActivationState(DISABLE_DEACTIVATION);
  }
  if (desc.continuousCollision && dynamic) {
    btVector3 mn, mx;
    s.root->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 size = mx - mn;
    float smallest = std::min({size.x(), size.y(), size.z()});
    b->setCcdMotionThreshold(smallest * 0.5f);
    b->setCcdSweptSphereRadius(smallest * 0.4f);
  }
  b->setUserIndex(static_cast<int>(index));
  b->setUserIndex2(kTagBody);
  s.alive = true;
  w.addToWorld(s);
  w.applyFactors(s);
  w.captureFrozen(s);
  ++w.liveBodies;
  if (s.type != BodyType::Static)
    w.movingBodies.insert(std::lower_bound(w.movingBodies.begin(), w.movingBodies.end(), index), index);
  return {index, generation};
}

void PhysicsWorld::destroyBody(BodyId id) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s) return;
  for (uint32_t j = 0; j < w.joints.size(); ++j) {
    JointSlot& js = w.joints[j];
    if (js.alive && (js.a == id || js.b == id)) destroyJoint({j, js.generation});
  }
  for (TriggerSlot& t : w.triggers)
    if (t.alive && t.attached == id) {
      t.local = t.object->getWorldTransform() * t.shapeOffset.inverse();
      t.attached = {};
    }
  w.exitContacts([&](const ContactKey& k) { return k.kind == 0 ? k.b == id.index : (k.a == id.index || k.b == id.index); });
  w.world.removeRigidBody(s->body.get());
  if (s->type != BodyType::Static)
    if (auto at = std::lower_bound(w.movingBodies.begin(), w.movingBodies.end(), id.index);
        at != w.movingBodies.end() && *at == id.index)
      w.movingBodies.erase(at);
  uint32_t generation = s->generation;
  *s = BodySlot{};
  s->generation = generation;
  w.freeBodies.push_back(id.index);
  --w.liveBodies;
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->body(id) != nullptr; }
int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }

BodyType PhysicsWorld::bodyType(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->type : BodyType::Static;
}

uint64_t PhysicsWorld::userData(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->userData : 0;
}

void PhysicsWorld::setUserData(BodyId id, uint64_t userData) {
  if (BodySlot* s = impl_->body(id)) s->userData = userData;
}

float PhysicsWorld::mass(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->mass : 0.0f;
}

Vec3 PhysicsWorld::position(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getWorldTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::rotation(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::setPose(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s) return;
  btTransform t = toBt(position, rotation);
  s->body->setWorldTransform(t);
  s->body->setInterpolationWorldTransform(t);
  w.world.updateSingleAabb(s->body.get());
  if (s->type != BodyType::Static) s->body->activate(true);
  w.captureFrozen(*s);
  ++s->revision;
}

void PhysicsWorld::setPosition(BodyId id, Vec3 p) { setPose(id, p, rotation(id)); }
void PhysicsWorld::setRotation(BodyId id, Quat r) { setPose(id, position(id), r); }

void PhysicsWorld::movePose(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s) return;
  if (s->type != BodyType::Kinematic) {
    setPose(id, position, rotation);
    return;
  }
  // The interpolation transform keeps the old pose, so the step derives the kinematic velocity.
  s->body->setWorldTransform(toBt(position, rotation));
  w.captureFrozen(*s);
}

Vec3 PhysicsWorld::linearVelocity(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getLinearVelocity()) : Vec3{};
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getAngularVelocity()) : Vec3{};
}

Vec3 PhysicsWorld::pointVelocity(BodyId id, Vec3 p) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getVelocityInLocalPoint(toBt(p) - s->body->getCenterOfMassPosition())) : Vec3{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec3 v) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->setLinearVelocity(toBt(v) * s->body->getLinearFactor());
  s->body->activate(true);
  ++s->revision;
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 v) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->setAngularVelocity(toBt(v) * s->body->getAngularFactor());
  s->body->activate(true);
  ++s->revision;
}

void PhysicsWorld::addForce(BodyId id, Vec3 f) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->applyCentralForce(toBt(f));
  s->body->activate();
}

void PhysicsWorld::addForceAtPoint(BodyId id, Vec3 f, Vec3 p) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->applyForce(toBt(f), toBt(p) - s->body->getCenterOfMassPosition());
  s->body->activate();
}

void PhysicsWorld::addTorque(BodyId id, Vec3 t) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->applyTorque(toBt(t));
  s->body->activate();
}

void PhysicsWorld::addImpulse(BodyId id, Vec3 i) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->applyCentralImpulse(toBt(i));
  s->body->activate();
}

void PhysicsWorld::addImpulseAtPoint(BodyId id, Vec3 i, Vec3 p) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->applyImpulse(toBt(i), toBt(p) - s->body->getCenterOfMassPosition());
  s->body->activate();
}

Vec3 PhysicsWorld::localInertia(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->inertia) : Vec3{};
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s || s->type == BodyType::Static) return;
  if ((s->type == BodyType::Kinematic) == kinematic) return;
  btRigidBody* b = s->body.get();
  // Flags alone leave Bullet half-dynamic; out of the world, change everything, then back in with
  // the group of the new type.
  w.world.removeRigidBody(b);
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->clearForces();
  b->setInterpolationWorldTransform(b->getWorldTransform());
  b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  if (kinematic) {
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    b->forceActivationState(DISABLE_DEACTIVATION);
    s->type = BodyType::Kinematic;
  } else {
    b->setCollisionFlags(b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                    btCollisionObject::CF_STATIC_OBJECT));
    b->setMassProps(s->mass, s->inertia);
    b->updateInertiaTensor();
    b->forceActivationState(s->neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b->setDeactivationTime(0);
    s->type = BodyType::Dynamic;
  }
  w.addToWorld(*s);
  w.applyFactors(*s);
  w.captureFrozen(*s);
  b->activate(true);
  ++s->revision;
}

bool PhysicsWorld::isKinematic(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s && s->type == BodyType::Kinematic;
}

void PhysicsWorld::setConstraints(BodyId id, int flags) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s) return;
  s->constraints = flags & kFreezeAll;
  w.applyFactors(*s);
  w.captureFrozen(*s);
  if (s->type == BodyType::Dynamic) {
    w.enforceConstraints(*s);
    s->body->activate(true);
  }
}

int PhysicsWorld::constraints(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->constraints : 0;
}

void PhysicsWorld::setMaterial(BodyId id, float friction, float restitution) {
  if (BodySlot* s = impl_->body(id)) {
    s->body->setFriction(friction);
    s->body->setRestitution(restitution);
  }
}

void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
  if (BodySlot* s = impl_->body(id))
    s->body->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

void PhysicsWorld::wake(BodyId id) {
  BodySlot* s = impl_->body(id);
  if (s && s->type != BodyType::Static) s->body->activate(true);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s && s->type == BodyType::Dynamic && !s->body->isActive();
}

uint32_t PhysicsWorld::revision(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->revision : 0;
}

// --- Triggers ---

TriggerId PhysicsWorld::createTrigger(const TriggerDesc& desc) {
  Impl& w = *impl_;
  std::string where = "on trigger with user data " + std::to_string(desc.userData);
  if (desc.shape.type == ShapeType::Mesh) {
    w.error("PHYSICS: a trigger must be a box, sphere or capsule, " + where);
    return {};
  }
  if (!desc.attachedTo.isNull() && !w.body(desc.attachedTo)) {
    w.error("PHYSICS: a trigger cannot follow a body that does not exist, " + where);
    return {};
  }
  std::string why;
  auto shape = w.makeShape(desc.shape, nullptr, why);
  if (!shape) {
    w.error("PHYSICS: " + why + ", " + where);
    return {};
  }
  uint32_t index;
  if (!w.freeTriggers.empty()) {
    index = w.freeTriggers.back();
    w.freeTriggers.pop_back();
  } else {
    index = static_cast<uint32_t>(w.triggers.size());
    w.triggers.emplace_back();
  }
  TriggerSlot& t = w.triggers[index];
  uint32_t generation = t.generation + 1;
  t = TriggerSlot{};
  t.generation = generation;
  t.alive = true;
  t.shape = std::move(shape);
  t.userData = desc.userData;
  t.attached = desc.attachedTo;
  t.local = toBt(desc.position, desc.rotation);
  t.shapeOffset = toBt(desc.shape.offset, desc.shape.rotation);
  t.object = std::make_unique<btCollisionObject>();
  t.object->setCollisionShape(t.shape.get());
  // Kinematic-flagged so Bullet treats a moving trigger as moved by us; no contact response so it
  // pushes nothing; always active so pairs with sleeping bodies keep being tested.
  t.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
  t.object->setActivationState(DISABLE_DEACTIVATION);
  t.object->setUserIndex(static_cast<int>(index));
  t.object->setUserIndex2(kTagTrigger);
  const BodySlot* b = w.body(t.attached);
  t.object->setWorldTransform((b ? b->body->getWorldTransform() : btTransform::getIdentity()) * t.local *
                              t.shapeOffset);
  w.world.addCollisionObject(t.object.get(), kGroupSensor, kMaskSensor);
  return {index, generation};
}

void PhysicsWorld::destroyTrigger(TriggerId id) {
  Impl& w = *impl_;
  TriggerSlot* t = w.trigger(id);
  if (!t) return;
  w.exitContacts([&](const ContactKey& k) { return k.kind == 0 && k.a == id.index; });
  w.world.removeCollisionObject(t->object.get());
  uint32_t generation = t->generation;
  *t = TriggerSlot{};
  t->generation = generation;
  w.freeTriggers.push_back(id.index);
}

bool PhysicsWorld::isValid(TriggerId id) const { return impl_->trigger(id) != nullptr; }

void PhysicsWorld::setTriggerPose(TriggerId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  TriggerSlot* t = w.trigger(id);
  if (!t) return;
  t->local = toBt(position, rotation);
  const BodySlot* b = w.body(t->attached);
  t->object->setWorldTransform((b ? b->body->getWorldTransform() : btTransform::getIdentity()) * t->local *
                               t->shapeOffset);
  w.world.placeBounds(t->object.get());
}

void PhysicsWorld::attachTrigger(TriggerId id, BodyId body, Vec3 localPosition, Quat localRotation) {
  Impl& w = *impl_;
  TriggerSlot* t = w.trigger(id);
  if (!t) return;
  if (!body.isNull() && !w.body(body)) {
    w.error("PHYSICS: cannot attach a trigger to a body that does not exist, on trigger with user data " +
            std::to_string(t->userData));
    return;
  }
  // The trigger must not report the body it now rides on.
  if (!body.isNull()) w.exitContacts([&](const ContactKey& k) { return k.kind == 0 && k.a == id.index && k.b == body.index; });
  t->attached = body;
  setTriggerPose(id, localPosition, localRotation);
}

Vec3 PhysicsWorld::triggerPosition(TriggerId id) const {
  const TriggerSlot* t = impl_->trigger(id);
  return t ? toRh((t->object->getWorldTransform() * t->shapeOffset.inverse()).getOrigin()) : Vec3{};
}

Quat PhysicsWorld::triggerRotation(TriggerId id) const {
  const TriggerSlot* t = impl_->trigger(id);
  return t ? toRh((t->object->getWorldTransform() * t->shapeOffset.inverse()).getRotation()) : Quat{};
}

uint64_t PhysicsWorld::userData(TriggerId id) const {
  const TriggerSlot* t = impl_->trigger(id);
  return t ? t->userData : 0;
}

// --- Joints ---

JointId PhysicsWorld::createJoint(BodyId bodyA, BodyId bodyB, Vec3 pivotInA, Vec3 pivotInB, JointKind kind) {
  Impl& w = *impl_;
  BodySlot* a = w.body(bodyA);
  BodySlot* b = bodyB.isNull() ? nullptr : w.body(bodyB);
  if (!a || (!bodyB.isNull() && !b) || bodyA == bodyB) {
    w.error("PHYSICS: a joint needs two different live bodies (or one and the world), on body with user data " +
            std::to_string(a ? a->userData : 0));
    return {};
  }
  std::unique_ptr<btTypedConstraint> c;
  if (kind == JointKind::Ball) {
    if (b) {
      c = std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, toBt(pivotInA), toBt(pivotInB));
    } else {
      auto p2p = std::make_unique<btPoint2PointConstraint>(*a->body, toBt(pivotInA));
      p2p->setPivotB(toBt(pivotInB));
      c = std::move(p2p);
    }
  } else {
    // Bullet hinges turn about the frame's Z axis: turn Z onto Y.
    btQuaternion zToY(btVector3(1, 0, 0), -SIMD_HALF_PI);
    btTransform frameA(zToY, toBt(pivotInA)), frameB(zToY, toBt(pivotInB));
    if (b) {
      c = std::make_unique<btHingeConstraint>(*a->body, *b->body, frameA, frameB);
    } else {
      auto hinge = std::make_unique<btHingeConstraint>(*a->body, frameA);
      hinge->setFrames(frameA, frameB);
      c = std::move(hinge);
    }
  }
  uint32_t index;
  if (!w.freeJoints.empty()) {
    index = w.freeJoints.back();
    w.freeJoints.pop_back();
  } else {
    index = static_cast<uint32_t>(w.joints.size());
    w.joints.emplace_back();
  }
  JointSlot& j = w.joints[index];
  uint32_t generation = j.generation + 1;
  j = JointSlot{};
  j.generation = generation;
  j.alive = true;
  j.constraint = std::move(c);
  j.a = bodyA;
  j.b = bodyB;
  // Ten solver passes leave a swinging joint a hand's width apart; joints are few, so give them more.
  j.constraint->setOverrideNumSolverIterations(40);
  w.world.addConstraint(j.constraint.get(), true);
  a->body->activate(true);
  if (b) b->body->activate(true);
  w.world.markStale();  // either end may be a static body, now awake
  return {index, generation};
}

void PhysicsWorld::destroyJoint(JointId id) {
  Impl& w = *impl_;
  JointSlot* j = w.joint(id);
  if (!j) return;
  w.world.removeConstraint(j->constraint.get());
  if (BodySlot* a = w.body(j->a)) a->body->activate(true);
  if (BodySlot* b = w.body(j->b)) b->body->activate(true);
  w.world.markStale();
  uint32_t generation = j->generation;
  *j = JointSlot{};
  j->generation = generation;
  w.freeJoints.push_back(id.index);
}

bool PhysicsWorld::isValid(JointId id) const { return impl_->joint(id) != nullptr; }

// --- Events ---

std::vector<PhysicsEvent> PhysicsWorld::drainEvents() {
  std::vector<PhysicsEvent> out;
  out.swap(impl_->queue);
  return out;
}

size_t PhysicsWorld::pendingEventCount() const { return impl_->queue.size(); }

const std::vector<PhysicsEvent>& PhysicsWorld::lastStepEvents() const { return impl_->lastStep; }

// --- Queries ---

namespace {

// Ray queries walk the broadphase themselves: Bullet's iterative convex ray test loses precision
// on large boxes (tens of centimetres on a 1 km ground box, a miss on larger ones), which made
// wheels on a box-shaped road jitter. Boxes are tested exactly here; other shapes go to Bullet.
struct RayQuery : btBroadphaseRayCallback {
  btVector3 from, to;
  const btCollisionObject* ignore;
  float best = 1.0f;
  const btCollisionObject* hitObject = nullptr;
  btVector3 hitNormal{0, 1, 0};
  int hitChild = -1;

  RayQuery(const btVector3& f, const btVector3& t, const btCollisionObject* ig) : from(f), to(t), ignore(ig) {
    btVector3 dir = (to - from);
    btScalar len = dir.length();
    dir = len > 0 ? dir / len : btVector3(0, -1, 0);
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = len;
  }

  // Exact segment test against a box; a ray starting inside reports nothing.
  void testBox(const btBoxShape* box, const btTransform& t, const btCollisionObject* obj, int child) {
    btTransform inv = t.inverse();
    btVector3 p0 = inv * from, p1 = inv * to, d = p1 - p0;
    btVector3 h = box->getHalfExtentsWithMargin();
    float tmin = 0, tmax = 1;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (p0[i] < -h[i] || p0[i] > h[i]) return;
        continue;
      }
      float t1 = (-h[i] - p0[i]) / d[i], t2 = (h[i] - p0[i]) / d[i];
      float s = -1;
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1;
      }
      if (t1 > tmin) {
        tmin = t1;
        axis = i;
        sign = s;
      }
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return;
    }
    if (axis < 0 || tmin >= best) return;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    best = tmin;
    hitObject = obj;
    hitNormal = t.getBasis() * n;
    hitChild = child;
  }

  void testShape(const btCollisionShape* shape, const btTransform& t, const btCollisionObject* obj, int child) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      testBox(static_cast<const btBoxShape*>(shape), t, obj, child);
      return;
    }
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_closestHitFraction = best;
    btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, t, cb);
    if (cb.hasHit() && cb.m_closestHitFraction < best) {
      best = cb.m_closestHitFraction;
      hitObject = obj;
      hitNormal = cb.m_hitNormalWorld;
      hitChild = child;
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (best <= 0) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Triggers (the sensor group) and anything without contact response are looked through.
    if (!(proxy->m_collisionFilterGroup & kMaskRay) || obj == ignore || !obj->hasContactResponse()) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& t = obj->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        testShape(compound->getChildShape(i), t * compound->getChildTransform(i), obj, i);
    } else {
      testShape(shape, t, obj, -1);
    }
    return true;
  }
};

// Depth first over one of the broadphase's trees, children taken in the order Bullet's own ray walk
// takes them, on a stack kept between calls: `enters` says whether a node's bounds are of interest,
// and `reach` is given each leaf whose bounds are. Any two walks meet the leaves they share in the
// same order.
template <class Enters, class Reach>
void walkTree(const btDbvt& tree, std::vector<const btDbvtNode*>& stack, Enters enters, Reach reach) {
  if (!tree.m_root) return;
  stack.assign(1, tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!enters(node)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      reach(node);
    }
  }
}

// Whether the query's segment touches a node's bounds, as Bullet's ray walk tests it.
bool rayTouches(const RayQuery& q, const btDbvtNode* node) {
  const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
  btScalar tmin = 1;
  return btRayAabb2(q.from, q.m_rayDirectionInverse, q.m_signs, bounds, tmin, 0, q.m_lambda_max);
}

void processLeaf(RayQuery& q, const btDbvtNode* leaf) { q.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 to, BodyId ignore) const {
  const Impl& w = *impl_;
  const BodySlot* ig = w.body(ignore);
  RayQuery q(toBt(from), toBt(to), ig ? ig->body.get() : nullptr);
  // Bullet's broadphase ray walk sizes a fresh stack of 128 entries for each tree on every call,
  // which cost more than the walk itself for a wheel's short ray.
  for (const btDbvt* tree : {&w.broadphase.m_sets[0], &w.broadphase.m_sets[1]})
    walkTree(*tree, w.rayStack, [&](const btDbvtNode* n) { return rayTouches(q, n); },
             [&](const btDbvtNode* leaf) { processLeaf(q, leaf); });
  return w.hitOf(q);
}

void PhysicsWorld::gatherNear(Vec3 boxMin, Vec3 boxMax, std::vector<const void*>& near) const {
  const Impl& w = *impl_;
  near.clear();
  const btDbvtVolume box = btDbvtVolume::FromMM(toBt(boxMin), toBt(boxMax));
  for (const btDbvt* tree : {&w.broadphase.m_sets[0], &w.broadphase.m_sets[1]})
    walkTree(*tree, w.rayStack, [&](const btDbvtNode* n) { return Intersect(n->volume, box); },
             [&](const btDbvtNode* leaf) { near.push_back(leaf); });
}

std::optional<RayHit> PhysicsWorld::raycastNear(const std::vector<const void*>& near, Vec3 from, Vec3 to,
                                                BodyId ignore) const {
  const Impl& w = *impl_;
  const BodySlot* ig = w.body(ignore);
  RayQuery q(toBt(from), toBt(to), ig ? ig->body.get() : nullptr);
  // A leaf a ray's walk reaches is one the segment's bounds touch, so it is among these; and the
  // walk's tests of the nodes above a leaf pass whenever the leaf's own does, since each node's
  // bounds hold its children's. Testing the leaf alone picks the same leaves, in the same order.
  for (const void* entry : near) {
    const auto* leaf = static_cast<const btDbvtNode*>(entry);
    if (rayTouches(q, leaf)) processLeaf(q, leaf);
  }
  return w.hitOf(q);
}

void* PhysicsWorld::nativeWorld() const { return &impl_->world; }

std::weak_ptr<const void> PhysicsWorld::lifetime() const { return impl_->lifetime; }

void* PhysicsWorld::nativeBody(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->body.get() : nullptr;
}

}  // namespace rh
