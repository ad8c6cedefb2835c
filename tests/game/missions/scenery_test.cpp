// SPDX-License-Identifier: MIT
// The scenery triggers any level may use, in a fixture scene: the ramp that opens once and holds the
// vehicle for a second, doors that open for anything, the random figure by a jump, the environment
// copy and the stars shown one after another.
#include <gtest/gtest.h>

#include <set>

#include "game/truck_transport/instenciat.h"
#include "game/truck_transport/rampjump.h"
#include "game/truck_transport/star_fx_controller.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "tests/game/missions/fixture_scene.h"

namespace rh {
namespace {

using test::FixtureScene;

// Reads the animator's "slide" parameter and not the pose, so a test sees the trigger's decision
// before the animation has moved anything.
bool slide(FixtureScene& s, const char* path) { return s.get<Animator>(path).GetBool("slide"); }

TEST(RampTrigger, ThePlayerOpensTheRampIsHeldOneSecondAndTheTriggerGoes) {
  FixtureScene s("missions/scenery");
  Rigidbody& car = s.get<Rigidbody>("Car");
  // Not the player: nothing happens.
  s.putInto("Crate", "RampTrigger");
  s.frames(3);
  EXPECT_FALSE(slide(s, "Ramp"));
  EXPECT_TRUE(s.active("RampTrigger"));

  s.putInto("Car", "RampTrigger");
  s.frames(2);
  EXPECT_TRUE(slide(s, "Ramp"));
  EXPECT_TRUE(car.isKinematic());
  // The hold must still be on 0.9 s after the entry and be over 0.2 s later, at about 1.1 s, which
  // brackets the one second from both sides.
  s.run(0.9f);
  EXPECT_TRUE(car.isKinematic());
  EXPECT_TRUE(s.active("RampTrigger"));
  s.run(0.2f);
  EXPECT_FALSE(car.isKinematic());
  EXPECT_FALSE(s.active("RampTrigger"));
  // The ramp stays open.
  s.run(3);
  EXPECT_TRUE(slide(s, "Ramp"));
  EXPECT_FALSE(car.isKinematic());
}

TEST(SlidingDoors, OpenForAnyColliderInsideAndCloseWhenItLeaves) {
  struct Case {
    const char* body;
  } cases[] = {{"Car"}, {"Crate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // Each body gets a new scene: the check that the log holds no "Animation exit" would fail for
    // the crate if the car's lines were still in it.
    FixtureScene s("missions/scenery");
    s.putInto(c.body, "Gate");
    s.frames(2);
    EXPECT_TRUE(slide(s, "Gate/Left"));
    EXPECT_TRUE(slide(s, "Gate/Right"));
    EXPECT_TRUE(s.w.log().contains("Animation play"));
    EXPECT_FALSE(s.w.log().contains("Animation exit"));
    s.run(1.5f);
    // The flag could be set with no motion behind it, so the panel's own offset is checked as
    // well.
    EXPECT_NEAR(s.at("Gate/Left/Panel")->transform().localPosition().x, 2, 0.05f) << "the door slid open";
    s.putInto(c.body, "Away");
    s.frames(2);
    EXPECT_FALSE(slide(s, "Gate/Left"));
    EXPECT_FALSE(slide(s, "Gate/Right"));
    EXPECT_TRUE(s.w.log().contains("Animation exit"));
  }
}

int shownCount(FixtureScene& s) {
  int n = 0;
  // Each active figure adds 1. The pick is random, so a test can rely on how many figures show but
  // not on which.
  for (const char* f : {"Fans/A", "Fans/B", "Fans/C"}) n += s.active(f);
  return n;
}

TEST(JumpFigure, ShowsOneAndHidesAllTwoSecondsAfterAnEntry) {
  FixtureScene s("missions/scenery");
  s.putInto("Crate", "Jump");
  s.frames(3);
  EXPECT_EQ(shownCount(s), 0) << "only the player's vehicle counts";
  s.putInto("Crate", "Away");

  s.putInto("Car", "Jump");
  s.frames(2);
  EXPECT_EQ(shownCount(s), 1);
  // Out and in again 1 s later: a second figure may show, and the first entry's timer hides both.
  s.run(0.5f);
  s.putInto("Car", "Away");
  s.run(0.5f);
  s.putInto("Car", "Jump");
  s.frames(2);
  // One or two: the second pick may be the figure that already shows.
  EXPECT_GE(shownCount(s), 1);
  // The runs since the first entry add up to 0.5 + 0.5 + 0.95 = 1.95 s, and the four single frames
  // carry it past 2 s. The second entry is then only about 1 s old, so a count of 0 must come from
  // the first entry's timer.
  s.run(0.95f);
  EXPECT_EQ(shownCount(s), 0);
}

TEST(JumpFigure, EveryCandidateComesUp) {
  FixtureScene s("missions/scenery");
  rampjump& jump = s.get<rampjump>("Jump");
  std::set<int> picked;
  // With even, independent picks, 40 entries miss one of the three figures about three times in
  // ten million runs. The car has to leave each time, or the next round would bring no new entry.
  for (int i = 0; i < 40; ++i) {
    s.putInto("Car", "Jump");
    s.frames(2);
    picked.insert(jump.shown());
    s.putInto("Car", "Away");
    s.frames(2);
  }
  EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
}

TEST(EnvironmentCopy, PlacedWhereItStandsWithNoParentAndOutlivesIt) {
  FixtureScene s("missions/scenery");
  GameObject* copy = s.get<instenciat>("Copier").copy().get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Cone");
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_LT((copy->transform().position() - Vec3{5, 0, 50}).length(), 1e-4f);
  EXPECT_LT((copy->transform().eulerAngles() - Vec3{0, 90, 0}).length(), 1e-3f);
  s.w.destroy(s.at("Copier"));
  s.frames(2);
  // Found again by name and not through copy, which would dangle if the object had gone with its
  // copier.
  EXPECT_NE(s.w.findAny("Cone"), nullptr);
}

std::vector<bool> stars(FixtureScene& s) {
  return {s.active("Stars/S1"), s.active("Stars/S2"), s.active("Stars/S3")};
}

TEST(StarEffects, ThreeStarsHalfASecondApartThenTheEndAndTheDownKeyStartsAgain) {
  FixtureScene s("missions/scenery");
  starFxController& fx = s.get<starFxController>("Stars");
  EXPECT_EQ(starFxController::myStarFxController.get(), &fx);
  // The reset ran when it started, one frame before the fixture hands the scene over.
  struct Sample {
    float at;
    std::vector<bool> shown;
    bool end;
  } samples[] = {
      {0.45f, {false, false, false}, false}, {0.55f, {true, false, false}, false},
      {0.95f, {true, false, false}, false},  {1.05f, {true, true, false}, false},
      {1.45f, {true, true, false}, false},   {1.55f, {true, true, true}, false},
      {1.95f, {true, true, true}, false},    {2.05f, {true, true, true}, true},
      {4.0f, {true, true, true}, true},
  };
  float now = FixtureScene::kFrame;
  for (const Sample& p : samples) {
    s.run(p.at - now);
    now = p.at;
    EXPECT_EQ(stars(s), p.shown) << p.at;
    EXPECT_EQ(fx.isEnd, p.end) << p.at;
  }
  s.w.input().setKey(Key::Down, true);
  s.frames(1);
  s.w.input().setKey(Key::Down, false);
  EXPECT_EQ(stars(s), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(fx.isEnd);
  s.run(0.55f);
  EXPECT_EQ(stars(s), (std::vector<bool>{true, false, false}));
  // A reset hides the three stars it shows: a fourth entry is left as the scene has it.
  EXPECT_TRUE(s.active("Stars/Spare"));
}

}  // namespace
}  // namespace rh
