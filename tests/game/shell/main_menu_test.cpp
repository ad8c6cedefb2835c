// SPDX-License-Identifier: MIT
// The main menu on its own scene: the reset when it opens, level picks behind the progress bar, the
// direct loads, and the more-games link.
#include <gtest/gtest.h>

#include <map>

#include "game/shell/dummy_scene.h"
#include "game/shell/main_menu_handler.h"
#include "platform/analytics.h"
#include "platform/audio_listener.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// Every test starts from a fresh world, loads the menu scene and calls component methods directly
// instead of tapping buttons. What a call did is then read back from the preferences, the
// analytics events, the device and the name of the active scene. The menu is looked up in the
// scene that is loaded at that moment, so these calls belong after the load and before any switch
// to a level. Scene switches are checked only after the world has been stepped.
MainMenuHandler& menu(World& w) {
  auto* m = w.findAny("MenuManager")->getComponent<MainMenuHandler>();
  if (!m) throw std::logic_error("the menu scene has no MainMenuHandler");
  return *m;
}

// Finds the method by name in the type's method table, as the tables of cases below need. A
// missing name fails the test but returns only from this helper, so the caller carries on with its
// remaining checks.
void callByName(Component& c, const std::string& method, std::vector<Value> args = {}) {
  const MethodInfo* m = c.type().method(method);
  ASSERT_NE(m, nullptr) << c.type().name << " has no " << method;
  m->call(&c, args);
}

// Flattens the preferences into a sorted map of key to value, so two snapshots compare equal
// whatever order the entries come in.
std::map<std::string, std::string> saves(const Prefs& p) {
  std::map<std::string, std::string> out;
  for (const auto& e : p.entries()) out[e.key] = e.value;
  return out;
}

TEST(MainMenu, OpeningResetsTimeAndSoundKeepsTheScreenOnAndShowsTheBalance) {
  auto w = gameWorld();
  // As a paused level leaves things.
  w->time().setTimeScale(0);
  w->audioListener().setPaused(true);
  w->audioListener().setVolume(0.2f);
  w->prefs().setInt("Coins", 250);
  // Time scale 0, paused sound and volume 0.2 all differ from the values expected below, so the
  // checks pass only if opening the scene really resets them.
  loadScene(*w, "MainMenuVedUvaved");
  EXPECT_EQ(w->time().timeScale(), 1.0f);
  EXPECT_FALSE(w->audioListener().paused());
  EXPECT_EQ(w->audioListener().volume(), 1.0f);
  EXPECT_TRUE(w->device().screenNeverSleeps());
  EXPECT_EQ(MainMenuHandler::instance.get(), &menu(*w));
  ASSERT_EQ(menu(*w).coinsTxt.size(), 2u);
  for (const auto& label : menu(*w).coinsTxt) EXPECT_EQ(label->text, "250") << label->gameObject().path();
  w->prefs().setInt("Coins", 450);
  // The labels must follow the new balance through this call alone, from 250 to 450, without the
  // scene being loaded again.
  menu(*w).UpdateCoins();
  for (const auto& label : menu(*w).coinsTxt) EXPECT_EQ(label->text, "450") << label->gameObject().path();
}

TEST(MainMenu, LevelPickStoresTheIndexSendsTheEventAndSwitchesOnlyOnceTheBarIsFull) {
  // Each row ties a mode to its own method, key and scene. The first stores 5 under
  // SelectedLevelIndex, sends Selected_Mode_1_Level_5 and ends in VedUvavedTransportMode1.
  struct Case { int mode; const char* method; int index; const char* key; const char* scene; } cases[] = {
      {1, "SelectLevel", 5, "SelectedLevelIndex", "VedUvavedTransportMode1"},
      {2, "SelectLevelOffroad", 4, "SelectedLevelIndexOffroad", "VedUvavedOffroadMode"},
      {3, "SelectLevelBike", 0, "SelectedLevelIndexBike", "BikeTransportMode"},
      {4, "SelectLevelParking", 49, "SelectedLevelIndexParking", "VedUvavedParkingMode"},
      {5, "SelectLevelBikeParking", 12, "SelectedLevelIndexBikeParking", "BikeParkingMode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    auto w = gameWorld();
    w->prefs().setInt("Mode_Select", c.mode);
    loadScene(*w, "MainMenuVedUvaved");
    // Let the menu's first frames pass before the snapshot, so that anything they write is in both
    // maps and only the pick can make a difference.
    steps(*w, 2);
    auto before = saves(w->prefs());
    callByName(menu(*w), c.method, {Value::ofInt(c.index)});
    EXPECT_EQ(w->prefs().getInt(c.key), c.index);
    auto after = saves(w->prefs());
    after.erase(c.key);
    before.erase(c.key);
    EXPECT_EQ(after, before) << "a pick writes its selected-level key only";
    ASSERT_EQ(w->analytics().events().size(), 1u);
    EXPECT_EQ(w->analytics().events()[0].name,
              "Selected_Mode_" + std::to_string(c.mode) + "_Level_" + std::to_string(c.index));
    int frames = 0;
    // The limit of 900 frames, well past the 600 or so expected, makes a menu that never switches
    // fail the test instead of hanging it.
    while (w->scenes().activeName() == "MainMenuVedUvaved" && frames < 900) {
      w->step(kFrame);
      ++frames;
    }
    EXPECT_EQ(w->scenes().activeName(), c.scene);
    // 0.1 of the bar per second of game time from empty: 600 frames at 60 a second, plus the frame
    // the routine waits before it starts the load.
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 602);
  }
}

TEST(MainMenu, DirectLoadsSkipTheBar) {
  // Mode_Select is left unset here: the method called decides the scene, not a chosen mode. Only
  // the DummyScene row passes an argument, which the loop uses to tell when to check the stored
  // index.
  struct Case { const char* type; const char* method; std::vector<Value> args; const char* scene; } cases[] = {
      {"MainMenuHandler", "delay", {}, "VedUvavedTransportMode1"},
      {"MainMenuHandler", "delaybike", {}, "BikeTransportMode"},
      {"MainMenuHandler", "delayparking", {}, "VedUvavedParkingMode"},
      {"MainMenuHandler", "delaybikeparking", {}, "BikeParkingMode"},
      {"DummyScene", "LoadLevel", {Value::ofInt(3)}, "VedUvavedOffroadMode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    auto w = gameWorld();
    loadScene(*w, "MainMenuVedUvaved");
    // The cast gives both branches a common base; the two component types do not convert to each
    // other, so the expression would not compile without it.
    Component& target = std::string(c.type) == "DummyScene" ? *w->createObject("Jump")->addComponent<DummyScene>()
                                                             : static_cast<Component&>(menu(*w));
    callByName(target, c.method, c.args);
    if (!c.args.empty()) {
      EXPECT_EQ(w->prefs().getInt("SelectedLevelIndexOffroad"), 3) << "stored before the load";
    }
    // One frame has to be enough, against about 600 for a pick that waits for the bar.
    w->step(kFrame);
    EXPECT_EQ(w->scenes().activeName(), c.scene);
  }
}

TEST(MainMenu, MoreGamesOpensItsPageOnlyWithANetwork) {
  auto w = gameWorld();
  loadScene(*w, "MainMenuVedUvaved");
  // Overriding the reachability keeps the result independent of the network of the machine running
  // the test.
  w->device().overrideReachability(Reachability::NotReachable);
  menu(*w).moregames();
  EXPECT_TRUE(w->device().openedUrls().empty());
  w->device().overrideReachability(Reachability::ViaCarrierData);
  menu(*w).moregames();
  // Comparing the whole list also proves that the refused call left nothing behind to be opened
  // later. Mobile data counts as a network.
  EXPECT_EQ(w->device().openedUrls(), std::vector<std::string>{menu(*w).MoreGamesLink});
  // An empty link would still satisfy the comparison above, as a list holding one empty string.
  EXPECT_FALSE(menu(*w).MoreGamesLink.empty());
}

}  // namespace
}  // namespace rh::test
