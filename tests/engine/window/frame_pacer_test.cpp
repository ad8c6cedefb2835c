// SPDX-License-Identifier: MIT
// The window's frame pacing: without a swap that waits for the display, frames are held to the
// refresh rate; a swap that does wait is left alone; a claimed vsync that does not block is caught.
#include <gtest/gtest.h>

#include "engine/window/frame_pacer.h"

namespace rh {
namespace {

// Runs `frames` frames that each take `work` seconds, sleeping as the pacer says; returns the
// time they took in all.
double run(FramePacer& pacer, int frames, double work, double start = 0) {
  double now = start;
  for (int i = 0; i < frames; ++i) {
    now += work;
    now += pacer.afterFrame(now);
  }
  return now - start;
}

TEST(FramePacer, HoldsAFreeRunningLoopToTheRefreshRate) {
  struct Case { double hz; bool vsync; double work; double expectRate; } cases[] = {
      {60, false, 0.001, 60},     // no vsync: a quick frame waits for its slot
      {0, false, 0.001, 60},      // refresh unknown: 60
      {144, false, 0.0005, 144},
      {60, true, 0.0005, 60},     // vsync claimed but the swap returns at once
      {60, true, 1.0 / 60, 60},   // vsync that waits: the frames already come at the rate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, vsync " << c.vsync << ", work " << c.work);
    FramePacer pacer(c.hz, c.vsync);
    run(pacer, FramePacer::kProbeFrames * 2, c.work);  // settle
    const int frames = 600;
    double took = run(pacer, frames, c.work, 100);
    EXPECT_NEAR(frames / took, c.expectRate, c.expectRate * 0.02);
  }
}

TEST(FramePacer, LeavesAWaitingSwapAloneAndLetsLongFramesRun) {
  FramePacer waits(60, true);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(waits.afterFrame(i / 60.0), 0) << i;
  EXPECT_FALSE(waits.limiting());

  // Frames longer than a period are not slept after, and do not make later frames rush.
  FramePacer slow(60, false);
  EXPECT_NEAR(run(slow, 100, 0.05), 5.0, 1e-6);
  double now = 1000;
  now += slow.afterFrame(now);
  now += 0.001;
  EXPECT_NEAR(slow.afterFrame(now), 1.0 / 60 - 0.001, 1e-3) << "one slow frame is no debt to pay back";
}

}  // namespace
}  // namespace rh
