// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/scheduler.h"
#include "engine/core/world_internals.h"
#include "platform/physics.h"
#include "platform/tweens.h"
#include "test_components.h"

namespace rh::test {

// Scheduled calls and routines of the tests below note what ran, with the frame.
class Ticker : public Component {
 public:
  // Entries have the form "A@150", the name and the frame it ran in. The first step counts as
  // frame 1.
  std::vector<std::string> seen;
  void A() { seen.push_back("A@" + std::to_string(world().time().frameCount())); }
  void B() { seen.push_back("B@" + std::to_string(world().time().frameCount())); }
  void C() { seen.push_back("C@" + std::to_string(world().time().frameCount())); }
  // Waits on game time, which stands still at a time scale of 0; Real below waits the same second
  // on real time.
  Routine Scaled() {
    co_await seconds(1.0f);
    seen.push_back("scaled@" + std::to_string(world().time().frameCount()));
  }
  Routine Real() {
    co_await realSeconds(1.0f);
    seen.push_back("real@" + std::to_string(world().time().frameCount()));
  }
  // Never ends by itself, so it runs until something stops it. Its entry carries no frame number,
  // which lets a test count equal "tick" strings.
  Routine Forever() {
    for (;;) {
      seen.push_back("tick");
      co_await nextFrame();
    }
  }
};

}  // namespace rh::test

using rh::test::Ticker;
// Scheduled calls name their method by string, so the methods passed to invoke() are registered
// here. The tests start their routines by calling the functions directly.
RH_COMPONENT(Ticker) {
  t.method("A", &Ticker::A);
  t.method("B", &Ticker::B);
  t.method("C", &Ticker::C);
  t.method("Scaled", &Ticker::Scaled);
}

namespace rh::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// No content directory is set, as these tests create their objects in code.
WorldOptions quiet() {
  WorldOptions o;
  o.quietLog = true;
  return o;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// One frame runs, then 120 paused ones (frames 2 to 121), then 60 more (122 to 181). Real time
// passes throughout, so its second ends at frame 60. The call due after 0.5 s needs 30 unpaused
// frames: one before the pause and 29 after it, which is frame 150. The scaled second needs 60,
// one and 59, which is frame 180.
TEST(TimeServices, ZeroTimeScaleHoldsGameTimeButNotRealTime) {
  World w(quiet());
  GameObject* o = w.createObject("T");
  auto* t = o->addComponent<Ticker>();
  GameObject* box = w.createObject("Box");
  t->invoke("A", 0.5f);
  t->startRoutine("scaled", t->Scaled());
  t->startRoutine("real", t->Real());
  float progress = 0;
  w.tweens().moveLocalX(box, 10, 1.0f).onUpdate([&](float p) { progress = p; });
  GameObject* crate = w.createObject("Crate");
  crate->transform().setPosition({0, 50, 0});
  crate->addComponent<BoxCollider>();
  crate->addComponent<Rigidbody>();
  w.step(kFrame);
  w.time().setTimeScale(0);
  // Taken after the crate's first frame, so the later comparisons measure only what happens during
  // and after the pause.
  float held = crate->transform().position().y;
  for (int i = 0; i < 120; ++i) w.step(kFrame);
  EXPECT_EQ(crate->transform().position().y, held) << "physics stands still";
  EXPECT_EQ(t->seen, (std::vector<std::string>{"real@60"})) << "only the real-time wait ends while paused";
  EXPECT_FLOAT_EQ(progress, kFrame) << "the tween moved in the one frame before the pause, then stood still";
  EXPECT_NEAR(w.time().time(), kFrame, 1e-6);
  w.time().setTimeScale(1);
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  EXPECT_TRUE(contains(t->seen, "A@150"));
  EXPECT_TRUE(contains(t->seen, "scaled@180"));
  EXPECT_FLOAT_EQ(box->transform().localPosition().x, 10);
  EXPECT_LT(crate->transform().position().y, held - 1) << "and falls again once the game goes on";
}

TEST(TimeServices, SameFrameCallsRunInDueOrderThenScheduleOrder) {
  World w(quiet());
  auto* t = w.createObject("T")->addComponent<Ticker>();
  // Scheduled first but due last, so running calls purely in the order they were scheduled would
  // fail.
  t->invoke("C", 0.05f);   // due later within the same frame window
  t->invoke("B", 0.01f);
  t->invoke("A", 0.01f);   // same due time as B, scheduled after it
  // A single step of 0.1 s passes all three due times, so their order must come from the scheduler
  // and not from separate frames.
  w.step(0.1f);
  EXPECT_EQ(t->seen, (std::vector<std::string>{"B@1", "A@1", "C@1"}));
}

// Sixty frames make one second, and a step of 0.01 s fits into it about 100 times. A frame is
// longer than a step, so some frames must run the call twice; once per frame would give only 60.
// The tolerance of 2 allows for the run at time zero and for rounding.
TEST(TimeServices, ARepeatShorterThanTheFrameKeepsToGameTimeAndHoldsWhilePaused) {
  World w(quiet());
  auto* t = w.createObject("T")->addComponent<Ticker>();
  t->invokeRepeating("A", 0.0f, 0.01f);
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  auto runs = [&] { return std::count_if(t->seen.begin(), t->seen.end(), [](auto& s) { return s[0] == 'A'; }); };
  EXPECT_NEAR(static_cast<double>(runs()), 100, 2) << "one second of 0.01 s steps";
  long before = runs();
  w.time().setTimeScale(0);
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  EXPECT_EQ(runs(), before) << "nothing left over to run while paused";
}

TEST(TimeServices, CallsSurviveDeactivationButNotDestruction) {
  World w(quiet());
  GameObject* o = w.createObject("T");
  auto* t = o->addComponent<Ticker>();
  t->invokeRepeating("A", 0.0f, 1.0f);
  t->startRoutine("forever", t->Forever());
  // Done before any step, so the single "tick" counted below was written by startRoutine itself,
  // which runs the routine up to its first wait.
  o->setActive(false);
  EXPECT_FALSE(t->isRoutineRunning("forever")) << "routines stop when the object leaves the hierarchy";
  // 130 frames are about 2.17 s, so a call repeating each second from 0 runs at 0, 1 and 2 s:
  // three times.
  for (int i = 0; i < 130; ++i) w.step(kFrame);
  EXPECT_EQ(std::count(t->seen.begin(), t->seen.end(), "tick"), 1);
  EXPECT_EQ(std::count_if(t->seen.begin(), t->seen.end(), [](auto& s) { return s[0] == 'A'; }), 3)
      << "a repeating call keeps running on an inactive object";
  t->cancelInvoke("A");
  EXPECT_FALSE(t->isInvoking("A"));
  // Still pending, with half a second to go, when its owner is destroyed. Together with the
  // cancelled repeat, nothing may remain in the scheduler afterwards.
  t->invoke("B", 0.5f);
  w.destroy(o);
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  EXPECT_EQ(WorldInternals::scheduler(w).scheduledCount(), 0u);
}

TEST(TimeServices, TweenOfDestroyedTargetEndsSilently) {
  World w(quiet());
  GameObject* box = w.createObject("Box");
  int updates = 0, completions = 0;
  w.tweens().scale(box, Vec3::one() * 3, 1.0f).onUpdate([&](float) { ++updates; }).onComplete([&] { ++completions; });
  // Ten updates here, and an eleventh in the frame at whose end the box goes. The tween would need
  // 60 frames to complete, so completion must not be reported.
  for (int i = 0; i < 10; ++i) w.step(kFrame);
  w.destroy(box);
  for (int i = 0; i < 60; ++i) w.step(kFrame);
  EXPECT_EQ(updates, 11) << "the box lives to the end of the frame it was destroyed in";
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(w.tweens().count(), 0u);
}

TEST(TimeServices, TweenReachesItsEndAndCompletesOnce) {
  World w(quiet());
  GameObject* door = w.createObject("Door");
  // The value -1 lies outside the tween's range of 0 to 100, so it cannot be mistaken for a
  // reported one.
  int done = 0, last = -1;
  w.tweens().rotateLocal(door, {0, 0, -90}, 1.0f).onComplete([&] { ++done; });
  w.tweens().integer(door, 0, 100, 1.0f).onUpdateInt([&](int v) { last = v; });
  // 90 frames are 1.5 s, half a second past the end, so a completion reported again after the
  // first would raise the count above 1.
  for (int i = 0; i < 90; ++i) w.step(kFrame);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(last, 100);
  EXPECT_LT(angleBetween(door->transform().localRotation(), Quat::euler(0, 0, -90)), 0.01f);
}

TEST(TimeServices, ExecutorRunsWorkFromManyThreadsOnceInOrder) {
  World w(quiet());
  constexpr int kThreads = 8, kEach = 500;
  // Sized before the threads start. Only posted work touches these lists, and it runs on the main
  // thread, so they need no lock.
  std::vector<std::vector<int>> seen(kThreads);
  std::thread::id mainId = std::this_thread::get_id();
  bool offMain = false;
  std::vector<std::thread> threads;
  // Each thread gets its own copy of t, and the posted work copies t and i, since the loop
  // variables have changed or gone by the time it runs.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        w.executor().post([&, t, i] {
          // Tested inside the posted work itself, because the thread that posts is not the one
          // meant to run it.
          if (std::this_thread::get_id() != mainId) offMain = true;
          seen[t].push_back(i);
        });
    });
  // Frames run while the threads post.
  for (int f = 0; f < 20; ++f) w.step(kFrame);
  for (auto& th : threads) th.join();
  // Work posted after the last of the 20 frames is still waiting once the threads have ended; this
  // step runs it.
  w.step(kFrame);
  EXPECT_FALSE(offMain);
  for (int t = 0; t < kThreads; ++t) {
    // All 500 entries of a thread must be there in the order it posted them. Nothing is asked of
    // the order between threads.
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t << " out of order";
  }
}

// Even the unscaled frame time is capped: a step of 5 s counts as kMaxFrameTime.
TEST(TimeServices, FrameTimeIsClamped) {
  World w(quiet());
  w.step(5.0f);
  EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime(), Time::kMaxFrameTime);
}

}  // namespace
}  // namespace rh::test
