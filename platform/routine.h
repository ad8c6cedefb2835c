// SPDX-License-Identifier: MIT
// Timed routines: resumable functions (C++20 coroutines) that wait between their steps.
//
//   rh::Routine Door::open() {
//     animator->play("Open");
//     co_await rh::seconds(2.0f);      // scaled game time: stands still while paused
//     co_await rh::realSeconds(0.5f);  // real time: goes on while paused
//     co_await rh::nextFrame();
//     co_await rh::until([this] { return ready; });  // checked once a frame
//   }
//   startRoutine("open", open());
//
// A routine runs at once up to its first wait when started, and is resumed by the engine during
// the frames that follow. It is owned by the component that started it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace rh {

struct RoutineWait {
  enum class Kind { None, Frame, Scaled, Real, Until };
  Kind kind = Kind::None;
  double seconds = 0;            // for Scaled and Real: how long, set by the awaitable
  double until = 0;              // absolute clock value to resume at, filled in by the engine
  std::function<bool()> ready;   // for Until
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  RoutineWait& wait() { return h_.promise().wait; }
  // Runs the routine up to its next wait. Rethrows what the routine threw (the routine is then done).
  void resume() {
    h_.promise().wait = {};
    h_.resume();
    if (auto e = std::exchange(h_.promise().error, nullptr)) std::rethrow_exception(e);
  }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Wait until the next frame.
inline detail::WaitAwaiter nextFrame() { return {{RoutineWait::Kind::Frame, 0, 0, {}}}; }
// Wait `s` seconds of scaled game time (held while the time scale is 0).
inline detail::WaitAwaiter seconds(float s) { return {{RoutineWait::Kind::Scaled, s, 0, {}}}; }
// Wait `s` seconds of real time, whatever the time scale.
inline detail::WaitAwaiter realSeconds(float s) { return {{RoutineWait::Kind::Real, s, 0, {}}}; }
// Wait until `ready()` holds, checked once a frame.
inline detail::WaitAwaiter until(std::function<bool()> ready) {
  return {{RoutineWait::Kind::Until, 0, 0, std::move(ready)}};
}

}  // namespace rh
