// SPDX-License-Identifier: MIT
// The garage door: without an animator it swings over 1 s to an angle that follows the frame time
// of the frame the player drove in (-45 degrees at 60 fps) and stays there; with an animator only
// the animator is switched on; anything not tagged "Player" leaves it shut.
#include <gtest/gtest.h>

#include <cmath>

#include "game/shell/garage_anim.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// Angles in -180..180, as the door's own Z turn reads.
float doorAngle(GameObject& door) {
  float z = std::fmod(door.transform().localEulerAngles().z, 360.0f);
  return z > 180 ? z - 360 : z < -180 ? z + 360 : z;
}

struct Garage {
  std::unique_ptr<World> w = gameWorld();
  float frame;
  GameObject* door;
  GameObject* body;
  GarageAnim* anim;

  Garage(float frameTime, const char* tag, bool withAnimator = false) : frame(frameTime) {
    GameObject* garage = w->createObject("Garage");
    auto* trigger = garage->addComponent<BoxCollider>();
    trigger->size = {4, 4, 4};
    trigger->isTrigger = true;
    door = w->createObject("Door", garage);
    if (withAnimator) door->addComponent<Animator>()->setEnabled(false);
    anim = garage->addComponent<GarageAnim>();
    anim->GarageDoor = door;
    // The vehicle waits away from the garage until drive() moves it in.
    body = w->createObject("Vehicle");
    body->setTag(tag);
    body->transform().setPosition({0, 0, 50});
    body->addComponent<Rigidbody>()->setKinematic(true);
    body->addComponent<BoxCollider>()->size = {1, 1, 1};
    run(0.1f);
  }
  void run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / frame)); i < n; ++i) w->step(frame);
  }
  void moveTo(Vec3 at) { body->getComponent<Rigidbody>()->teleport(at, Quat::identity()); }
};

TEST(GarageAnim, TheDoorSwingsToAnAngleSetByTheFrameTimeOfTheEntryAndStops) {
  struct Case {
    float frame, angle;
  } cases[] = {{1 / 60.0f, -45}, {1 / 30.0f, -90}, {1 / 120.0f, -22.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frame time " + std::to_string(c.frame));
    Garage g(c.frame, "Player");
    EXPECT_FALSE(g.anim->GarageDoorAnim) << "a door without an animator";
    g.moveTo({0, 0, 0});
    g.run(0.5f);
    float halfway = doorAngle(*g.door);
    EXPECT_LT(halfway, -1) << "on its way";
    EXPECT_GT(halfway, c.angle + 1) << "not there yet";
    g.run(0.6f);
    EXPECT_NEAR(doorAngle(*g.door), c.angle, 0.05f);
    g.run(2);
    EXPECT_NEAR(doorAngle(*g.door), c.angle, 0.05f) << "it stops where the swing ends";
    Vec3 e = g.door->transform().localEulerAngles();
    EXPECT_NEAR(std::fmod(e.x + 360, 360), 0, 1e-3);
    EXPECT_NEAR(std::fmod(e.y + 360, 360), 0, 1e-3);
  }
}

TEST(GarageAnim, EachEntryStartsTheSwingAgainAtThatFramesStep) {
  Garage g(1 / 60.0f, "Player");
  g.moveTo({0, 0, 0});
  g.run(1.2f);
  EXPECT_NEAR(doorAngle(*g.door), -45, 0.05f);
  g.moveTo({0, 0, 50});
  g.run(0.2f);
  g.frame = 1 / 30.0f;  // the game runs slower the second time in
  g.moveTo({0, 0, 0});
  g.run(1.2f);
  EXPECT_NEAR(doorAngle(*g.door), -90, 0.05f);
}

TEST(GarageAnim, OtherTagsLeaveTheDoorShut) {
  Garage g(1 / 60.0f, "Hurdles");
  g.moveTo({0, 0, 0});
  g.run(1.5f);
  EXPECT_NEAR(doorAngle(*g.door), 0, 1e-3);
}

TEST(GarageAnim, ADoorWithAnAnimatorOnlyHasItSwitchedOn) {
  Garage g(1 / 60.0f, "Player", true);
  Animator* animator = g.door->getComponent<Animator>();
  EXPECT_EQ(g.anim->GarageDoorAnim.get(), animator) << "found when the component starts";
  EXPECT_FALSE(animator->enabled());
  g.moveTo({0, 0, 0});
  g.run(1.5f);
  EXPECT_TRUE(animator->enabled());
  EXPECT_NEAR(doorAngle(*g.door), 0, 1e-3) << "no swing of its own";
}

}  // namespace
}  // namespace rh::test
