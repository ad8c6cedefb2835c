// SPDX-License-Identifier: MIT
// Binding the game's keys to other keys and buttons: a key another game key has is refused and
// nothing changes, a controller's button is no keyboard key, the bindings are saved and come back
// in the next run, and saved entries a player could not have made are left out with a warning. The
// keys card and --help name the keys as the keyboard's layout prints them; the manual page keeps
// the US names.
#include <gtest/gtest.h>

#include "app/options.h"
#include "game/shell/controls_page.h"
#include "game/shell/key_bindings.h"
#include "game/shell/key_layout.h"
#include "platform/prefs.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

using R = keys::Rebinding::Result;

TEST(KeyBindings, AKeyAnotherHasIsRefusedAndNothingChanges) {
  auto w = gameWorld();
  struct Case {
    Key key, physical;
    R result;
    std::optional<Key> holder;
  } cases[] = {
      {Key::W, Key::S, R::Taken, Key::S},             // brake's
      {Key::W, Key::Up, R::Taken, Key::Up},           // the arrow works accelerate in its own right
      {Key::P, Key::Escape, R::Taken, Key::Escape},   // back's, though it pauses too
      {Key::PadA, Key::PadB, R::Taken, Key::PadB},
      {Key::W, Key::W, R::Unchanged, std::nullopt},
      {Key::W, Key::PadA, R::WrongDevice, std::nullopt},
      {Key::PadY, Key::T, R::WrongDevice, std::nullopt},
      {Key::T, Key::Y, R::NotBindable, std::nullopt},  // no key of the game
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(keyInfo(c.key).name) + " -> " + std::string(keyInfo(c.physical).name));
    const keys::Rebinding r = keys::rebind(*w, c.key, c.physical);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.holder, c.holder);
    EXPECT_EQ(w->input().boundTo(c.key), c.key) << "unchanged";
    EXPECT_EQ(w->prefs().getString(keys::prefsKey(c.key)), "");
  }
}

TEST(KeyBindings, ABoundKeyWorksTheGameKeyAndItsOldKeyIsFree) {
  auto w = gameWorld();
  Input& in = w->input();
  ASSERT_EQ(keys::rebind(*w, Key::P, Key::O).result, R::Bound);
  EXPECT_EQ(w->prefs().getString("Key_p"), "o");
  in.press(Key::O, true);
  EXPECT_TRUE(in.keyDown(Key::P));
  in.press(Key::O, false);
  in.endFrame();
  in.press(Key::P, true);
  EXPECT_FALSE(in.key(Key::P)) << "P works nothing now";
  in.press(Key::P, false);
  // ...so another game key may take it, and O is pause's.
  EXPECT_EQ(keys::rebind(*w, Key::R, Key::P).result, R::Bound);
  EXPECT_EQ(keys::rebind(*w, Key::M, Key::O).holder, Key::P);
  // Pause back on P is refused while restart has it; back on its own key it saves nothing.
  EXPECT_EQ(keys::rebind(*w, Key::P, Key::P).result, R::Taken);
  keys::resetBindings(*w);
  EXPECT_EQ(in.boundTo(Key::P), Key::P);
  EXPECT_EQ(in.boundTo(Key::R), Key::R);
  EXPECT_EQ(w->prefs().getString("Key_p"), "");
  EXPECT_EQ(w->prefs().getString("Key_r"), "");
}

TEST(KeyBindings, WhileABindingIsChosenAPressWorksNothing) {
  Input in;
  in.setCapturing(true);
  in.press(Key::Escape, true);
  in.press(Key::O, true);
  EXPECT_FALSE(in.key(Key::Escape)) << "Escape does not close the page while it waits";
  EXPECT_EQ(in.takeCaptured(), Key::Escape) << "the first press";
  EXPECT_EQ(in.takeCaptured(), std::nullopt);
  in.setCapturing(false);
  in.press(Key::Escape, true);
  EXPECT_TRUE(in.backPressed());
}

TEST(KeyBindings, SavedBindingsComeBackInTheNextRun) {
  TempDir data;
  {
    auto first = gameWorld(data.path());
    ASSERT_EQ(keys::rebind(*first, Key::S, Key::I).result, R::Bound);
    // W onto S once brake has gone: the saves hold a chain the next run must take in any order.
    ASSERT_EQ(keys::rebind(*first, Key::W, Key::S).result, R::Bound);
    ASSERT_EQ(keys::rebind(*first, Key::PadLeftStick, Key::PadPaddle2).result, R::Bound);
  }
  auto second = gameWorld(data.path());
  keys::applySavedBindings(*second);
  EXPECT_EQ(second->input().boundTo(Key::S), Key::I);
  EXPECT_EQ(second->input().boundTo(Key::W), Key::S);
  EXPECT_EQ(second->input().boundTo(Key::PadLeftStick), Key::PadPaddle2);
  second->input().press(Key::S, true);
  EXPECT_TRUE(second->input().key(Key::W));
  EXPECT_FALSE(second->input().key(Key::S));
}

TEST(KeyBindings, SavedEntriesThatCannotBeAreLeftOutWithAWarning) {
  struct Case {
    const char* entry;
    const char* value;
    const char* warning;
  } cases[] = {
      {"Key_p", "no-such-key", "Key_p names no key (\"no-such-key\")"},
      {"Key_p", "pad_a", "Key_p = \"pad_a\" is a key of the other device"},
      {"Key_pad_x", "enter", "Key_pad_x = \"enter\" is a key of the other device"},
      {"Key_p", "r", "Key_p = \"r\" works another key already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry + std::string(" = ") + c.value);
    auto w = gameWorld();
    w->prefs().setString(c.entry, c.value);
    w->prefs().setString("Key_h", "j");  // a good one beside it still counts
    w->log().clear();
    keys::applySavedBindings(*w);
    EXPECT_TRUE(w->log().contains(c.warning)) << (w->log().lines().empty() ? "" : w->log().lines().back().text);
    EXPECT_EQ(w->input().boundTo(*keyByName(std::string_view(c.entry).substr(4))), *keyByName(std::string_view(c.entry).substr(4)));
    EXPECT_EQ(w->input().boundTo(Key::H), Key::J);
  }
}

// A keyboard laid out as AZERTY: where US has W A Q M, it prints Z Q A and a comma.
std::string azerty(Key k) {
  switch (k) {
    case Key::W: return "Z";
    case Key::A: return "Q";
    case Key::Q: return "A";
    case Key::M: return ",";
    case Key::Z: return "W";
    default: return "";
  }
}

struct AzertyLayout {
  AzertyLayout() { keyLabeller() = azerty; }
  ~AzertyLayout() { keyLabeller() = nullptr; }
};

TEST(KeyBindings, TheCardAndTheHelpNameKeysAsTheLayoutPrintsThemAndTheManualPageAsUS) {
  AzertyLayout layout;
  const keys::Naming shown{nullptr, true};
  EXPECT_EQ(keys::cardRows({}, shown)[0].keyboard, "Z, \u2191");
  EXPECT_EQ(keys::cardRows({}, shown)[2].keyboard, "Q D, \u2190 \u2192");
  EXPECT_EQ(keys::keyboardText("indicator_left", shown), "A");
  EXPECT_EQ(keys::keyboardText("home", shown), ",");
  EXPECT_EQ(keys::keyboardText("pause", shown), "Esc, P") << "keys that print nothing keep the game's names";
  EXPECT_NE(usage().find("Accelerate                        Z, \u2191"), std::string::npos) << usage();
  EXPECT_NE(manPage().find("keyboard: W, \u2191"), std::string::npos);
  EXPECT_NE(manPage().find("as a US keyboard prints them"), std::string::npos);
  // With a binding, the card names the key bound, by the layout: W's game key on the key where US
  // has Z, which AZERTY prints as W.
  auto w = gameWorld();
  ASSERT_EQ(keys::rebind(*w, Key::W, Key::Z).result, R::Bound);
  EXPECT_EQ(keys::cardRows({}, {&w->input(), true})[0].keyboard, "W, \u2191");
  EXPECT_EQ(keys::cardRows({}, {&w->input(), false})[0].keyboard, "Z, \u2191");
}

TEST(KeyBindings, TheKeysCardOfALevelShowsTheBoundKeysWhenItOpens) {
  auto w = gameWorld();
  w->prefs().setString("Key_p", "o");
  w->prefs().setString("Key_pad_start", "pad_guide");
  keys::applySavedBindings(*w);
  w->prefs().setInt("Mode_Select", 4);
  w->prefs().setInt("SelectedLevelIndexParking", 0);
  loadScene(*w, "VedUvavedParkingMode");
  steps(*w, 30);
  GameObject* card = w->findAny("Canvas/KeysCard");
  ASSERT_TRUE(card);
  auto tap = [&](Key k) {
    w->input().press(k, true);
    steps(*w, 1);
    w->input().press(k, false);
    steps(*w, 2);
  };
  tap(Key::O);  // pauses
  tap(Key::K);  // the card
  ASSERT_TRUE(card->activeInHierarchy());
  bool seen = false;
  for (GameObject* row : card->findChild("Card")->children())
    if (GameObject* what = row->findChild("What"); what && what->getComponent<Text>()->text == "Pause / resume") {
      seen = true;
      EXPECT_EQ(row->findChild("Keyboard")->getComponent<Text>()->text, "Esc, O");
      EXPECT_EQ(row->findChild("Pad")->getComponent<Text>()->text, "Guide, B");
    }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace rh::test
