// SPDX-License-Identifier: MIT
// The level countdown: the "0M:SS" display, the slot of a level, the time-up report (once, with its
// banner), and the parking timers in their scenes: paused time, replays, and the frozen labels.
#include <gtest/gtest.h>

#include "game/session/countdown.h"
#include "game/parking/time_controller_bike_parking.h"
#include "game/parking/time_controller_parking.h"
#include "tests/game/session/parking_scene.h"

namespace rh {
namespace {

TEST(Countdown, LabelShowsWholeMinutesWithALeadingZeroAndTwoDigitSeconds) {
  struct Case {
    float t;
    const char* shown;
  } cases[] = {{75.3f, "01:15"}, {5.2f, "00:05"}, {600, "010:00"}, {9.9f, "00:09"},   {10, "00:10"},
               {59.5f, "00:59"}, {60, "01:00"},   {0, "00:00"},    {-0.01f, "00:00"}, {3599.9f, "059:59"}};
  for (const Case& c : cases) EXPECT_EQ(countdown::label(c.t), c.shown) << c.t;
}

TEST(Countdown, LevelTimeComesFromSlotIndexModuloTen) {
  std::vector<int> table = {90, 86, 82, 78, 75, 72, 69, 66, 63, 600};
  struct Case {
    int index;
    float seconds;
  } cases[] = {{0, 90}, {3, 78}, {13, 78}, {49, 600}, {9, 600}, {40, 90}};
  for (const Case& c : cases) EXPECT_EQ(countdown::levelTime(table, c.index), c.seconds) << c.index;
}

struct CountdownRun {
  bool over = false, timeOver = false, paused = false;
  int timesUp = 0;
  float remaining;
  GameObject* banner;
  Text *counter, *timeUp, *win;
  World w{[] {
    WorldOptions o;
    o.quietLog = true;
    return o;
  }()};
  explicit CountdownRun(float t) : remaining(t) {
    banner = w.createObject("Banner");
    banner->setActive(false);
    timeUp = w.createObject("TimeUpText", banner)->addComponent<Text>();
    counter = w.createObject("Counter")->addComponent<Text>();
    win = w.createObject("Win")->addComponent<Text>();
  }
  void frame(float dt) {
    countdown::frame(remaining, dt, {over, timeOver, paused}, counter, timeUp, win, [this] {
      ++timesUp;
      over = true;  // what the HUD's time-up does
    });
  }
};

TEST(Countdown, ExactlyZeroFiresInTheNextFrameAndOnlyOnce) {
  CountdownRun r(0);
  r.frame(test::kFrame);
  EXPECT_EQ(r.timesUp, 1);
  EXPECT_TRUE(r.timeOver);
  EXPECT_TRUE(r.banner->activeSelf());
  EXPECT_EQ(r.timeUp->text, "Time's Up You Are Late ");
  EXPECT_EQ(r.counter->text, "00:00");
  EXPECT_EQ(r.win->text, "00:00");
  // Even were the game not over, a time that is already below zero is not reported again.
  r.over = false;
  for (int i = 0; i < 10; ++i) r.frame(test::kFrame);
  EXPECT_EQ(r.timesUp, 1);
  EXPECT_GT(r.remaining, -test::kFrame - 1e-6f) << "below zero the time is no longer lowered";
}

TEST(Countdown, TheFrameThatRunsOutStillShowsTheLastTimeAndGameOverFreezesTheLabels) {
  CountdownRun r(1.01f);
  r.frame(1.0f);
  EXPECT_EQ(r.counter->text, "00:01");
  EXPECT_EQ(r.timesUp, 0);
  r.frame(1.0f);
  EXPECT_EQ(r.timesUp, 1);
  EXPECT_EQ(r.counter->text, "00:00");

  CountdownRun won(42.5f);
  won.frame(0.5f);
  won.over = true;  // a success
  for (int i = 0; i < 100; ++i) won.frame(0.5f);
  EXPECT_EQ(won.counter->text, "00:42");
  EXPECT_FLOAT_EQ(won.remaining, 42.0f);
  EXPECT_EQ(won.timesUp, 0);
}

TEST(Countdown, PausedFlagAndZeroTimeScaleHoldTheTime) {
  CountdownRun r(30);
  r.paused = true;
  r.frame(1);
  EXPECT_FLOAT_EQ(r.remaining, 30);
  r.paused = false;
  r.frame(0);  // a frame at time scale 0
  EXPECT_FLOAT_EQ(r.remaining, 30);
}

TEST(ParkingCountdown, SixHundredSecondsShowTenMinutesAndTimeUpReachesTheHudOncePerPlay) {
  {
    test::ParkingScene s(false, 0);
    s.get<TimeControllerParking>("TimeController").timeToCompleteLevels[0] = 600;
    s.run(test::kFrame);
    EXPECT_EQ(s.get<Text>("Canvas/Hud/Timer/TimeText").text, "010:00");
    EXPECT_EQ(s.get<Text>("Canvas/CompletePannel/Card/WinTime").text, "010:00");
  }
  // Replays in the same process: each play reports its own time-up.
  for (int play = 0; play < 2; ++play) {
    test::ParkingScene p(false, 0);
    p.get<TimeControllerParking>("TimeController").timeToCompleteLevels[0] = 1;
    p.run(0.5f);
    EXPECT_FALSE(TimeControllerParking::isTimeOver) << play;
    EXPECT_FALSE(p.active("Canvas/FailPannel"));
    p.run(0.6f);
    EXPECT_TRUE(TimeControllerParking::isTimeOver) << play;
    EXPECT_TRUE(TimeControllerParking::isGameOver) << play;
    EXPECT_TRUE(p.active("Canvas/FailPannel")) << play;
    EXPECT_TRUE(p.active("Canvas/FailPannel/Card/TimeUp")) << play;
    EXPECT_FALSE(p.active("Canvas/Hud/Controls")) << play;
  }
  // The bike timer keeps flags of its own: a bike level starting clears only its own.
  test::ParkingScene bike(true, 0);
  bike.run(0.1f);
  EXPECT_FALSE(TimeControllerBikeParking::isTimeOver);
  EXPECT_TRUE(TimeControllerParking::isTimeOver);
}

}  // namespace
}  // namespace rh
