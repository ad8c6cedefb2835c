// SPDX-License-Identifier: MIT
#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/core/world_internals.h"
#include "platform/world.h"

namespace rh {

// ---- Transform ----------------------------------------------------------------------------------

Vec3 Transform::position() const {
  // localPosition_ is expressed in the parent's space, so the parent's full matrix carries it to
  // world space; for a root the two are the same.
  const GameObject* p = owner_.parent();
  return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

namespace {
// Only ever rises: the order of changes, across every world. Worlds run on several threads at once
// (the level check plays levels side by side), and a stamp handed out twice would let a kept world
// matrix pass for current.
std::atomic<uint64_t> gTransformStamp{0};
}  // namespace

void Transform::touch() {
  // fetch_add returns the value before the addition, so the first stamp is 1 and 0 is never handed
  // out. Relaxed order is enough: the stamps only need to be distinct and rising, and they publish
  // no other data.
  stamp_ = gTransformStamp.fetch_add(1, std::memory_order_relaxed) + 1;
  // A movedAt_ of -1 means the object is not on the world's moved list. Any other value is its
  // index there, so an object that moves many times is listed once.
  if (movedAt_ == static_cast<size_t>(-1)) WorldInternals::noteMoved(owner_);
}

void WorldInternals::noteMoved(GameObject& o) {
  std::vector<GameObject*>& list = o.world().moved_;
  o.transform().movedAt_ = list.size();
  list.push_back(&o);
}

// Takes the object off the moved list in constant time by putting the last entry in its place, so
// the list keeps no order. With [A, B, C], forgetting A leaves [C, B] and C's movedAt_ becomes 0.
void WorldInternals::forgetMoved(GameObject& o) {
  Transform& t = o.transform();
  if (t.movedAt_ == static_cast<size_t>(-1)) return;
  std::vector<GameObject*>& list = o.world().moved_;
  GameObject* last = list.back();
  list[t.movedAt_] = last;
  last->transform().movedAt_ = t.movedAt_;
  list.pop_back();
  // This must come last: when the object is itself the last entry, the swap above has just written
  // its old index back.
  t.movedAt_ = static_cast<size_t>(-1);
}

uint64_t WorldInternals::parentChanges(const World& w) { return w.parentChanges_; }

// The counts are additions to what the object already holds, not totals; zero leaves that list
// alone.
void WorldInternals::reserve(GameObject& o, size_t components, size_t children) {
  if (components) o.components_.reserve(o.components_.size() + components);
  if (children) o.children_.reserve(o.children_.size() + children);
}

void WorldInternals::takeMoved(World& w, std::vector<GameObject*>& top) {
  std::vector<GameObject*>& list = w.moved_;
  constexpr size_t kNone = static_cast<size_t>(-1);
  // An object under another moved one moved with it: only the topmost are handed out, so a walk of
  // their subtrees visits each object once (after a load, every object has moved).
  top.clear();
  for (GameObject* o : list) {
    bool under = false;
    // A listed ancestor at any height is enough, even with unmoved objects between. The test reads
    // the ancestors' marks, so no mark may be cleared until this loop has finished.
    for (const GameObject* p = o->parent(); p && !under; p = p->parent()) under = p->transform().movedAt_ != kNone;
    if (!under) top.push_back(o);
  }
  for (GameObject* o : list) o->transform().movedAt_ = kNone;
  list.clear();  // its room stays for the next frame's moves
}

// The newest stamp among this transform and its ancestors. Stamps only rise, so a change anywhere
// up the chain gives a value higher than any seen before: with its own stamp 5 and a parent at 9
// the result is 9, and touching the parent again raises it further. Kept rotations and matrices
// compare against this, so a move need not visit the children.
uint64_t Transform::changeStamp() const {
  uint64_t s = stamp_;
  for (const GameObject* p = owner_.parent(); p; p = p->parent()) s = std::max(s, p->transform().stamp_);
  return s;
}

void Transform::setPosition(Vec3 pos) {
  const GameObject* p = owner_.parent();
  localPosition_ = p ? p->transform().inverseTransformPoint(pos) : pos;
  touch();
}

Quat Transform::rotation() const {
  const GameObject* p = owner_.parent();
  if (!p) return localRotation_;
  // The kept rotation holds for as long as the chain's stamp is unchanged. Normalizing the product
  // keeps rounding errors from building up down a deep hierarchy.
  const uint64_t at = changeStamp();
  if (keptRotationAt_ != at) {
    keptRotation_ = (p->transform().rotation() * localRotation_).normalized();
    keptRotationAt_ = at;
  }
  return keptRotation_;
}

void Transform::setRotation(Quat q) {
  const GameObject* p = owner_.parent();
  // World rotation is parent * local, so local is the parent's inverse * q; for a unit quaternion
  // the conjugate is the inverse.
  localRotation_ = p ? (p->transform().rotation().conjugate() * q).normalized() : q.normalized();
  touch();
}

// Multiplies the scales up the chain and leaves rotations out, so the skew that a rotated child
// gets under an unevenly scaled parent does not show here. localToWorld() does carry it.
Vec3 Transform::lossyScale() const {
  const GameObject* p = owner_.parent();
  return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

Mat4 Transform::localToWorld() const {
  const uint64_t at = changeStamp();
  if (keptMatrixAt_ != at) {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    const GameObject* p = owner_.parent();
    // The parent answers from its own kept matrix where that is current, so siblings share the
    // work done for their ancestors.
    keptMatrix_ = p ? p->transform().localToWorld() * local : local;
    keptMatrixAt_ = at;
  }
  return keptMatrix_;
}

Vec3 Transform::transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  // Undo the parents first, then this object's own position, rotation and scale.
  const GameObject* p = owner_.parent();
  Vec3 v = p ? p->transform().inverseTransformPoint(world) : world;
  v = localRotation_.conjugate() * (v - localPosition_);
  // A scale within 1e-8 of zero, of either sign, is replaced by 1e-8 to avoid dividing by zero. An
  // offset of 2 on an axis scaled to 0 comes back as about 2e8, large but finite.
  auto safe = [](float s) { return std::fabs(s) > 1e-8f ? s : 1e-8f; };
  return {v.x / safe(localScale_.x), v.y / safe(localScale_.y), v.z / safe(localScale_.z)};
}

// ---- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components go first, while their object still exists for their destructors.
  components_.clear();
  // This follows the clearing of components, whose destructors may still move the object and so
  // list it again. Left on the list, it would be a dangling pointer for takeMoved().
  WorldInternals::forgetMoved(*this);
}

bool GameObject::activeInHierarchy() const { return activeInHierarchy_; }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool was = activeInHierarchy_;
  WorldInternals::refreshActive(*this);
  // The object's own flag may change without effect, as when an ancestor is inactive; then there
  // is nothing to wake or put to sleep. An object already marked for destruction gets its flags
  // refreshed but no activation calls from here.
  if (destroyRequested_ || was == activeInHierarchy_) return;
  if (activeInHierarchy_) {
    if (!WorldInternals::activationHeld(world_)) WorldInternals::activateTree(*this);
  } else {
    WorldInternals::deactivateTree(*this);
  }
}

// Moves the object to the end of the new parent's children, or of the world's roots when parent is
// null. Without keepWorldPose the local values stay as they are, so the object takes a new place
// in the world.
void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // The world pose has to be read while the old parent is still attached.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  auto& oldList = parent_ ? parent_->children_ : world_.roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = parent;
  (parent ? parent->children_ : world_.roots_).push_back(this);
  ++world_.parentChanges_;
  // The local values may be unchanged, but the world pose follows the new chain. A fresh stamp
  // makes the matrices kept here and in the subtree out of date.
  transform_.touch();
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    // The local scale is the old world scale divided by the new parent's: 2 under a parent of 4
    // becomes 0.5. On an axis where the parent's scale is nearly zero, the world scale is used
    // undivided.
    transform_.setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  const bool was = activeInHierarchy_;
  WorldInternals::refreshActive(*this);
  if (destroyRequested_ || was == activeInHierarchy_) return;
  if (activeInHierarchy_) {
    if (!WorldInternals::activationHeld(world_)) WorldInternals::activateTree(*this);
  } else {
    WorldInternals::deactivateTree(*this);
  }
}

size_t GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_.roots_;
  return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void GameObject::setSiblingIndex(size_t index) {
  auto& list = parent_ ? parent_->children_ : world_.roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The index counts places after the object has been taken out: moving A to 1 in [A, B, C] gives
  // [B, A, C]. An index past the end puts it last.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
}

// Walks down one name at a time; an empty path gives this object itself. The first live child of a
// name is taken for good, so a second sibling with the same name is not tried if the rest of the
// path fails under the first.
GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // For "Arm/Hand" the part is "Arm" and "Hand" remains; without a slash the rest becomes empty,
    // which ends the loop after this part.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const GameObject* next = nullptr;
    for (const GameObject* c : at->children_)
      if (c->name_ == part && !c->destroyRequested_) { next = c; break; }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) throw std::logic_error("component type " + type.name + " cannot be created");
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  // The owner, type and serial are set only after create() returns, so the component's constructor
  // cannot use them; they must be in place before it is woken below.
  raw->gameObject_ = this;
  raw->type_ = &type;
  raw->serial_ = world_.nextSerial_++;
  components_.push_back(std::move(c));
  ++world_.liveComponents_;
  if (activeInHierarchy_ && !destroyRequested_ && !WorldInternals::activationHeld(world_))
    WorldInternals::wakeComponent(*raw);
  return raw;
}

// Returns the first match in the order the components were added, passing over those waiting to be
// destroyed.
Component* GameObject::getComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroyRequested_ && type.isInstance(c.get())) return c.get();
  return nullptr;
}

}  // namespace rh
