// SPDX-License-Identifier: MIT
// Frame pacing for the window: a window whose swaps do not wait for the display (no vsync, or a
// driver that claims it and does not block) would draw as fast as the processor allows and keep
// every core busy. The pacer holds such a loop to the display's refresh rate. Pure arithmetic on
// the times it is given, so it is tested without a window or a clock.
#pragma once

namespace rh {

class FramePacer {
 public:
  // Frames measured before deciding that a claimed vsync does not block.
  static constexpr int kProbeFrames = 30;

  // `refreshHz` <= 0: the display did not say; 60 is assumed. `vsync`: the swap is meant to wait.
  FramePacer(double refreshHz, bool vsync);

  // Called after each frame has been shown, with the time now in seconds (any steady origin).
  // Returns the seconds to sleep before starting the next frame (0 when the frame is late).
  double afterFrame(double now);

  double period() const { return period_; }
  // True once the pacer holds the rate itself (no vsync, or vsync found not to block).
  bool limiting() const { return limiting_; }

 private:
  double period_;
  bool limiting_;
  double next_ = -1;      // when the next frame is due, while limiting
  double probeStart_ = -1;
  int probed_ = 0;
};

}  // namespace rh
