// SPDX-License-Identifier: MIT
// Frame time. Each frame has a real duration (clamped), the global time scale and the scaled
// duration = real x scale. Game logic runs in scaled time, so a time scale of 0 pauses the game.
#pragma once

#include <cstdint>

namespace rh {

class Time {
 public:
  // Longest real frame the game accepts: a stall (a breakpoint, a slow load) is not a jump.
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  static constexpr float kFixedStep = 1.0f / 60.0f;

  float deltaTime() const { return deltaTime_; }           // scaled, seconds
  float unscaledDeltaTime() const { return realDelta_; }   // real, seconds
  double time() const { return time_; }                   // scaled seconds since start
  double realTime() const { return realTime_; }            // real seconds since start
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  uint64_t frameCount() const { return frame_; }
  float fixedDeltaTime() const { return kFixedStep; }

  // Called by the engine at the start of each frame.
  void beginFrame(float realDt) {
    realDelta_ = realDt < 0 ? 0 : (realDt > kMaxFrameTime ? kMaxFrameTime : realDt);
    deltaTime_ = realDelta_ * timeScale_;
    time_ += deltaTime_;
    realTime_ += realDelta_;
    ++frame_;
  }

 private:
  float deltaTime_ = 0, realDelta_ = 0, timeScale_ = 1;
  double time_ = 0, realTime_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace rh
