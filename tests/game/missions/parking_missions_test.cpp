// SPDX-License-Identifier: MIT
// The parking missions in their scenes: obstacles cost stars and the fourth counted contact fails
// the level 3 s later, hit obstacles flash, barriers stop moving for a while, the level band
// recolours the yard, and a goal that is switched off before its 5 s are up never reports the win.
#include <gtest/gtest.h>

#include "game/parking/changematerial.h"
#include "game/parking/fail.h"
#include "game/parking/fail_bike_parking.h"
#include "game/parking/parking_point_collider_parking.h"
#include "game/parking/ui_manager_parking.h"
#include "platform/animator.h"
#include "platform/asset_library.h"
#include "platform/audio_source.h"
#include "platform/device.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "tests/game/session/parking_scene.h"

namespace rh {
namespace {

using test::ParkingScene;

// A box laid over the vehicle's body, so the next physics step starts a contact (or a trigger
// entry) with it.
GameObject* touch(ParkingScene& s, GameObject& vehicle, const char* tag, bool trigger,
                  const char* colour = "#00ff00") {
  GameObject* o = s.w.createObject(std::string("Touch_") + tag);
  o->setTag(tag);
  o->transform().setPosition(vehicle.transform().position() + vehicle.transform().forward() * 1.5f +
                             Vec3{0, 1, 0});
  auto* box = o->addComponent<BoxCollider>();
  box->size = {1.5f, 1.5f, 1.5f};
  box->isTrigger = trigger;
  o->addComponent<MeshRenderer>()->materials = {s.w.assets().material(colour)};
  return o;
}

// One counted contact after another, each with a fresh obstacle.
void hitOnce(ParkingScene& s, GameObject& vehicle) {
  GameObject* o = touch(s, vehicle, "Hurdles", false);
  s.run(0.2f);
  s.w.destroy(o);
  s.run(0.1f);
}

std::vector<bool> starsShown(ParkingScene& s) {
  std::vector<bool> out;
  for (int i = 1; i <= 3; ++i) out.push_back(s.at("Canvas/Hud/Stars/Star" + std::to_string(i))->activeSelf());
  return out;
}

TEST(ParkingCrash, EachCountedHitCostsAStarAndTheFourthFailsThreeSecondsLater) {
  ParkingScene s(false, 0);
  s.run(1);
  GameObject& truck = *s.at("PlayerTruck");
  Fail& rule = s.get<Fail>("PlayerTruck");
  AudioSource& crashSound = *truck.getComponent<AudioSource>();
  struct Step {
    std::vector<bool> stars;
  } table[] = {
      {{false, true, true}}, {{false, false, true}}, {{false, false, false}}, {{false, false, false}}};
  for (int hit = 0; hit < 4; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit + 1));
    int vibrations = s.w.device().vibrations();
    int sounds = crashSound.playCount();
    hitOnce(s, truck);
    EXPECT_EQ(rule.starscount, hit + 1);
    EXPECT_EQ(starsShown(s), table[hit].stars);
    EXPECT_EQ(s.w.device().vibrations(), vibrations + 1);
    EXPECT_EQ(crashSound.playCount(), sounds + 1);
    if (hit < 3) {
      EXPECT_TRUE(s.active("Canvas/Hud/HitEffect"));
      EXPECT_FALSE(s.active("Canvas/Hud/FailEffect"));
      EXPECT_FALSE(truck.getComponent<Rigidbody>()->isKinematic());
      s.run(1.5f);
      EXPECT_FALSE(s.active("Canvas/Hud/HitEffect"));
      s.run(2);
      EXPECT_FALSE(s.active("Canvas/FailPannel")) << "three hits leave no star but do not fail";
    }
  }
  // The fourth: the truck stops, its eighth part (its sound group) goes off, failure 3 s later.
  EXPECT_TRUE(s.active("Canvas/Hud/FailEffect"));
  EXPECT_FALSE(s.active("Canvas/Hud/HitEffect"));
  EXPECT_TRUE(truck.getComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(truck.child(7)->name(), "All Audio Sources");
  EXPECT_FALSE(truck.child(7)->activeSelf());
  s.run(2.5f);  // 0.3 s of the hit step already ran
  EXPECT_FALSE(s.active("Canvas/FailPannel"));
  s.run(0.3f);
  EXPECT_TRUE(s.active("Canvas/FailPannel"));
  EXPECT_FALSE(s.active("Canvas/Hud/FailEffect"));
  EXPECT_FALSE(s.active("Canvas/Hud/Controls"));
}

// A scrape: the body bounces on and off one obstacle for half a second. Contacts with the same
// obstacle less than 1 s apart are one hit; a touch after a second's rest is another.
TEST(ParkingCrash, AScrapeAlongOneObstacleCostsOneStar) {
  for (bool bike : {false, true}) {
    SCOPED_TRACE(bike ? "bike" : "truck");
    ParkingScene s(bike, 0);
    s.run(1);
    GameObject& vehicle = *s.at(bike ? "PlayerBike" : "PlayerTruck");
    auto starscount = [&] {
      return bike ? s.get<FailBikeParking>("PlayerBike").starscount : s.get<Fail>("PlayerTruck").starscount;
    };
    GameObject* cone = touch(s, vehicle, "Hurdles", false);
    // Back over the body each time, wherever the last contact pushed it.
    auto onto = [&] {
      cone->transform().setPosition(vehicle.transform().position() + vehicle.transform().forward() * 1.5f +
                                    Vec3{0, 1, 0});
      cone->setActive(true);
    };
    int contacts = 0;
    for (int bounce = 0; bounce < 5; ++bounce) {
      onto();
      s.run(0.05f);
      cone->setActive(false);
      s.run(0.05f);
      ++contacts;
    }
    EXPECT_EQ(contacts, 5);
    EXPECT_EQ(starscount(), 1);
    EXPECT_EQ(starsShown(s), (std::vector<bool>{false, true, true}));
    // A second obstacle touched during the scrape is a hit of its own.
    GameObject* other = touch(s, vehicle, "Hurdles", false);
    s.run(0.1f);
    s.w.destroy(other);
    EXPECT_EQ(starscount(), 2);
    s.run(1.2f);
    onto();
    s.run(0.1f);
    EXPECT_EQ(starscount(), 3) << "the same obstacle again after more than a second";
    EXPECT_FALSE(s.active("Canvas/FailPannel"));
  }
}

TEST(ParkingCrash, TheBikeLosesItsRiderAndStopsAtTheFourthHit) {
  ParkingScene s(true, 0);
  s.run(1);
  GameObject& bike = *s.at("PlayerBike");
  FailBikeParking& rule = s.get<FailBikeParking>("PlayerBike");
  for (int hit = 0; hit < 4; ++hit) {
    // Lay the obstacle over the bike's frame each time: a contact throws it about.
    hitOnce(s, bike);
  }
  EXPECT_EQ(rule.starscount, 4);
  EXPECT_EQ(bike.child(0)->child(2)->name(), "Rider");
  EXPECT_FALSE(bike.child(0)->child(2)->activeSelf());
  EXPECT_TRUE(bike.getComponent<Rigidbody>()->isKinematic());
  s.run(3);
  EXPECT_TRUE(s.active("Canvas/FailPannel"));
}

TEST(ParkingCrash, AHitObstacleFlashesEveryHalfSecondAndARepeatHitKeepsTheFlashLook) {
  ParkingScene s(false, 0);
  s.run(1);
  GameObject& truck = *s.at("PlayerTruck");
  GameObject* cone = touch(s, truck, "Hurdles", false, "#00ff00");
  auto own = s.w.assets().material("#00ff00");
  auto flash = s.w.assets().material("HurdleFlash");
  MeshRenderer& mesh = *cone->getComponent<MeshRenderer>();
  s.run(0.05f);
  ASSERT_EQ(s.get<Fail>("PlayerTruck").starscount, 1);
  struct Phase {
    float at;
    bool flashed;
  } phases[] = {{0.25f, true}, {0.75f, false}, {1.25f, true}, {1.75f, false}, {2.25f, true}};
  float now = 0.05f;
  for (const Phase& p : phases) {
    s.run(p.at - now);
    now = p.at;
    EXPECT_EQ(mesh.materials.at(0), p.flashed ? flash : own) << p.at;
  }
  // Touched again while it shows the flash look: that look becomes its own.
  cone->setActive(false);
  s.run(0.1f);
  cone->setActive(true);
  s.run(0.1f);
  ASSERT_GE(s.get<Fail>("PlayerTruck").starscount, 2);
  for (int i = 0; i < 8; ++i) {
    s.run(0.25f);
    EXPECT_EQ(mesh.materials.at(0), flash) << i;
  }
}

TEST(ParkingCrash, BarriersStopMovingForThreeSecondsAndShakeTwice) {
  ParkingScene s(false, 0);
  s.run(1);
  GameObject& truck = *s.at("PlayerTruck");
  Fail& rule = s.get<Fail>("PlayerTruck");
  // An animated barrier.
  GameObject* gate = touch(s, truck, "barrier", true);
  auto* animator = gate->addComponent<Animator>();
  animator->controller = "barrier_lift";
  int vibrations = s.w.device().vibrations();
  s.run(0.1f);
  EXPECT_EQ(rule.starscount, 1);
  EXPECT_EQ(s.w.device().vibrations(), vibrations + 2);
  EXPECT_FALSE(animator->enabled());
  EXPECT_EQ(rule.barrier.get(), gate);
  s.run(2.8f);
  EXPECT_FALSE(animator->enabled());
  s.run(0.2f);
  EXPECT_TRUE(animator->enabled());
  // A barrier without an animation still counts and still shakes twice.
  s.w.destroy(gate);
  s.run(0.1f);
  touch(s, truck, "barrier", true);
  vibrations = s.w.device().vibrations();
  s.run(0.1f);
  EXPECT_EQ(rule.starscount, 2);
  EXPECT_EQ(s.w.device().vibrations(), vibrations + 2);
}

TEST(ParkingCrash, OtherTagsAndTheBayCostNothing) {
  ParkingScene s(false, 0);
  s.run(1);
  GameObject& truck = *s.at("PlayerTruck");
  struct Case {
    const char* tag;
    bool trigger;
  } cases[] = {
      {"Untagged", false}, {"Untagged", true}, {"barrier", false}, {"Hurdles", true}, {"Player", false}};
  for (const Case& c : cases) {
    GameObject* o = touch(s, truck, c.tag, c.trigger);
    s.run(0.2f);
    s.w.destroy(o);
    s.run(0.1f);
  }
  EXPECT_EQ(s.get<Fail>("PlayerTruck").starscount, 0);
  EXPECT_EQ(s.w.device().vibrations(), 0);
  EXPECT_EQ(starsShown(s), (std::vector<bool>{true, true, true}));
}

TEST(ParkingGoal, ASwitchedOffGoalNeverReportsTheWin) {
  ParkingScene s(false, 0);
  s.run(1);
  GameObject& truck = *s.at("PlayerTruck");
  touch(s, truck, "ParkPoint", true);
  s.run(0.1f);
  auto& goal = s.get<ParkingPointColliderParking>("PlayerTruck");
  ASSERT_TRUE(goal.parked);
  EXPECT_TRUE(s.active("Canvas/Hud/ParkingImage"));
  EXPECT_EQ(truck.getComponent<Rigidbody>()->constraints(), 10);
  goal.setEnabled(false);
  s.run(6);
  EXPECT_FALSE(s.active("Canvas/CompletePannel"));
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 0);
}

TEST(ParkingGoal, AFailedLevelIsNotParkedAfterwards) {
  ParkingScene s(false, 0);
  s.run(1);
  UiManagerParking::instance->OnFail();
  touch(s, *s.at("PlayerTruck"), "ParkPoint", true);
  s.run(6);
  EXPECT_FALSE(s.get<ParkingPointColliderParking>("PlayerTruck").parked);
  EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
  EXPECT_FALSE(s.active("Canvas/CompletePannel"));
}

TEST(ParkingBand, TheTruckLevelPicksTheColourOfItsBandOfFive) {
  struct Case {
    int level;
    const char* colour;
  } cases[] = {{0, "#8d9299"},  {4, "#8d9299"},  {5, "#2fae4f"},  {7, "#2fae4f"},  {12, "#2a2b30"},
               {15, "#f08a1c"}, {24, "#f06aa8"}, {25, "#f2c81f"}, {34, "#8a4fd8"}, {37, "#d8343a"},
               {40, "#2f7fe0"}, {47, "#2fae4f"}, {49, "#2fae4f"}};
  for (const Case& c : cases) {
    ParkingScene s(false, c.level);
    s.run(0.1f);
    Color want = s.w.assets().material(c.colour)->color;
    Color got = s.w.assets().material("ParkingBand")->color;
    EXPECT_NEAR(got.r, want.r, 1e-4f) << c.level;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << c.level;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << c.level;
  }
  // Outside 0 to 49 the material keeps its own colour.
  changematerial band;
  band.green_material = std::make_shared<Material>();
  EXPECT_EQ(band.sourceFor(-1), nullptr);
  EXPECT_EQ(band.sourceFor(50), nullptr);
  EXPECT_EQ(band.sourceFor(45), band.green_material);
}

}  // namespace
}  // namespace rh
