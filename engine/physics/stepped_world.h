// SPDX-License-Identifier: MIT
// Bullet's dynamics world, walking only what can change in a step (see below). Private to
// engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace rh {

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

}  // namespace rh
