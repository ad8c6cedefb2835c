// SPDX-License-Identifier: MIT
#include "engine/window/frame_pacer.h"

namespace rh {

FramePacer::FramePacer(double refreshHz, bool vsync)
    : period_(1.0 / (refreshHz > 0 ? refreshHz : 60.0)), limiting_(!vsync) {}

double FramePacer::afterFrame(double now) {
  if (!limiting_) {
    // A swap that waits for the display takes about a period; frames far quicker than that on
    // average mean the swap returns at once, and the loop has to keep the rate itself.
    if (probeStart_ < 0) probeStart_ = now;
    if (++probed_ < kProbeFrames) return 0;
    double average = (now - probeStart_) / (probed_ - 1);
    probeStart_ = now;
    probed_ = 1;
    if (average >= period_ * 0.6) return 0;
    limiting_ = true;
  }
  if (next_ < 0) {
    next_ = now;
    return 0;
  }
  next_ += period_;
  // A frame that ran long starts the schedule again from now rather than rushing to catch up.
  if (next_ < now) next_ = now;
  return next_ - now;
}

}  // namespace rh
