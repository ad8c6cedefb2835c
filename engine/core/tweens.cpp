// SPDX-License-Identifier: MIT
#include "platform/tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/object.h"

namespace rh {

// Moves values over time. The factory methods read a start value, wrap it with the end value in a
// function of progress, and pass that to add, which queues a shared State. The returned Tween
// holds the same State, so callbacks set later and cancel reach the queued entry. advance then
// steps each live entry once per call, applies the value, runs the callbacks and erases what has
// finished.
struct Tween::State {
  std::shared_ptr<detail::Anchor> target;  // the animated object or component, held weakly
  float duration = 0;
  double elapsed = 0;  // summed in double: 60 frames of 1/60 s make exactly one second
  unsigned long long madeInFrame = 0;
  std::function<void(float)> apply;  // sets the value for progress 0..1
  std::function<void(float)> onUpdate;
  std::function<void(int)> onUpdateInt;
  std::function<int(float)> intAt;
  std::function<void()> onComplete;
  bool finished = false;
  // A tween made without a target never counts as alive, so advance ends it before applying a
  // value.
  bool alive() const { return target && target->target; }
};

Tween& Tween::onUpdate(std::function<void(float)> fn) {
  if (s_) s_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::onUpdateInt(std::function<void(int)> fn) {
  if (s_) s_->onUpdateInt = std::move(fn);
  return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}
// Only marks the state; advance erases it after its loop, so a callback may cancel any tween
// during the pass. The value stays where the last step left it.
void Tween::cancel() {
  if (s_) s_->finished = true;
}
bool Tween::running() const { return s_ && !s_->finished && s_->alive(); }

Tween Tweens::add(const Object* target, float seconds, std::function<void(float)> apply) {
  auto s = std::make_shared<Tween::State>();
  if (target) s->target = target->anchor();
  // A negative time becomes 0, which advance treats as complete on its first step.
  s->duration = std::max(seconds, 0.0f);
  // Stamped with the frame last given to advance: a tween stamped 10 is skipped while the frame is
  // 10 and moves from 11 on.
  s->madeInFrame = frame_;
  s->apply = std::move(apply);
  tweens_.push_back(s);
  return Tween(s);
}

namespace {
// Every value moves in a straight line from where it was when the tween was made.
template <class V>
std::function<void(float)> lerper(V from, V to, std::function<void(V)> set) {
  // From 2 to 6, progress 0.25 gives 2 + 4 * 0.25 = 3.
  return [=](float t) { set(from + (to - from) * t); };
}
}  // namespace

Tween Tweens::moveLocal(GameObject* o, Vec3 to, float seconds) {
  Transform* tr = &o->transform();
  // The setter keeps a plain pointer to the transform; advance checks that the object is alive
  // just before each apply.
  return add(o, seconds, lerper<Vec3>(tr->localPosition(), to, [tr](Vec3 v) { tr->setLocalPosition(v); }));
}
Tween Tweens::moveLocalX(GameObject* o, float to, float seconds) {
  Transform* tr = &o->transform();
  // The position is read again at every step and only x is changed, so tweens on the other axes
  // can run at the same time.
  return add(o, seconds, lerper<float>(tr->localPosition().x, to, [tr](float v) { Vec3 p = tr->localPosition(); p.x = v; tr->setLocalPosition(p); }));
}
Tween Tweens::moveLocalY(GameObject* o, float to, float seconds) {
  Transform* tr = &o->transform();
  return add(o, seconds, lerper<float>(tr->localPosition().y, to, [tr](float v) { Vec3 p = tr->localPosition(); p.y = v; tr->setLocalPosition(p); }));
}
Tween Tweens::moveLocalZ(GameObject* o, float to, float seconds) {
  Transform* tr = &o->transform();
  return add(o, seconds, lerper<float>(tr->localPosition().z, to, [tr](float v) { Vec3 p = tr->localPosition(); p.z = v; tr->setLocalPosition(p); }));
}
Tween Tweens::rotateLocal(GameObject* o, Vec3 toEuler, float seconds) {
  Transform* tr = &o->transform();
  Quat from = tr->localRotation(), to = Quat::euler(toEuler);
  // Both ends are fixed as quaternions here, and slerp turns between them instead of moving each
  // angle on its own.
  return add(o, seconds, [tr, from, to](float t) { tr->setLocalRotation(slerp(from, to, t)); });
}
Tween Tweens::scale(GameObject* o, Vec3 to, float seconds) {
  Transform* tr = &o->transform();
  return add(o, seconds, lerper<Vec3>(tr->localScale(), to, [tr](Vec3 v) { tr->setLocalScale(v); }));
}
Tween Tweens::scaleX(GameObject* o, float to, float seconds) {
  Transform* tr = &o->transform();
  return add(o, seconds, lerper<float>(tr->localScale().x, to, [tr](float v) { Vec3 s = tr->localScale(); s.x = v; tr->setLocalScale(s); }));
}
Tween Tweens::scaleY(GameObject* o, float to, float seconds) {
  Transform* tr = &o->transform();
  return add(o, seconds, lerper<float>(tr->localScale().y, to, [tr](float v) { Vec3 s = tr->localScale(); s.y = v; tr->setLocalScale(s); }));
}
Tween Tweens::scaleZ(GameObject* o, float to, float seconds) {
  Transform* tr = &o->transform();
  return add(o, seconds, lerper<float>(tr->localScale().z, to, [tr](float v) { Vec3 s = tr->localScale(); s.z = v; tr->setLocalScale(s); }));
}
Tween Tweens::value(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float seconds) {
  // get is called once, now, and not kept: later changes to the value do not shift the start.
  return add(target, seconds, lerper<float>(get(), to, std::move(set)));
}
Tween Tweens::value(const Object* target, float from, float to, float seconds, std::function<void(float)> set) {
  return add(target, seconds, lerper<float>(from, to, std::move(set)));
}
Tween Tweens::integer(const Object* owner, int from, int to, float seconds) {
  // Nothing is applied by the tween itself; the number reaches the caller only through
  // onUpdateInt.
  Tween t = add(owner, seconds, [](float) {});
  // lround rounds halves away from zero: 0 to 5 at progress 0.5 is 2.5, reported as 3.
  t.s_->intAt = [from, to](float p) { return static_cast<int>(std::lround(from + (to - from) * static_cast<double>(p))); };
  return t;
}

void Tweens::cancel(const Object* target) {
  // A tween whose target is gone holds null there, so a null argument would match it.
  if (!target) return;
  for (auto& s : tweens_)
    if (s->target && s->target->target == target) s->finished = true;
}

void Tweens::advance(float scaledDt, unsigned long long frame) {
  frame_ = frame;
  const size_t n = tweens_.size();  // tweens made by callbacks below wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, because a callback that adds a tween can reallocate tweens_.
    std::shared_ptr<Tween::State> s = tweens_[i];
    if (s->finished) continue;
    if (!s->alive()) { s->finished = true; continue; }  // the target is gone: end without a word
    if (s->madeInFrame >= frame) continue;
    s->elapsed += scaledDt;
    // With no time passing, a timed tween neither moves nor calls back; one of zero duration still
    // completes.
    if (scaledDt <= 0 && s->duration > 0) continue;
    // Progress is capped at 1: with a duration of 2, 0.5 elapsed gives 0.25 and 2.1 gives 1. The
    // small addend covers sums that fall just short.
    float t = s->duration <= 0 ? 1.0f : static_cast<float>(std::min(s->elapsed / s->duration + 1e-9, 1.0));
    try {
      s->apply(t);
      if (s->onUpdate) s->onUpdate(t);
      if (s->onUpdateInt && s->intAt) s->onUpdateInt(s->intAt(t));
      if (t >= 1.0f) {
        // Marked before onComplete, so running() is already false inside it. The target is checked
        // again because the callbacks above may have destroyed it.
        s->finished = true;
        if (s->onComplete && s->alive()) s->onComplete();
      }
    } catch (const std::exception& e) {
      // A throwing callback ends its own tween, and the loop goes on with the rest.
      s->finished = true;
      if (errorSink_) errorSink_(std::string("tween callback: ") + e.what());
    }
  }
  std::erase_if(tweens_, [](const auto& s) { return s->finished; });
}

}  // namespace rh
