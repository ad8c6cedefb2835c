// SPDX-License-Identifier: MIT
// The offroad route in a fixture scene: the destination's four totals and its trailer placement,
// a barrier that opens once and only for the player's vehicle, two fuel stops, a trailer hitched by
// its connector's name on a real joint, and coin pickups.
#include <gtest/gtest.h>

#include <cmath>

#include "game/offroad/attatch_trailer.h"
#include "game/offroad/destination_point.h"
#include "game/offroad/game_manager_offroad.h"
#include "game/offroad/time_controller_offroad.h"
#include "platform/animator.h"
#include "platform/prefs.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "platform/vehicles.h"
#include "tests/game/missions/fixture_scene.h"

namespace rh {
namespace {

using test::FixtureScene;

struct Route : FixtureScene {
  Route() : FixtureScene("offroad/route"), truck(&get<Rigidbody>("Level/Truck")) { run(0.2f); }
  Handle<Rigidbody> truck;  // the truck moves in the hierarchy at the destination
  Rigidbody& truckBody() { return *truck; }
  bool controls() { return active("Canvas/Controls"); }
  // Runs until `done` holds; the game seconds it took, or -1 after `limit`.
  template <class F>
  float until(F done, float limit) {
    for (float t = 0; t < limit; t += kFrame) {
      if (done()) return t;
      frames(1);
    }
    return -1;
  }
};

// From the arrival at the marker to the complete panel, with and without the vehicle's own end
// animation and the final fuel fill.
TEST(OffroadDestination, TotalsFromArrivalToTheCompletePanel) {
  struct Case {
    bool animator, fill;
    float banner, total;
  } cases[] = {{false, false, 3, 6}, {true, false, 5, 8}, {false, true, 11, 14}, {true, true, 13, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animator ? "animator" : "no animator") + (c.fill ? ", fill" : ", no fill"));
    Route s;
    auto& dest = s.get<DestinationPoint>("Level/Truck");
    dest.fuelfill = c.fill;
    if (!c.animator) s.w.destroy(&s.get<Animator>("Level/Truck"));
    s.at("Canvas/Controls")->setActive(true);
    s.frames(2);
    s.putInto("Level/Truck", "Level/Destination/ParkPoint");
    float arrived = s.until([&] { return !s.active("Level/Destination"); }, 1);
    ASSERT_GE(arrived, 0);
    // Frozen (not kinematic) inside the end scene, controls and follow camera off.
    EXPECT_EQ(s.truckBody().constraints(), FreezeAll);
    EXPECT_FALSE(s.truckBody().isKinematic());
    EXPECT_EQ(s.truck->gameObject().parent(), s.at("Level/End"));
    EXPECT_FALSE(s.controls());
    EXPECT_FALSE(s.get<Camera>("Rig").enabled());
    EXPECT_FALSE(s.get<FollowCamera>("Rig").enabled());
    EXPECT_EQ(s.active("Level/End/Truck/Beacon"), c.animator);  // the state "Level1" ran
    EXPECT_EQ(dest.fuelparticle, c.animator);
    if (c.fill) {
      s.run(c.banner - 1);
      EXPECT_TRUE(s.active("Canvas/Gauge"));  // filling
      EXPECT_FALSE(s.active("Canvas/Parked"));
    }
    float banner = s.until([&] { return s.active("Canvas/Parked"); }, 20);
    float total = s.until([&] { return s.active("Canvas/Complete"); }, 20);
    EXPECT_NEAR(arrived + (c.fill ? c.banner - 1 : 0) + banner, c.banner, 0.05f);
    EXPECT_NEAR(arrived + (c.fill ? c.banner - 1 : 0) + banner + total, c.total, 0.05f);
    // The gauge is hidden and empty again before the banner; the banner and confetti go with
    // the complete panel, the follow camera comes back.
    EXPECT_FALSE(s.active("Canvas/Gauge"));
    EXPECT_EQ(s.get<Image>("Canvas/Gauge/Fill").fillAmount, 0);
    EXPECT_FALSE(s.active("Canvas/Parked"));
    EXPECT_FALSE(s.active("Level/Confetti"));
    EXPECT_TRUE(s.get<Camera>("Rig").enabled());
    EXPECT_TRUE(TimeControllerOffroad::isGameOver);
  }
}

TEST(OffroadDestination, TrailersMoveOnlyWithTheFinalFill) {
  for (bool fill : {false, true}) {
    SCOPED_TRACE(fill ? "fill" : "no fill");
    Route s;
    s.get<DestinationPoint>("Level/Truck").fuelfill = fill;
    s.putInto("Level/Truck", "Level/Destination/ParkPoint");
    s.frames(3);
    Transform& hitched = s.at("Level/End/Truck/Hitched")->transform();
    Transform& load = s.at("Level/End/Truck/Load")->transform();
    if (fill) {
      EXPECT_LT(distance(s.at("Level/End/Truck")->transform().localPosition(), Vec3{0, 0, 0}), 1e-3f);
      EXPECT_LT(distance(hitched.localPosition(), Vec3{0, -1.1f, -9.5f}), 1e-4f);
      EXPECT_NEAR(std::fabs(dot(hitched.localRotation(), Quat::identity())), 1, 1e-5f);
    } else {
      EXPECT_LT(distance(hitched.localPosition(), Vec3{1, 2, 3}), 1e-4f);
    }
    // Other children keep their places either way.
    EXPECT_LT(distance(load.localPosition(), Vec3{0, 1.5f, -2}), 1e-4f);
  }
}

TEST(OffroadBarrier, OpensOnceAndOnlyForThePlayer) {
  Route s;
  s.at("Canvas/Controls")->setActive(true);
  Transform& pivot = s.at("Level/Gate/Pivot")->transform();
  // Another body passing through changes nothing.
  s.putInto("Level/Crate", "Level/Gate");
  s.run(3.5f);
  EXPECT_NEAR(std::fabs(dot(pivot.localRotation(), Quat::identity())), 1, 1e-5f);
  EXPECT_TRUE(s.get<BoxCollider>("Level/Gate").enabled());
  EXPECT_TRUE(s.controls());
  // The truck is held while the bar swings up for 3 s.
  s.putInto("Level/Truck", "Level/Gate");
  s.frames(3);
  EXPECT_TRUE(s.truckBody().isKinematic());
  EXPECT_FALSE(s.controls());
  EXPECT_FALSE(s.get<BoxCollider>("Level/Gate").enabled());
  s.run(2.8f);
  EXPECT_TRUE(s.truckBody().isKinematic());
  s.run(0.3f);
  EXPECT_FALSE(s.truckBody().isKinematic());
  EXPECT_TRUE(s.controls());
  EXPECT_NEAR(std::fabs(dot(pivot.localRotation(), Quat::euler(0, 0, -90))), 1, 1e-4f);
  // Open for good: driving through again does not hold the truck.
  s.putInto("Level/Truck", "Level/Crate");
  s.frames(3);
  s.putInto("Level/Truck", "Level/Gate");
  s.frames(3);
  EXPECT_FALSE(s.truckBody().isKinematic());
  EXPECT_TRUE(s.controls());
}

TEST(OffroadFuelStop, TwoStationsHoldTheTruckSevenSecondsEach) {
  Route s;
  s.at("Canvas/Controls")->setActive(true);
  for (const char* station : {"Level/Station1", "Level/Station2"}) {
    SCOPED_TRACE(station);
    s.putInto("Level/Truck", std::string(station) + "/Pad");
    s.frames(3);
    EXPECT_FALSE(s.active(station));  // the station's marker goes
    EXPECT_TRUE(s.truckBody().isKinematic());
    EXPECT_FALSE(s.controls());
    EXPECT_TRUE(s.active("Canvas/Gauge"));
    s.run(5.1f);  // the gauge is full: hidden and emptied, the truck waits 2 s more
    EXPECT_FALSE(s.active("Canvas/Gauge"));
    EXPECT_EQ(s.get<Image>("Canvas/Gauge/Fill").fillAmount, 0);
    EXPECT_TRUE(s.truckBody().isKinematic());
    s.run(1.95f);
    EXPECT_FALSE(s.truckBody().isKinematic());
    EXPECT_TRUE(s.controls());
  }
  // The countdown went on all along.
  EXPECT_LT(s.get<TimeControllerOffroad>("Timer").remaining(), 900 - 14);
}

TEST(OffroadTrailer, ConnectorOneHitchesTheSecondTrailerOnAJointThatPulls) {
  Route s;
  s.putInto("Level/Truck", "Level/StandingTrailer/1");
  s.frames(3);
  EXPECT_FALSE(s.active("Level/StandingTrailer"));
  EXPECT_TRUE(s.active("Canvas/Fade"));
  EXPECT_TRUE(s.truckBody().isKinematic());
  auto& hitch = s.get<AttatchTrailer>("Level/Truck");
  ASSERT_TRUE(hitch.current);
  EXPECT_EQ(hitch.current->name(), "Trailer1");
  EXPECT_EQ(hitch.current->parent(), s.at("Level/Truck"));
  EXPECT_LT(distance(hitch.current->transform().localPosition(), Vec3{0, -1.1f, -9.5f}), 1e-4f);
  EXPECT_FALSE(s.get<CarController>("Level/Truck").enabled());
  s.run(1.05f);
  EXPECT_FALSE(s.active("Canvas/Fade"));
  EXPECT_FALSE(s.truckBody().isKinematic());
  EXPECT_TRUE(s.get<CarController>("Level/Truck").enabled());
  s.frames(2);
  auto& joint = s.get<CharacterJoint>("Level/Truck/Trailer1/Body");
  EXPECT_NE(joint.joint, 0u);
  // Driven, the truck pulls the trailer along behind it, swinging on the hitch.
  auto& car = s.get<CarController>("Level/Truck");
  car.autopilot = true;
  Vec3 trailerStart = s.at("Level/Truck/Trailer1/Body")->transform().position();
  for (int i = 0; i < 360; ++i) {
    car.throttleInput = 0.6f;
    car.steerInput = i > 180 ? 0.5f : 0;
    s.frames(1);
  }
  Transform& truck = s.at("Level/Truck")->transform();
  Transform& trailer = s.at("Level/Truck/Trailer1/Body")->transform();
  EXPECT_GT(distance(trailer.position(), trailerStart), 5);
  EXPECT_LT(distance(truck.transformPoint({0, 0.7f, -4.9f}), trailer.transformPoint(joint.anchor)), 0.3f);
  float headingGap = std::fabs(dot(truck.forward(), trailer.forward()));
  EXPECT_LT(headingGap, 0.9999f);  // not a rigid copy of the truck's heading: it swings
  EXPECT_GT(headingGap, 0.7f);
}

TEST(OffroadTrailer, AConnectorNamingNoTrailerLetsTheTruckDriveOnAlone) {
  Route s;
  s.putInto("Level/Truck", "Level/OddTrailer/7");
  s.frames(3);
  EXPECT_TRUE(s.active("Canvas/Fade"));
  EXPECT_FALSE(s.get<AttatchTrailer>("Level/Truck").current);
  s.run(1.05f);
  EXPECT_FALSE(s.active("Canvas/Fade"));
  EXPECT_FALSE(s.truckBody().isKinematic());
}

TEST(OffroadTrailer, ConnectorNames) {
  struct Case {
    const char* name;
    int n;
  } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"12", 12}, {"", -1}, {"1a", -1}, {"-1", -1}, {" 1", -1}, {"x", -1}};
  for (const Case& c : cases) EXPECT_EQ(AttatchTrailer::connectorNumber(c.name), c.n) << '"' << c.name << '"';
}

TEST(OffroadCoins, TwoPickupsHalfASecondApartAddTwenty) {
  Route s;
  s.w.prefs().setInt("Coins", 35);
  s.putInto("Level/Truck", "Level/Coin1");
  s.frames(3);
  EXPECT_FALSE(s.active("Level/Coin1"));
  EXPECT_TRUE(s.active("Canvas/CoinFx"));
  s.run(0.5f);
  s.putInto("Level/Truck", "Level/Coin2");
  s.frames(3);
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 55);
  EXPECT_EQ(s.get<Text>("Canvas/Coins").text, "55");
  // The effect restarted with the second pickup: still on 1 s after the first, off 1 s after the second.
  s.run(0.6f);
  EXPECT_TRUE(s.active("Canvas/CoinFx"));
  s.run(0.5f);
  EXPECT_FALSE(s.active("Canvas/CoinFx"));
}

}  // namespace
}  // namespace rh
