// SPDX-License-Identifier: MIT
// Weak handles to scene objects and components.
//
// Every reference the game keeps across frames is a Handle: it reads as empty once its target has
// been destroyed (destruction happens at the end of a frame). Handles need no world to resolve, so a
// static `instance` field stays safe even after its world is gone.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace rh {

class Object;

namespace detail {
// Shared by an object and every handle to it; the object clears `target` when it is deleted.
struct Anchor {
  Object* target = nullptr;
};
}  // namespace detail

// Thrown when game code reaches through an empty handle (a missing scene reference). The engine
// catches it at the boundary of the callback that did it, logs it and goes on with the frame.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of everything a handle can point at: scene objects and components. The anchor is made with
// the first handle to the object: most objects of a scene are never handed out.
class Object {
 public:
  Object() = default;
  virtual ~Object() {
    if (anchor_) anchor_->target = nullptr;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<detail::Anchor>& anchor() const {
    if (!anchor_) anchor_ = std::make_shared<detail::Anchor>(detail::Anchor{const_cast<Object*>(this)});
    return anchor_;
  }

 private:
  mutable std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : anchor_(target ? static_cast<const Object*>(target)->anchor() : nullptr) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : Handle(other.get()) {}

  // The target, or nullptr once it is destroyed.
  T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  // Reaching through an empty handle throws MissingReference (see above).
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  // The same target seen as a derived type, or an empty handle when it is not one.
  template <class U>
  Handle<U> as() const { return Handle<U>(dynamic_cast<U*>(get())); }

  // Used by the scene loader, which writes references of any type through one code path.
  void setAnchor(std::shared_ptr<detail::Anchor> a) { anchor_ = std::move(a); }

 private:
  T& deref() const {
    T* t = get();
    if (!t) throw MissingReference("reference to a missing or destroyed object");
    return *t;
  }
  std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace rh
