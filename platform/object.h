// SPDX-License-Identifier: MIT
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a transform and components.
//
// Objects are created and owned by their World (World::createObject, instantiation, scene loading)
// and deleted at the end of the frame in which they are destroyed, children included.
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace rh {

class Component;
class GameObject;
class World;
struct TypeInfo;

// Position, rotation and scale of an object relative to its parent. World values are derived by
// walking up the parents when asked for, so they are always consistent with the hierarchy; the
// world matrix and rotation are kept between asks until this transform or one above it changes.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { localRotation_ = q.normalized(); touch(); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::euler(deg); touch(); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; touch(); }

  // Rises whenever this transform or one above it changes (or the object moves to another parent),
  // so a system can tell cheaply that a world pose it copied is still current.
  uint64_t changeStamp() const;
  // Marks the transform changed: its stamp rises and its object joins the world's list of moved
  // objects, which the physics reads instead of asking every collider whether it moved.
  void touch();

  // World space.
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  Vec3 lossyScale() const;
  void setPositionAndRotation(Vec3 p, Quat q) { setPosition(p); setRotation(q); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Mat4 localToWorld() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().conjugate() * world; }

 private:
  GameObject& owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  uint64_t stamp_ = 0;
  size_t movedAt_ = static_cast<size_t>(-1);  // its place in the world's list of moved objects
  // The world matrix and rotation as last worked out, and the change stamp they were worked out at:
  // a deep object is asked for its pose many times a frame, and each ask walked all its parents.
  static constexpr uint64_t kNotKept = static_cast<uint64_t>(-1);
  mutable Mat4 keptMatrix_;
  mutable Quat keptRotation_;
  mutable uint64_t keptMatrixAt_ = kNotKept;
  mutable uint64_t keptRotationAt_ = kNotKept;
  friend struct WorldInternals;
};

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  // Active flags. Activating or deactivating runs the wake/enable/disable callbacks of the subtree.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Hierarchy. setParent(nullptr) makes the object a root of its scene.
  GameObject* parent() const { return parent_; }
  void setParent(GameObject* parent, bool keepWorldPose = true);
  const std::vector<GameObject*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  size_t siblingIndex() const;
  void setSiblingIndex(size_t index);
  // Child by name, or by a path of names separated by '/' ("Body/Wheels/FL"); nullptr when absent.
  GameObject* findChild(std::string_view path) const;
  // Names from the root down, separated by '/'.
  std::string path() const;
  GameObject* root();

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* addComponent();
  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* getComponent() const;
  Component* getComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This object first, then each parent in turn.
  template <class T>
  T* getComponentInParent() const;
  // This object first, then the subtree depth-first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // The same, added to the end of `out` (one list for a whole walk).
  template <class T>
  void collectComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class World;
  friend class Component;
  friend class Scenes;
  friend struct WorldInternals;

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool keptAcrossLoads_ = false;
  // Cached activeInHierarchy, kept current by setActive/setParent.
  bool activeInHierarchy_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
  size_t storageIndex_ = 0;
};

}  // namespace rh

#include "platform/component.h"

namespace rh {

template <class T>
T* GameObject::addComponent() {
  return static_cast<T*>(addComponent(typeOf<T>()));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (GameObject* c : children_)
    if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::collectComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
  for (GameObject* c : children_) c->collectComponentsInChildren(out, includeInactive);
}

}  // namespace rh
