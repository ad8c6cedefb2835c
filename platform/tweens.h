// SPDX-License-Identifier: MIT
// Tweens: values animated over scaled game time with one easing (linear), with update and
// completion callbacks. A tween holds its target weakly: once the target is destroyed the tween
// ends silently, without calling back. A tween starts advancing on the frame after it was made.
//
//   world.tweens().moveLocal(door, {0, 3, 0}, 1.5f).onComplete([this] { opened = true; });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace rh {

class GameObject;

class Tween {
 public:
  Tween() = default;
  // Called after each step with the eased progress 0..1 (the value is already applied).
  Tween& onUpdate(std::function<void(float progress)> fn);
  // For integer tweens: called after each step with the current integer.
  Tween& onUpdateInt(std::function<void(int value)> fn);
  Tween& onComplete(std::function<void()> fn);
  // Stops the tween where it is, without calling back.
  void cancel();
  bool running() const;

  struct State;

 private:
  friend class Tweens;
  explicit Tween(std::shared_ptr<State> s) : s_(std::move(s)) {}
  std::shared_ptr<State> s_;
};

class Tweens {
 public:
  Tween moveLocal(GameObject* target, Vec3 to, float seconds);
  Tween moveLocalX(GameObject* target, float to, float seconds);
  Tween moveLocalY(GameObject* target, float to, float seconds);
  Tween moveLocalZ(GameObject* target, float to, float seconds);
  // Local rotation by the shortest path to the given Euler angles (degrees).
  Tween rotateLocal(GameObject* target, Vec3 toEuler, float seconds);
  Tween scale(GameObject* target, Vec3 to, float seconds);
  Tween scaleX(GameObject* target, float to, float seconds);
  Tween scaleY(GameObject* target, float to, float seconds);
  Tween scaleZ(GameObject* target, float to, float seconds);
  // Any float of an object: `get` reads the start value now, `set` applies each step. The
  // interface's slider values, fill amounts and anchored positions are tweened through this.
  Tween value(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
              float seconds);
  Tween value(const Object* target, float from, float to, float seconds, std::function<void(float)> set);
  // An integer counted from `from` to `to`, reported through onUpdateInt.
  Tween integer(const Object* owner, int from, int to, float seconds);

  // Every tween of `target`, without calling back.
  void cancel(const Object* target);
  size_t count() const { return tweens_.size(); }

  // Engine side: one frame of `scaledDt`; `frame` is the frame number (tweens made in this frame
  // wait for the next).
  void advance(float scaledDt, unsigned long long frame);
  void setFrame(unsigned long long frame) { frame_ = frame; }
  // Where a callback that throws (a missing reference) is reported.
  void setErrorSink(std::function<void(const std::string&)> sink) { errorSink_ = std::move(sink); }

 private:
  Tween add(const Object* target, float seconds, std::function<void(float)> apply);
  std::vector<std::shared_ptr<Tween::State>> tweens_;
  unsigned long long frame_ = 0;
  std::function<void(const std::string&)> errorSink_;
};

}  // namespace rh
