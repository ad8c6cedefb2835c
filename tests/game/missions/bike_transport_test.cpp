// SPDX-License-Identifier: MIT
// The bike transport mode played in its shipped scene: the vehicle chain handing camera and
// controls from car to motorbike and back, the final link's 3 s, coin pickups, the HUD's siren,
// pause, results and the motorbike fall, and the countdown's result label.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "game/bike_transport/bike_transport_1st.h"
#include "game/bike_transport/bike_transport_2nd.h"
#include "game/bike_transport/game_controller_bike.h"
#include "game/bike_transport/time_controller_bike.h"
#include "game/bike_transport/ui_manager_bike.h"
#include "platform/analytics.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui_text.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh::test {
namespace {

// Each test builds its own BikeScene, which loads a level from seeded preferences, and then
// advances the world in fixed frames of a sixtieth of a second. Vehicles get to their parking
// places through an autopilot, coins are moved onto the vehicle, and HUD buttons are called
// directly. Results are read back from object activity, preferences and HUD state. Delays are
// checked from both sides, with one look just before the moment and one just after, so the frame
// counts matter. The last test assembles bare vehicles of its own and uses the loaded scene only
// as a world to put them in.
constexpr float kFrame = 1.0f / 60.0f;

// Owns the world for one test and offers lookups that throw instead of returning null, so a
// renamed scene object ends the test with its path in the message.
struct BikeScene {
  World w{[] {
    WorldOptions o;
    o.contentDir = std::string(RH_SOURCE_DIR) + "/content";
    o.quietLog = true;
    return o;
  }()};
  std::string level;  // "LevelParent/LevelN/"

  explicit BikeScene(int index, int unlocked = 0, int coins = 0) {
    if (!WorldInternals::loader(w).readBuildList()) throw std::runtime_error("no build list");
    // The preferences go in before the scene is loaded, so that the level made in the second step
    // is the chosen one and the HUD starts with these coins.
    w.prefs().setInt("SelectedLevelIndexBike", index);
    w.prefs().setInt("UnlockedLevelsBike", unlocked);
    w.prefs().setInt("Coins", coins);
    w.scenes().load("BikeTransportMode");
    w.step(kFrame);  // loads and wakes
    w.step(kFrame);  // starts: the level is made
    // Object names count from one while the stored index counts from zero: index 4 gives
    // "LevelParent/Level5/".
    level = "LevelParent/Level" + std::to_string(index + 1) + "/";
  }
  void run(float seconds) {
    // Adding one half rounds to the nearest frame, because the cast alone cuts off: 2.9 s is 174
    // frames, and a quotient of 173.99 would otherwise lose one.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) w.step(kFrame);
  }
  // Runs frames until `done` holds; false when `limit` seconds pass first.
  bool until(const std::function<bool()>& done, float limit) {
    // The condition is tested before each step, so one that already holds costs no frame.
    for (float t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      w.step(kFrame);
    }
    // One more look after the last step, so a condition met on the final frame still counts.
    return done();
  }
  GameObject* at(const std::string& path) const {
    // Inactive objects are found too, which the tests rely on when they check that a panel or
    // vehicle is off.
    GameObject* o = w.findAny(path);
    if (!o) throw std::runtime_error("no object " + path);
    return o;
  }
  GameObject* vehicle(int n) const { return at(level + "Vehicle" + std::to_string(n)); }
  bool active(const std::string& path) const { return at(path)->activeInHierarchy(); }
  template <class T>
  T& get(GameObject* o) const {
    T* t = o->getComponent<T>();
    if (!t) throw std::runtime_error("no such component on " + o->path());
    return *t;
  }
  // Dereferences the instance unchecked, so it must not be called once the UiManager object is
  // destroyed.
  UiManagerBike& hud() const { return *UiManagerBike::instance; }
  TimeControllerBike& timer() const { return get<TimeControllerBike>(at("TimeController")); }
  // Drives vehicle n along its leg's route, as the autopilot of --play does, until it is parked.
  bool park(int n, float limit = 60) {
    GameObject* v = vehicle(n);
    // Reuses a driver the vehicle already has, so a second call for the same vehicle does not add
    // another.
    if (!v->getComponent<AutoDriver>()) v->addComponent<AutoDriver>();
    // The parking image is shared by all legs. The hand-over after one leg must have taken it down
    // before the next call, or this returns true at once with the vehicle still on the road; hence
    // the runs of two seconds and more between two calls.
    return until([&] { return active("Canvas/Hud/ParkingImage"); }, limit);
  }
  GameObject* followTarget() const { return FollowCamera::instance ? FollowCamera::instance->currentTarget() : nullptr; }
  GameObject* bikeTarget() const { return get<MotorbikeCamera>(at("BikeCamera")).target.get(); }
};

// Who drives: which control set and camera rig are on and whom the camera follows.
void expectDriving(const BikeScene& s, GameObject* vehicle, bool car, const std::string& when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(s.active("Canvas/Hud/CarControls"), car);
  EXPECT_EQ(s.active("Canvas/Hud/BikeControls"), !car);
  EXPECT_EQ(s.active("CarCamera"), car);
  EXPECT_EQ(s.active("BikeCamera"), !car);
  // Only the rig that should be on has its target compared; what the other one still points at is
  // left open.
  EXPECT_EQ(car ? s.followTarget() : s.bikeTarget(), vehicle);
  EXPECT_TRUE(vehicle->activeInHierarchy());
}

TEST(BikeTransportChain, CarMotorbikeCarHandsControlsAndCamerasOverAtEachStep) {
  BikeScene s(4);  // car, motorbike, car
  GameObject* car1 = s.vehicle(1);
  GameObject* bike = s.vehicle(2);
  GameObject* car2 = s.vehicle(3);
  expectDriving(s, car1, true, "level start");
  EXPECT_FALSE(bike->activeInHierarchy());
  // A later leg's parking point stays hidden until its own vehicle takes over.
  EXPECT_FALSE(s.active(s.level + "ParkingPoint2"));

  ASSERT_TRUE(s.park(1));
  // Parked: everything of the first car off, nobody drives for 2 s.
  EXPECT_FALSE(s.active("Canvas/Hud/CarControls"));
  EXPECT_FALSE(s.active("Canvas/Hud/BikeControls"));
  EXPECT_FALSE(s.active(s.level + "Vehicle1/All Audio Sources"));
  EXPECT_FALSE(s.active(s.level + "Vehicle1/Indicator"));
  EXPECT_FALSE(s.active(s.level + "Vehicle1/GuideArrow"));
  EXPECT_FALSE(s.active(s.level + "ParkingPoint1"));
  EXPECT_FALSE(s.get<CarController>(car1).enabled());
  EXPECT_FALSE(s.get<CarController>(car1).canControl);
  EXPECT_EQ(s.get<Rigidbody>(car1).constraints(), 10);
  EXPECT_FLOAT_EQ(s.get<CarController>(car1).handbrakeInput, 1);
  s.run(0.5f);
  EXPECT_FLOAT_EQ(s.get<CarController>(car1).handbrakeInput, 1) << "the autopilot lets go of a parked car";
  // With the half second before, this makes 30 + 84 = 114 frames, or 1.9 s, after parking: still
  // short of the hand-over. The nine frames that follow bring it to 2.05 s, just past it.
  s.run(1.4f);
  EXPECT_FALSE(bike->activeInHierarchy());
  s.run(0.15f);
  expectDriving(s, bike, false, "first hand-over");
  EXPECT_TRUE(s.active(s.level + "ParkingPoint2"));
  EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
  // Both positions are local to the vehicle's parent, so a world position would not do here.
  // Height is not compared.
  Vec3 snapped = car1->transform().localPosition();
  Vec3 wanted = s.get<BikeTransport1st>(car1).parkingPos;
  EXPECT_NEAR(snapped.x, wanted.x, 0.05f);
  EXPECT_NEAR(snapped.z, wanted.z, 0.05f);
  EXPECT_FALSE(s.get<Rigidbody>(car1).isKinematic());
  // The parked car is still a moving body at the hand-over and becomes kinematic only later; this
  // run ends 3.1 s after parking.
  s.run(1.05f);
  EXPECT_TRUE(s.get<Rigidbody>(car1).isKinematic());

  ASSERT_TRUE(s.park(2));
  EXPECT_FALSE(s.get<MotorbikeController>(bike).enabled());
  EXPECT_FALSE(s.active(s.level + "Vehicle2/Sounds"));
  s.run(2.05f);
  expectDriving(s, car2, true, "second hand-over");
  EXPECT_TRUE(s.active(s.level + "ParkingPoint3"));
  // Parking a vehicle that has a successor must not count as winning the level.
  EXPECT_EQ(s.hud().result, session::LevelResult::Playing);
}

TEST(BikeTransportChain, TheLastVehicleWinsThreeSecondsAfterParkingWhileTheCountdownRuns) {
  BikeScene s(0, 0, 40);  // car, motorbike
  ASSERT_TRUE(s.park(1));
  s.run(2.1f);
  ASSERT_TRUE(s.park(2));
  // Coins and events are noted after the second parking, so whatever the drive itself brought in
  // is left out and only the effect of the win is compared.
  const int coins = s.w.prefs().getInt("Coins");
  const size_t events = s.w.analytics().events().size();
  EXPECT_TRUE(s.active("BikeCamera/Confetti"));
  EXPECT_FALSE(s.active("Canvas/Hud/BikeControls"));
  float left = s.timer().remaining();
  // 174 frames leave the win pending; the nine frames of the later run reach 3.05 s and let it
  // happen.
  s.run(2.9f);
  EXPECT_NEAR(s.timer().remaining(), left - 2.9f, 0.05f);  // still counting
  EXPECT_EQ(s.hud().result, session::LevelResult::Playing);
  s.run(0.15f);
  EXPECT_EQ(s.hud().result, session::LevelResult::Success);
  EXPECT_TRUE(s.active("Canvas/CompletePannel"));
  EXPECT_FALSE(s.active("BikeCamera/Confetti"));
  EXPECT_FALSE(s.active("Canvas/Hud/ParkingImage"));
  EXPECT_FALSE(s.active("LevelParent/Level1"));
  EXPECT_TRUE(TimeControllerBike::isGameOver);
  EXPECT_EQ(s.w.prefs().getInt("UnlockedLevelsBike"), 1);
  // A won level pays nothing and tells no one.
  EXPECT_EQ(s.w.prefs().getInt("Coins"), coins);
  // The panel shows the whole balance, which equals the amount before the win.
  EXPECT_EQ(s.at("Canvas/CompletePannel/Card/CoinRow/WinCoins")->getComponent<Text>()->text, std::to_string(coins));
  EXPECT_EQ(s.w.analytics().events().size(), events);
  EXPECT_FLOAT_EQ(s.w.time().timeScale(), 1);
}

TEST(BikeTransportChain, ATimeUpInsideTheLastThreeSecondsCancelsTheWin) {
  BikeScene s(0);
  ASSERT_TRUE(s.park(1));
  s.run(2.1f);
  ASSERT_TRUE(s.park(2));
  auto& last = s.get<BikeTransport2nd>(s.vehicle(2));
  // The win is a delayed call looked up by its method name, so renaming that method means changing
  // the string here as well.
  EXPECT_TRUE(last.isInvoking("Success"));
  // Cuts the countdown to one second, so it runs out inside the three-second wait; the 1.2 s run
  // below crosses that point with the win still 1.8 s away.
  s.timer().timeToCompleteLevel = 1.0f;
  s.run(1.2f);
  EXPECT_FALSE(last.isInvoking("Success"));
  EXPECT_EQ(s.hud().result, session::LevelResult::TimeUp);
  EXPECT_TRUE(s.active("Canvas/FailPannel"));
  EXPECT_FALSE(s.active("LevelParent/Level1"));  // which takes the last link away
  // Goes on to 4.2 s after parking, well past the moment the win was due, to show that it was
  // dropped and not just late.
  s.run(3);
  EXPECT_EQ(s.hud().result, session::LevelResult::TimeUp);
  EXPECT_FALSE(s.active("Canvas/CompletePannel"));
  EXPECT_EQ(s.w.prefs().getInt("UnlockedLevelsBike"), 0);
  EXPECT_FLOAT_EQ(s.w.time().timeScale(), 1);
}

// Puts a coin where the vehicle is, so its trigger reports the vehicle entering.
void pickUp(BikeScene& s, const std::string& coin) {
  GameObject* c = s.at(s.level + "Coins/" + coin);
  // Takes the first vehicle's position, so it only works while that one is driving. Nothing is
  // collected until the world steps, so callers run some frames afterwards.
  c->transform().setPosition(s.vehicle(1)->transform().position() + Vec3{0, 0.8f, 0});
}

TEST(BikeTransportCoins, TwoCoinsWithinTwoSecondsRestartTheEffectsAndEachPays) {
  // Starts with 50 coins; each pickup pays 100, giving 150 and then 250.
  BikeScene s(2, 0, 50);  // two coins on each leg
  const std::vector<std::string> effects = {"CarCamera/CoinSparkle", "BikeCamera/CoinSparkle",
                                            "Canvas/Hud/Coins/PickupFlash"};
  pickUp(s, "Coin1");
  s.run(0.1f);
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 150);
  EXPECT_FALSE(s.at(s.level + "Coins/Coin1")->activeSelf());
  for (const auto& e : effects) EXPECT_TRUE(s.at(e)->activeSelf()) << e;
  s.run(1.0f);
  pickUp(s, "Coin2");
  s.run(0.1f);
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 250);
  s.run(1.7f);  // 2.8 s after the first coin, 1.7 s after the second
  for (const auto& e : effects) EXPECT_TRUE(s.at(e)->activeSelf()) << e;
  // This brings the second coin's age to about two seconds, when the effects go off. Had the
  // second pickup not restarted the wait, they would have ended some 0.9 s after it, and the check
  // before this run would fail.
  s.run(0.3f);
  for (const auto& e : effects) EXPECT_FALSE(s.at(e)->activeSelf()) << e;
  // The HUD's coin label shows the coins as they change.
  EXPECT_EQ(s.at("Canvas/Hud/Coins/Value")->getComponent<Text>()->text, "250");
}

TEST(BikeTransportCoins, WithoutTheHudCoinsStillPayAndGo) {
  BikeScene s(2, 0, 0);
  s.w.destroy(s.at("UiManager"));
  // Some frames pass before the coin is placed, so that the instance is really gone by then, as
  // the assertion confirms.
  s.run(0.1f);
  ASSERT_FALSE(UiManagerBike::instance);
  pickUp(s, "Coin1");
  // Longer than the two seconds the effects last, so their end is also reached without a HUD.
  s.run(2.5f);
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 100);
  EXPECT_FALSE(s.at(s.level + "Coins/Coin1")->activeSelf());
}

TEST(BikeTransportCoins, OtherTagsAreIgnored) {
  BikeScene s(2, 0, 0);
  GameObject* coin = s.at(s.level + "Coins/Coin1");
  // The coin's own tag decides, so changing it is enough; the vehicle and the overlap stay the
  // same as in a real pickup.
  coin->setTag("Untagged");
  pickUp(s, "Coin1");
  s.run(0.2f);
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 0);
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_FALSE(s.at("Canvas/Hud/Coins/PickupFlash")->activeSelf());
}

TEST(BikeTransportHud, ThePoliceSirenFollowsTheFirstFiveLevels) {
  // Indices 4 and 5 are the two sides of the limit: the fifth level still has the siren, the sixth
  // does not.
  for (auto [index, siren] : {std::pair{0, true}, {4, true}, {5, false}, {19, false}}) {
    BikeScene s(index, 0, 70);
    EXPECT_EQ(s.active("PoliceCar"), siren) << "level " << index;
    EXPECT_EQ(s.at("Canvas/Hud/Coins/Value")->getComponent<Text>()->text, "70");
  }
}

TEST(BikeTransportHud, PauseSilencesTheVehicleOnShowAndPutsItsControlsAway) {
  BikeScene s(0);  // car, then motorbike
  const std::string carSounds = s.level + "Vehicle1/All Audio Sources";
  const std::string bikeSounds = s.level + "Vehicle2/Sounds";
  s.run(0.5f);
  s.hud().PauseButton();
  // No frame is stepped between a button call and its checks, so pausing and resuming must take
  // effect within the call itself.
  EXPECT_FALSE(s.active(carSounds));
  EXPECT_TRUE(s.active("Canvas/PausePannel"));
  EXPECT_FALSE(s.active("Canvas/Hud/CarControls"));  // away while paused
  EXPECT_FLOAT_EQ(s.w.time().timeScale(), 0);
  s.hud().ResumeButton();
  EXPECT_TRUE(s.active(carSounds));
  EXPECT_FALSE(s.active("Canvas/PausePannel"));
  EXPECT_TRUE(s.active("Canvas/Hud/CarControls"));
  EXPECT_FALSE(s.active("Canvas/Hud/BikeControls"));  // the player did not have them
  EXPECT_FLOAT_EQ(s.w.time().timeScale(), 1);

  ASSERT_TRUE(s.park(1));
  // Half a second more than the hand-over needs, so the motorbike is the vehicle on show for the
  // second pause.
  s.run(2.5f);
  ASSERT_TRUE(s.active("BikeCamera"));
  s.hud().PauseButton();
  EXPECT_FALSE(s.active(bikeSounds));
  EXPECT_FALSE(s.active(carSounds));  // parked, and stays so
  EXPECT_FALSE(s.active("Canvas/Hud/BikeControls"));
  s.hud().ResumeButton();
  EXPECT_TRUE(s.active(bikeSounds));
  EXPECT_FALSE(s.active(carSounds));
  EXPECT_TRUE(s.active("Canvas/Hud/BikeControls"));
  EXPECT_FALSE(s.active("Canvas/Hud/CarControls"));  // handed over with the car, not given back
}

TEST(BikeTransportHud, ARiderThrownOffFailsTheLevelThreeSecondsLater) {
  BikeScene s(1, 0, 30);  // the motorbike first
  GameObject* bike = s.vehicle(1);
  s.run(0.5f);
  const size_t events = s.w.analytics().events().size();
  // Laid on its side: past the tilt the rider holds on to.
  Transform& t = bike->transform();
  t.setRotation(Quat::euler(0, 0, 80) * t.rotation());
  // Waits for the crash to be counted, so the three seconds below start from the fall and not from
  // the tilt.
  ASSERT_TRUE(s.until([&] { return s.get<MotorbikeController>(bike).crashCount() > 0; }, 1));
  // The fail panel must still be off after 2.9 s and on after 3.1 s.
  s.run(2.9f);
  EXPECT_FALSE(s.active("Canvas/FailPannel"));
  s.run(0.2f);
  EXPECT_TRUE(s.active("Canvas/FailPannel"));
  EXPECT_EQ(s.hud().result, session::LevelResult::Fail);
  EXPECT_FALSE(s.active("Canvas/Hud/CarControls"));
  EXPECT_FALSE(s.active("LevelParent/Level2"));
  EXPECT_TRUE(TimeControllerBike::isGameOver);
  EXPECT_FLOAT_EQ(s.w.time().timeScale(), 1);
  EXPECT_EQ(s.w.analytics().events().size(), events);
  EXPECT_EQ(s.w.prefs().getInt("Coins"), 30);
}

TEST(BikeTransportHud, NextLevelFollowsTheProgressRules) {
  // An ordinary level stores the next index and reloads the mode: 3 becomes 4. Index 19 stores 20
  // and goes to the menu scene instead.
  struct Case {
    int index;
    const char* scene;
    int stored;
  } cases[] = {{3, "BikeTransportMode", 4}, {19, "MainMenuVedUvaved", 20}};
  for (const Case& c : cases) {
    BikeScene s(c.index);
    s.hud().NextLevelButton();
    // The scene change needs stepped frames before the active name can be read.
    s.run(0.1f);
    EXPECT_EQ(s.w.scenes().activeName(), c.scene) << c.index;
    EXPECT_EQ(s.w.prefs().getInt("SelectedLevelIndexBike"), c.stored) << c.index;
  }
}

TEST(BikeTransportCountdown, TheResultLabelCopiesTheCounterAlsoAfterTheEnd) {
  BikeScene s(0);
  s.run(1.0f);
  Text* counter = s.at("Canvas/Hud/Timer/TimeText")->getComponent<Text>();
  Text* win = s.at("Canvas/CompletePannel/Card/WinTime")->getComponent<Text>();
  EXPECT_EQ(win->text, counter->text);
  // The flag is static, so it is set here directly, without playing the level to its end. It stops
  // the countdown, and the counter then keeps the text written by hand below.
  TimeControllerBike::isGameOver = true;
  counter->text = "07:07";
  s.run(0.05f);
  EXPECT_EQ(win->text, "07:07");
  const float frozen = s.timer().remaining();
  s.run(1.0f);
  EXPECT_FLOAT_EQ(s.timer().remaining(), frozen);
}

// The start step of a link on a vehicle made here: which children become its sound group and
// indicator, and what is kept when there are none.
TEST(BikeTransportLinks, TheStartStepFindsTheSoundGroupAndIndicatorOrKeepsTheEditorValues) {
  BikeScene s(0);
  // The first case expects a sound group that its children do not list, because the vehicle makes
  // that one itself on waking.
  struct Case {
    const char* name;
    bool bike;
    std::vector<std::string> children;  // of the vehicle; "Body/X" under its first child
    const char* sounds;                 // expected allAudios: a child's path, or "editor"
    const char* indicator;
  } cases[] = {
      {"car with both", false, {"Indicator"}, "All Audio Sources", "Indicator"},
      {"car without them", false, {"Lamp"}, "editor", "editor"},
      {"motorbike, group under the model", true, {"Body", "Body/Sounds", "Indicator"}, "Body/Sounds", "Indicator"},
      {"motorbike without them", true, {"Body"}, "editor", "editor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* v = s.w.createObject(std::string("Test ") + c.name);
    // Kept inactive while it is put together, so nothing wakes before the children, the controller
    // and the link's editor values are in place.
    v->setActive(false);
    for (const std::string& path : c.children) {
      // Splits at the first slash: "Body/Sounds" becomes a child "Sounds" under "Body". The parent
      // must come earlier in the list, or it is not there to be found.
      size_t slash = path.find('/');
      GameObject* parent = slash == std::string::npos ? v : v->findChild(path.substr(0, slash));
      s.w.createObject(slash == std::string::npos ? path : path.substr(slash + 1), parent);
    }
    if (c.bike) v->addComponent<MotorbikeController>();
    else v->addComponent<CarController>()->playerVehicle = false;
    GameObject* editorSounds = s.w.createObject("EditorSounds");
    GameObject* editorIndicator = s.w.createObject("EditorIndicator");
    auto* link = v->addComponent<BikeTransport2nd>();
    link->allAudios = editorSounds;
    link->indicator = editorIndicator;
    v->setActive(true);
    // The package made its own group when the vehicle woke; without one to find, it is renamed.
    if (std::string(c.sounds) == "editor")
      for (GameObject* child : v->children())
        if (child->name() == "All Audio Sources" || child->name() == "Sounds") child->setName("Engine");
    // The link searches in its start step, so the renaming above has to come before this frame.
    s.w.step(kFrame);  // starts
    auto pathOf = [&](GameObject* o, GameObject* editor) {
      // The editor object is compared first because it lies outside the vehicle. For the rest, the
      // vehicle's path and one slash are cut off, leaving for example "Body/Sounds".
      return o == editor ? std::string("editor") : o ? o->path().substr(v->path().size() + 1) : "none";
    };
    EXPECT_EQ(pathOf(link->allAudios.get(), editorSounds), c.sounds);
    EXPECT_EQ(pathOf(link->indicator.get(), editorIndicator), c.indicator);
  }
}

}  // namespace
}  // namespace rh::test
