// SPDX-License-Identifier: MIT
// The truck transport missions in a fixture scene with the mode's spawner, HUD and countdown, one
// level per mission: a two-vehicle chain, the two-bay refuelling pair, the lifter hand-over and
// final lift, and the big truck with its money pickups, turn sound and connector.
#include <gtest/gtest.h>

#include "game/truck_transport/big_truck_manager.h"
#include "game/truck_transport/lifter_final_point.h"
#include "game/truck_transport/paking_pointfor1st_vehcile.h"
#include "game/truck_transport/paking_pointfor2nd_vehcile.h"
#include "game/truck_transport/parking_collider1st.h"
#include "game/truck_transport/parking_collider2nd.h"
#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/time_controller.h"
#include "game/truck_transport/ui_manager.h"
#include "game/shell/progress_record.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/mesh_renderer.h"
#include "platform/prefs.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"
#include "platform/vehicles.h"
#include "tests/game/missions/fixture_scene.h"

namespace rh {
namespace {

using test::FixtureScene;

// The values double as the level numbers stored in the preferences before the scene starts, so
// their order has to match the order in which the mode numbers its levels. Renumbering them makes
// a test run against another mission's objects.
enum Level { kChain = 0, kRefill = 1, kLift = 2, kBigTruck = 3 };

// The base constructor builds the scene before a body of this struct could run, so the preferences
// are written in the callback handed to it. The getters look their component up on each call and
// hold no state, so they show what the last frame left behind.
struct TransportScene : FixtureScene {
  explicit TransportScene(Level level)
      : FixtureScene("missions/transport", [level](World& w) {
          const progress::ModeInfo& m = *progress::modeInfo(progress::TruckTransport);
          w.prefs().setInt(m.selectedKey, level);
          // The unlocked level equals the selected one, so a win has something to raise: the chain
          // is level 0, and after its win the test reads 1.
          w.prefs().setInt(m.unlockedKey, level);
          // Starting from zero coins lets the money test expect plain totals, 50 and then 100,
          // whatever an earlier run had earned.
          w.prefs().setInt(progress::kCoins, 0);
        }) {}
  GameObject* cameraTarget() const { return FollowCamera::instance->currentTarget(); }
  float timeLeft() const { return get<TimeController>("TimeController").remaining(); }
  // This reads the recorded result and not the panel, so the tests can pin the moment of the win
  // apart from what the screen shows.
  bool won() const { return get<UiManager>("UiManager").result == session::LevelResult::Success; }
  CarController& car(const std::string& path) const { return get<CarController>(path); }
  Rigidbody& body(const std::string& path) const { return get<Rigidbody>(path); }
};

TEST(TruckChain, ParksHandsOverAfterTwoSecondsAndTheLastLinkStopsTheClockAtOnce) {
  // The flag decides whether the first vehicle is switched off at the hand-over. Each value gets a
  // fresh scene, because a run ends with the level won and both vehicles parked.
  for (bool isDisable : {false, true}) {
    SCOPED_TRACE(isDisable ? "isDisable" : "first vehicle stays");
    TransportScene s(kChain);
    const std::string car1 = "Levels/Chain/Car1", car2 = "Levels/Chain/Car2";
    // This is set after the scene is built but well before the hand-over, which is where its
    // effect shows.
    s.get<PakingPointfor1stVehcile>(car1).isDisable = isDisable;
    s.frames(2);
    EXPECT_EQ(s.cameraTarget(), s.at(car1));
    EXPECT_EQ(s.get<PakingPointfor1stVehcile>(car1).allAudios.get(), s.at(car1 + "/All Audio Sources"));
    EXPECT_TRUE(s.active("Canvas/Hud/Controls"));

    // Another tag changes nothing.
    s.triggerOn(car1, "Hurdles");
    s.frames(3);
    EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
    EXPECT_TRUE(s.car(car1).enabled());

    s.putInto(car1, "Levels/Chain/Point1");
    s.frames(2);
    EXPECT_TRUE(s.active("Canvas/Hud/ParkingImage"));
    EXPECT_FALSE(s.active("Canvas/Hud/Controls"));
    EXPECT_FALSE(s.car(car1).enabled());
    EXPECT_FALSE(s.car(car1).canControl);
    // The controller is already disabled here, so the inputs are checked by themselves: they must
    // be left at handbrake on and no throttle rather than at the player's last values.
    EXPECT_EQ(s.car(car1).handbrakeInput, 1);
    EXPECT_EQ(s.car(car1).throttleInput, 0);
    // The expected value is exactly these two flags, so y must stay free and the vehicle can still
    // settle on its wheels. That is also why the height is sampled again just before the
    // hand-over.
    EXPECT_EQ(s.body(car1).constraints(), FreezePositionX + FreezePositionZ);
    EXPECT_FALSE(s.body(car1).isKinematic()) << "a link stops its vehicle by freezing, not kinematic";
    EXPECT_FALSE(s.active(car1 + "/All Audio Sources"));
    EXPECT_FALSE(s.active("Levels/Chain/Point1"));

    // The two runs bracket the 2 s wait: 1.85 s plus two frames is still short of it, and another
    // 0.2 s is past it. The same 0.15 s margin is used for the 3 s and 5 s waits below, so a much
    // longer frame time would break these checks.
    s.run(1.85f);
    EXPECT_FALSE(s.active(car2));
    EXPECT_TRUE(s.active("Canvas/Hud/ParkingImage"));
    const float y = s.at(car1)->transform().localPosition().y;
    s.run(0.2f);
    EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
    EXPECT_TRUE(s.active(car2));
    EXPECT_TRUE(s.active("Levels/Chain/Point2"));
    EXPECT_TRUE(s.active("Canvas/Hud/Controls"));
    EXPECT_EQ(s.cameraTarget(), s.at(car2));
    // This reads the object's own switch, so the answer does not depend on whether its parents are
    // on.
    EXPECT_EQ(s.at(car1)->activeSelf(), !isDisable);
    EXPECT_TRUE(s.active("Levels/Chain/Gate"));
    EXPECT_FALSE(s.active("Levels/Chain/Wall"));
    Vec3 snapped = s.at(car1)->transform().localPosition();
    EXPECT_FLOAT_EQ(snapped.x, 0.5f);
    EXPECT_FLOAT_EQ(snapped.z, 20.5f);
    EXPECT_NEAR(snapped.y, y, 0.02f) << "y is kept";
    EXPECT_FALSE(s.body(car1).isKinematic());
    // The body turns kinematic within the second after the snap, not together with it. In the
    // isDisable run the vehicle is already switched off by now, and the change must still reach
    // its body.
    s.run(1.0f);
    EXPECT_TRUE(s.body(car1).isKinematic());

    // The last link: the countdown stops the moment it parks, the win comes 3 s later.
    s.putInto(car2, "Levels/Chain/Point2");
    s.frames(2);
    EXPECT_TRUE(TimeController::isGameOver);
    EXPECT_TRUE(s.active("Canvas/Hud/ParkingImage"));
    EXPECT_TRUE(s.active("Canvas/Hud/GoldCoins"));
    EXPECT_FALSE(s.active("Canvas/Hud/Controls"));
    EXPECT_FALSE(s.car(car2).enabled());
    EXPECT_EQ(s.body(car2).constraints(), FreezePositionX + FreezePositionZ);
    const float left = s.timeLeft();
    s.run(2.85f);
    // The comparison allows just rounding error, so a clock that ran on for even one frame of the
    // 2.85 s would fail here.
    EXPECT_FLOAT_EQ(s.timeLeft(), left);
    EXPECT_FALSE(s.won());
    s.run(0.2f);
    EXPECT_TRUE(s.won());
    EXPECT_TRUE(s.active("Canvas/CompletePannel"));
    EXPECT_FALSE(s.active("Canvas/Hud/GoldCoins"));
    EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
    EXPECT_EQ(s.w.prefs().getInt("UnlockedLevels"), 1);
  }
}

TEST(TruckChain, ALevelTakenAwayBeforeTheHandOverHandsNothingOver) {
  TransportScene s(kChain);
  s.frames(2);
  s.putInto("Levels/Chain/Car1", "Levels/Chain/Point1");
  s.frames(2);
  s.run(1);
  s.at("Levels/Chain")->setActive(false);
  s.run(1.5f);
  s.at("Levels/Chain")->setActive(true);
  // Parking was 1 s before the level went off, which left 1 s of the hand-over's wait. A timer
  // that kept running would have ended while the level was off, and one that had merely paused
  // would end 1 s into this run. Car2 staying off therefore means the wait was dropped.
  s.run(2);
  EXPECT_FALSE(s.active("Levels/Chain/Car2"));
  EXPECT_TRUE(s.active("Canvas/Hud/ParkingImage")) << "the banner stays up: no hand-over ran";
}

// The slider goes from 0 to 1 in 5 s, so it gains 0.2 per second. The expected values in the
// refill test follow from that rate.
float gauge(TransportScene& s) { return s.get<Slider>("Canvas/Hud/Gauge/Slider").value; }

TEST(RefillPair, BothStagesFillOnceByButtonOrTimeOutThenHandOverAndWin) {
  TransportScene s(kRefill);
  GameController& spawner = s.get<GameController>("GameController");
  const std::string t1 = "Levels/Refill/Tanker1", t2 = "Levels/Refill/Tanker2";
  s.frames(2);
  EXPECT_EQ(s.cameraTarget(), s.at(t1)) << "the first tanker takes the camera when it starts";
  // Another tag changes nothing.
  s.putInto(t1, "Levels/Refill/Post");
  s.frames(3);
  EXPECT_FALSE(s.body(t1).isKinematic());
  EXPECT_FALSE(s.active("Canvas/Hud/FillBtn"));

  // First stage: left to the time-out, then a late press.
  s.putInto(t1, "Levels/Refill/Bay1");
  s.frames(2);
  EXPECT_TRUE(s.body(t1).isKinematic());
  EXPECT_FALSE(s.car(t1).enabled());
  EXPECT_FALSE(s.car(t1).canControl);
  // The child is reached by its position, and the next check pins its name. Reordering the
  // tanker's children in the scene then fails here instead of quietly testing another object.
  EXPECT_FALSE(s.at(t1)->child(7)->activeSelf());
  EXPECT_EQ(s.at(t1)->child(7)->name(), "Beacon");
  EXPECT_FALSE(s.active("Levels/Refill/Bay1"));
  EXPECT_FALSE(s.active("Levels/Refill/Marker1"));
  EXPECT_FALSE(s.active("Canvas/Hud/Controls"));
  // The two stages share one button, and this flag on the spawner tells which stage a press
  // serves. It must turn false when the second tanker arrives, or its press would go to the
  // finished first stage.
  EXPECT_TRUE(spawner.isFirst);
  EXPECT_TRUE(s.active("Canvas/Hud/FillBtn"));
  s.run(4.85f);
  EXPECT_FALSE(s.active("Canvas/Hud/Gauge"));
  s.run(0.2f);  // 5 s after arrival: the refill starts by itself
  EXPECT_FALSE(s.active("Canvas/Hud/FillBtn"));
  EXPECT_TRUE(s.active("Canvas/Hud/Gauge"));
  EXPECT_TRUE(s.active("Canvas/Hud/Filler")) << "the first stage runs the filling animation";
  // Nobody has pressed the button yet: the time-out marks the stage as filled just as a press
  // does, and so a later press finds the work already taken.
  EXPECT_TRUE(s.get<ParkingCollider1st>(t1).ClickBtn);
  s.run(2.5f);
  EXPECT_NEAR(gauge(s), 0.5f, 0.03f);
  spawner.Fill();  // late: changes nothing
  s.run(0.1f);
  // A press that restarted the gauge would leave it near 0.02 here, not near 0.52.
  EXPECT_NEAR(gauge(s), 0.52f, 0.03f);
  EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage")) << "the banner comes only after the gauge";
  s.run(2.5f);
  EXPECT_TRUE(s.active("Canvas/Hud/ParkingImage"));
  EXPECT_FALSE(s.active("Canvas/Hud/Gauge"));
  EXPECT_FALSE(s.active("Canvas/Hud/Filler"));
  // The slider is shared by both stages, so it has to be back at zero before the second one shows
  // it.
  EXPECT_FLOAT_EQ(gauge(s), 0);
  EXPECT_FALSE(s.active(t2));
  s.run(2.0f);
  EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
  EXPECT_TRUE(s.active(t2));
  EXPECT_TRUE(s.active("Levels/Refill/Bay2"));
  EXPECT_TRUE(s.active("Canvas/Hud/Controls"));
  EXPECT_EQ(s.cameraTarget(), s.at(t2));

  // Second stage: pressed early, twice; the button now serves this stage.
  s.frames(2);
  s.putInto(t2, "Levels/Refill/Bay2");
  s.frames(2);
  EXPECT_FALSE(spawner.isFirst);
  EXPECT_TRUE(s.active("Canvas/Hud/FillBtn"));
  EXPECT_FALSE(s.at(t2)->child(7)->activeSelf());
  EXPECT_FALSE(s.active("Levels/Refill/Marker2"));
  s.run(1);
  spawner.Fill();
  EXPECT_TRUE(s.get<ParkingCollider2nd>(t2).ClickBtn);
  EXPECT_FALSE(s.active("Canvas/Hud/FillBtn"));
  EXPECT_TRUE(s.active("Canvas/Hud/Gauge"));
  EXPECT_FALSE(s.active("Canvas/Hud/Filler")) << "no filling animation in the second stage";
  s.run(1);
  spawner.Fill();
  const float before = gauge(s);
  s.run(3.0f);  // the time-out passes meanwhile and starts nothing new
  // The press came 1 s after arrival, so this run ends just past the 5 s time-out. The gauge must
  // have climbed steadily, from about 0.2 to about 0.8; a restart by the time-out would have
  // thrown it back.
  EXPECT_NEAR(gauge(s), before + 0.6f, 0.03f);
  const float clock = s.timeLeft();
  // The gauge has now had 1 + 3 + 1.1 = 5.1 s since the first press. Had the second press started
  // it over, it would need almost another second and the checks below would fail.
  s.run(1.1f);
  EXPECT_TRUE(s.active("Canvas/Hud/GoldCoins"));
  EXPECT_TRUE(s.active("Canvas/Hud/ParkingImage"));
  EXPECT_FALSE(s.active("Canvas/Hud/Gauge"));
  EXPECT_FLOAT_EQ(gauge(s), 0);
  EXPECT_LT(s.timeLeft(), clock) << "the countdown runs until the win";
  s.run(2.85f);
  EXPECT_FALSE(s.won());
  s.run(0.2f);
  EXPECT_TRUE(s.won());
  EXPECT_FALSE(s.active("Canvas/Hud/GoldCoins"));
  EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
}

// The same interruption is applied to both stages, switching the tanker off while the banner is
// up, and the outcomes differ: the first stage's wait ends with its object, the second's does not.
TEST(RefillPair, TheFirstStageForgetsItsHandOverWhenSwitchedOffTheSecondStillWins) {
  struct Case {
    const char* vehicle;
    const char* bay;
    bool handsOverOrWins;
  } cases[] = {{"Levels/Refill/Tanker1", "Levels/Refill/Bay1", false},
               {"Levels/Refill/Tanker2", "Levels/Refill/Bay2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vehicle);
    TransportScene s(kRefill);
    // The second stage is reached directly: its tanker and bay switched on as the hand-over does.
    s.at(c.vehicle)->setActive(true);
    s.at(c.bay)->setActive(true);
    s.frames(2);
    s.putInto(c.vehicle, c.bay);
    s.frames(2);
    s.get<GameController>("GameController").Fill();
    s.run(5.1f);
    ASSERT_TRUE(s.active("Canvas/Hud/ParkingImage"));
    s.at(c.vehicle)->setActive(false);
    s.run(1);
    s.at(c.vehicle)->setActive(true);
    // The tanker went off about 0.1 s after its gauge was full. A paused hand-over would have 1.9
    // s left and would run within these 2.5 s, so its absence shows it was dropped. The win would
    // have 2.9 s left, more than this run gives, so its wait must have gone on while the tanker
    // was off.
    s.run(2.5f);
    // The last digit of the vehicle's name picks what counts as done: the next tanker appearing
    // for the first stage, the win for the second.
    bool done = std::string(c.vehicle).ends_with("1") ? s.active("Levels/Refill/Tanker2") : s.won();
    EXPECT_EQ(done, c.handsOverOrWins);
  }
}

TEST(LifterLevel, HandsOverAtTheHurdleThenLiftsSwapsForTheDumperAndWins) {
  TransportScene s(kLift);
  const std::string loader = "Levels/Lift/Loader", truck = "Levels/Lift/LiftTruck";
  s.frames(2);
  EXPECT_EQ(s.cameraTarget(), s.at(loader));
  s.putInto(loader, "Levels/Lift/Hurdle");
  s.frames(2);
  EXPECT_FALSE(s.at(loader)->activeSelf());
  EXPECT_TRUE(s.body(loader).isKinematic());
  EXPECT_FALSE(s.car(loader).canControl);
  // The loader itself is off, so the audio object's own switch is read; otherwise the parent would
  // make this pass by itself.
  EXPECT_FALSE(s.at(loader + "/All Audio Sources")->activeSelf());
  EXPECT_FALSE(s.active("Canvas/Hud/Controls"));
  EXPECT_FALSE(s.active("Levels/Lift/Hurdle"));
  EXPECT_FALSE(s.active("Levels/Lift/LoaderPoint"));
  EXPECT_TRUE(s.active(truck));
  EXPECT_TRUE(s.active("Levels/Lift/LiftPoint"));
  EXPECT_EQ(s.cameraTarget(), s.at(truck));
  // The lifting vehicle's controls come 2 s after it starts.
  s.run(1.8f);
  EXPECT_FALSE(s.active("Canvas/Hud/Controls"));
  s.run(0.3f);
  EXPECT_TRUE(s.active("Canvas/Hud/Controls"));

  EXPECT_FALSE(s.active(truck + "/LiftView"));
  s.putInto(truck, "Levels/Lift/LiftPoint");
  s.frames(2);
  EXPECT_TRUE(TimeController::isGameOver) << "the countdown stops on arrival";
  EXPECT_TRUE(s.active(truck + "/LiftView")) << "the side view watches the lift";
  EXPECT_TRUE(s.body(truck).isKinematic());
  EXPECT_FALSE(s.car(truck).enabled());
  EXPECT_FALSE(s.active("Levels/Lift/LiftPoint"));
  EXPECT_FALSE(s.active("Levels/Lift/LiftMarker"));
  EXPECT_FALSE(s.at(truck)->child(7)->activeSelf());
  EXPECT_FALSE(s.active("Canvas/Hud/Controls"));
  // With the animator off, the heights measured below cannot come from an animation clip.
  EXPECT_FALSE(s.get<Animator>(truck + "/Body/Lift").enabled());
  // The lift sits inside Body, which is off by the time the final height is read. Switching off
  // does not destroy it, so the pointer stays good.
  GameObject* lift = s.at(truck + "/Body/Lift");
  s.run(0.5f);
  // The lift rises from 0.4 to 1.15 in 1 s, so halfway it stands at 0.775. The tolerance is worth
  // about 0.07 s of travel, which covers the frames already run since arrival.
  EXPECT_NEAR(lift->transform().localPosition().y, (0.4f + 1.15f) / 2, 0.05f);
  EXPECT_TRUE(s.active(truck + "/Body"));
  s.run(0.55f);
  EXPECT_FLOAT_EQ(lift->transform().localPosition().y, 1.15f);
  EXPECT_FALSE(s.at(truck + "/Body")->activeSelf());
  EXPECT_TRUE(s.active(truck + "/Dumper"));
  EXPECT_EQ(s.get<MeshRenderer>(truck + "/Dumper").material(), s.get<MeshRenderer>(truck + "/Body").material())
      << "the dumper is the same truck in the same paint";
  EXPECT_TRUE(s.active("Canvas/Hud/ParkingImage"));
  EXPECT_TRUE(s.active("Canvas/Hud/GoldCoins"));
  s.run(2.85f);
  EXPECT_FALSE(s.won());
  s.run(0.2f);
  EXPECT_TRUE(s.won());
  EXPECT_FALSE(s.active("Canvas/Hud/GoldCoins"));
  EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
}

TEST(BigTruck, MoneyHalfASecondApartAddsAHundredAndKeepsTheEffectToOneSecondAfterTheSecond) {
  TransportScene s(kBigTruck);
  const std::string truck = "Levels/BigTruck/Truck";
  s.frames(2);
  EXPECT_EQ(s.cameraTarget(), s.at(truck)) << "the big truck takes the camera when it starts";
  s.putInto(truck, "Levels/BigTruck/Coin1");
  s.frames(2);
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 50);
  EXPECT_EQ(s.get<Text>("Canvas/Hud/Coins").text, "50");
  EXPECT_FALSE(s.active("Levels/BigTruck/Coin1"));
  EXPECT_TRUE(s.active("Canvas/Hud/PowerParticles"));
  s.run(0.5f);
  s.putInto(truck, "Levels/BigTruck/Coin2");
  s.frames(2);
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 100);
  EXPECT_EQ(s.get<Text>("Canvas/Hud/Coins").text, "100");
  // This is about 1.35 s after the first pickup but less than 1 s after the second, so the effect
  // can still be on just because the second pickup restarted the wait.
  s.run(0.85f);
  EXPECT_TRUE(s.active("Canvas/Hud/PowerParticles")) << "the first pickup's switch-off was cancelled";
  s.run(0.2f);
  EXPECT_FALSE(s.active("Canvas/Hud/PowerParticles"));

  AudioSource& turn = s.get<AudioSource>("Levels/BigTruck/TurnZone");
  s.putInto(truck, "Levels/BigTruck/TurnZone");
  s.frames(2);
  EXPECT_EQ(turn.playCount(), 1);
}

TEST(BigTruck, TheConnectorStopsTheTruckPullsTheCameraBackAndLeavesTheCountdownRunning) {
  TransportScene s(kBigTruck);
  const std::string truck = "Levels/BigTruck/Truck";
  s.frames(2);
  s.putInto(truck, "Levels/BigTruck/Connector");
  s.frames(2);
  // The check is on the collider alone, unlike the chain's parking points, which go off as whole
  // objects.
  EXPECT_FALSE(s.get<BoxCollider>("Levels/BigTruck/Connector").enabled());
  EXPECT_TRUE(s.body(truck).isKinematic());
  EXPECT_FALSE(s.car(truck).enabled());
  EXPECT_FALSE(s.car(truck).canControl);
  FollowCamera& cam = *FollowCamera::instance;
  // The three camera values are compared exactly two frames after contact, so they must be set
  // outright and not eased in.
  EXPECT_EQ(cam.distance, 16);
  EXPECT_EQ(cam.height, 6);
  EXPECT_EQ(cam.pitchAngle, 5);
  EXPECT_TRUE(s.active("Canvas/Hud/GoldCoins"));
  EXPECT_TRUE(s.active("Canvas/Hud/Controls")) << "the connector leaves the controls";
  // The flag is static and outlives a scene, so this also needs a fresh scene to have cleared what
  // an earlier test left. Unlike the chain's last link and the lift, the connector sets it with
  // the win and not on arrival.
  EXPECT_FALSE(TimeController::isGameOver);
  const float left = s.timeLeft();
  s.run(2.85f);
  EXPECT_NEAR(s.timeLeft(), left - 2.85f, 0.05f);
  EXPECT_FALSE(s.won());
  s.run(0.2f);
  EXPECT_TRUE(s.won());
  EXPECT_TRUE(TimeController::isGameOver);
  EXPECT_FALSE(s.active("Canvas/Hud/GoldCoins"));
}

}  // namespace
}  // namespace rh
