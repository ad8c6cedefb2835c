// SPDX-License-Identifier: MIT
// The parking HUDs: pause silences the vehicle and resume brings its sound back, the first result
// of a level is final, the win pays and unlocks by the progress rules, and the spawners place the
// vehicle at the template's last "Spawn_Point".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/parking/game_controller_parking.h"
#include "game/session/level_session.h"
#include "game/parking/time_controller_bike_parking.h"
#include "game/parking/time_controller_parking.h"
#include "game/parking/ui_manager_bike_parking.h"
#include "game/parking/ui_manager_parking.h"
#include "engine/ui/ui_system.h"
#include "platform/audio_source.h"
#include "platform/ui_button.h"
#include "platform/ui_shadow.h"
#include "tests/game/session/parking_scene.h"

namespace rh {
namespace {

TEST(ParkingHud, PauseSilencesTheVehicleHoldsTheCountdownAndResumeRestartsTheEngine) {
  for (bool bike : {false, true}) {
    SCOPED_TRACE(bike ? "bike" : "truck");
    test::ParkingScene s(bike, 4);
    s.run(1);
    // The vehicle's sounds hang on one object, which pausing deactivates as a whole. The engine's
    // source sits on that same object, so it stops with it.
    std::string group = bike ? "PlayerBike/Sounds" : "PlayerTruck/All Audio Sources";
    AudioSource& engine = s.get<AudioSource>(group);
    ASSERT_TRUE(engine.isPlaying());
    auto remaining = [&] {
      return bike ? s.get<TimeControllerBikeParking>("TimeController").remaining()
                  : s.get<TimeControllerParking>("TimeController").remaining();
    };
    AudioSource& click = s.get<AudioSource>("SoundFx");
    // Counted before the pause, because the button's click must still sound while the vehicle goes
    // silent; its source is outside the group.
    int clicks = click.playCount();
    if (bike)
      UiManagerBikeParking::instance->PauseButton();
    else
      UiManagerParking::instance->PauseButton();
    EXPECT_EQ(s.w.time().timeScale(), 0);
    EXPECT_TRUE(s.active("Canvas/PausePannel"));
    EXPECT_FALSE(s.active(group));
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(click.playCount(), clicks + 1);
    float held = remaining();
    // The world goes on stepping for 180 frames, but at time scale 0 no game time passes, so the
    // countdown must not move.
    s.run(3);
    EXPECT_FLOAT_EQ(remaining(), held);
    if (bike)
      UiManagerBikeParking::instance->ResumeButton();
    else
      UiManagerParking::instance->ResumeButton();
    EXPECT_EQ(s.w.time().timeScale(), 1);
    EXPECT_FALSE(s.active("Canvas/PausePannel"));
    EXPECT_TRUE(s.active(group));
    EXPECT_TRUE(engine.isPlaying()) << "the engine sounds again after the pause";
    s.run(1);
    // One second of play takes one second off the held time. The tolerance of 0.05 s is three
    // frames.
    EXPECT_NEAR(remaining(), held - 1, 0.05f);
  }
}

TEST(ParkingHud, APausedParkedTruckStaysSilentAfterResume) {
  test::ParkingScene s(false, 0);
  s.run(0.5f);
  GameObject* sounds = s.at("PlayerTruck/All Audio Sources");
  // The group is off before the pause begins. Resume may bring back only what the pause itself
  // switched off, or a parked truck would start to sound again.
  sounds->setActive(false);  // what parking does
  UiManagerParking::instance->PauseButton();
  UiManagerParking::instance->ResumeButton();
  EXPECT_FALSE(sounds->activeSelf());
}

TEST(ParkingHud, WinPaysAndUnlocksByTheProgressRules) {
  struct Case {
    bool bike;
    // Winning a level raises the unlocked value to level + 1 but never lowers it: level 3 with 7
    // unlocked stays at 7, bike level 5 with 5 goes to 6, and level 49 with 49 goes to 50.
    int level, unlocked, coins, unlockedAfter;
  } cases[] = {{false, 0, 0, 0, 1}, {false, 3, 7, 40, 7}, {false, 49, 49, 0, 50},
               {true, 0, 0, 0, 1},  {true, 5, 5, 900, 6}, {true, 2, 9, 10, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bike ? "bike " : "truck ") + std::to_string(c.level));
    test::ParkingScene s(c.bike, c.level, c.unlocked, c.coins);
    s.run(0.1f);
    if (c.bike)
      UiManagerBikeParking::instance->SuccessPannel();
    else
      UiManagerParking::instance->SuccessPannel();
    EXPECT_EQ(s.w.prefs().getInt(c.bike ? "UnlockedLevelsBikeParking" : "UnlockedLevelsParking"),
              c.unlockedAfter);
    EXPECT_EQ(s.w.prefs().getInt("Coins"), c.coins + 100);
    // The card shows the whole balance after the win, not the 100 just paid: a player who had 40
    // coins reads 140.
    EXPECT_EQ(s.get<Text>("Canvas/CompletePannel/Card/CoinRow/WinCoins").text, std::to_string(c.coins + 100));
    EXPECT_TRUE(s.active("Canvas/CompletePannel"));
    EXPECT_TRUE(c.bike ? TimeControllerBikeParking::isGameOver : TimeControllerParking::isGameOver);
    EXPECT_FALSE(s.at("LevelParent")->child(0)->activeSelf()) << "the level is put away";
    EXPECT_EQ(s.w.time().timeScale(), 1);
  }
}

TEST(ParkingHud, TheFirstResultOfALevelIsFinal) {
  // One scene at a time: the HUDs' global instances belong to the first live one.
  auto report = [](bool bike, bool succeedFirst) {
    if (bike) {
      // With a success first, the three reports that follow must change nothing. Without it, the
      // time-up is the first result, and the success at the end must neither pay nor unlock.
      if (succeedFirst) UiManagerBikeParking::instance->SuccessPannel();
      UiManagerBikeParking::instance->OnTimesUp();
      UiManagerBikeParking::instance->OnFail();
      UiManagerBikeParking::instance->SuccessPannel();
    } else {
      if (succeedFirst) UiManagerParking::instance->SuccessPannel();
      UiManagerParking::instance->OnTimesUp();
      UiManagerParking::instance->OnFail();
      UiManagerParking::instance->SuccessPannel();
    }
  };
  for (bool bike : {false, true})
    for (bool succeedFirst : {false, true}) {
      SCOPED_TRACE(std::string(bike ? "bike" : "truck") + (succeedFirst ? ", won first" : ", failed first"));
      test::ParkingScene s(bike, 0);
      s.run(0.1f);
      report(bike, succeedFirst);
      EXPECT_EQ(s.active("Canvas/CompletePannel"), succeedFirst);
      EXPECT_EQ(s.active("Canvas/FailPannel"), !succeedFirst);
      // A failure hides the driving controls, while a success leaves them active under its panel.
      EXPECT_EQ(s.active("Canvas/Hud/Controls"), succeedFirst);
      // Exactly 100 also shows that the second success report did not pay again.
      EXPECT_EQ(s.w.prefs().getInt("Coins"), succeedFirst ? 100 : 0);
      EXPECT_EQ(s.w.prefs().getInt(bike ? "UnlockedLevelsBikeParking" : "UnlockedLevelsParking"),
                succeedFirst ? 1 : 0);
    }
}

TEST(ParkingHud, DelayReportsAFailureAfterItsGameTime) {
  test::ParkingScene s(false, 0);
  s.run(0.1f);
  // The delay runs as a routine on the controller and counts the world's time: after 1.9 s the
  // panel is still hidden, and by 2.1 s it is up.
  s.get<TimeControllerParking>("TimeController")
      .startRoutine("Delay", s.get<TimeControllerParking>("TimeController").Delay(2));
  s.run(1.9f);
  EXPECT_FALSE(s.active("Canvas/FailPannel"));
  s.run(0.2f);
  EXPECT_TRUE(s.active("Canvas/FailPannel"));
}

TEST(ParkingHud, PressAndReleaseLookOfButtons) {
  test::ParkingScene s(false, 0);
  s.run(0.1f);
  GameObject* gas = s.at("Canvas/Hud/Controls/Gas");
  GameControllerParking::instance->UIPressedEffect(gas);
  GameControllerParking::instance->UIPressedEffect(gas);
  EXPECT_NEAR(gas->transform().localScale().x, 1 / 1.21f, 1e-5f);
  EXPECT_TRUE(gas->getComponent<Shadow>()->enabled());
  // One release is enough after two presses. The scale goes from about 0.826 back to exactly 1,
  // and the shadow is switched off again.
  GameControllerParking::instance->UIReleaseEffect(gas);
  EXPECT_EQ(gas->transform().localScale().x, 1);
  EXPECT_FALSE(gas->getComponent<Shadow>()->enabled());
}

TEST(ParkingSpawner, TheLastSpawnPointOfTheTemplateWinsAndNoneKeepsTheStart) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("rh_spawn_" + std::to_string(::getpid()));
  fs::create_directories(dir / "templates/ParkingLevels");
  // Three points share the name. The one that counts, at (5, 0, 7), is last in the file, so taking
  // the first match or the nested one in Yard would put the truck in the wrong place.
  std::ofstream(dir / "templates/ParkingLevels/Level1.json") << R"({"object": {"name": "Level1", "children": [
           {"name": "Spawn_Point", "position": [1, 0, 2]},
           {"name": "Yard", "children": [{"name": "Spawn_Point", "position": [9, 0, 9]}]},
           {"name": "Spawn_Point", "position": [5, 0, 7], "rotation": [0, 90, 0]}]}})";
  std::ofstream(dir / "templates/ParkingLevels/Level2.json") << R"({"object": {"name": "Level2"}})";
  World w([&] {
    WorldOptions o;
    o.contentDir = dir.string();
    o.quietLog = true;
    return o;
  }());
  GameObject* start = w.createObject("Start");
  for (int index : {0, 1}) {
    // instantiateParkingLevel may point this handle at a spawn point, so each round begins with a
    // new one on Start. Otherwise the second level would inherit the first one's point.
    Handle<GameObject> startPos(start);
    GameObject* level = session::instantiateParkingLevel(w, index, nullptr, startPos);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->name(), index == 0 ? "Level1" : "Level2");
    if (index == 0) {
      EXPECT_EQ(startPos->transform().position().x, 5);
      EXPECT_EQ(startPos->transform().position().z, 7);
      GameObject* truck = w.createObject("Truck");
      // The turn is taken over along with the position, so the truck faces the 90 degrees given in
      // the template.
      session::placeAt(truck, startPos.get());
      EXPECT_NEAR(truck->transform().eulerAngles().y, 90, 1e-3f);
    } else {
      // Level2 has no spawn point, so the handle must still refer to the object passed in.
      EXPECT_EQ(startPos.get(), start);
    }
  }
  fs::remove_all(dir);
}

// Every button on show lies inside the screen and clear of every other, on a wide and a narrow
// phone screen: the driving HUD, and each result panel over it.
TEST(ParkingHud, ButtonsOnShowFitTheScreenWithoutOverlapping) {
  for (bool bike : {false, true})
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{2400, 1080}, Vec2{1024, 768}})
      for (const char* panel : {"", "Canvas/PausePannel", "Canvas/CompletePannel", "Canvas/FailPannel"}) {
        SCOPED_TRACE(std::string(bike ? "bike " : "truck ") + std::to_string(int(screen.x)) + "x" +
                     std::to_string(int(screen.y)) + " " + panel);
        test::ParkingScene s(bike, 0);
        // The size is set before the frames run, so that the rectangles read below belong to this
        // screen.
        s.w.system<UiSystem>()->setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        s.run(0.1f);
        // An empty panel name stands for the driving HUD alone. With a panel, only the panel's own
        // buttons are measured, not those of the HUD beneath it.
        GameObject* layer = s.at("Canvas/Hud");
        if (*panel) {
          layer = s.at(panel);
          // The panel is switched on directly, without pausing or ending the level, so its layout
          // is tested apart from the game's state.
          layer->setActive(true);
        }
        std::vector<std::pair<std::string, UiRect>> rects;
        for (Button* b : layer->getComponentsInChildren<Button>()) {
          auto r = b->gameObject().getComponent<RectTransform>()->screenRect();
          ASSERT_TRUE(r) << b->gameObject().path();
          EXPECT_GE(r->x, 0) << b->gameObject().path();
          EXPECT_GE(r->y, 0) << b->gameObject().path();
          EXPECT_LE(r->x + r->width, screen.x) << b->gameObject().path();
          EXPECT_LE(r->y + r->height, screen.y) << b->gameObject().path();
          // The least height is a tenth of the screen's: 72 pixels at 720, 108 at 1080.
          EXPECT_GE(r->height, screen.y * 0.1f) << b->gameObject().path() << " is big enough for a thumb";
          rects.emplace_back(b->gameObject().path(), *r);
        }
        // Without a least count, a layer where no button was found would pass the checks around
        // it. The truck's HUD has to show one button more than the bike's.
        EXPECT_GE(rects.size(), *panel ? 2u : (bike ? 6u : 7u));
        for (size_t i = 0; i < rects.size(); ++i)
          for (size_t j = i + 1; j < rects.size(); ++j) {
            const UiRect &a = rects[i].second, &b = rects[j].second;
            // Two rectangles are apart as soon as a gap separates them along one axis. Shared
            // edges are allowed: a button ending at x 100 and another starting at 100 do not
            // overlap.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first;
          }
      }
}

}  // namespace
}  // namespace rh
