// SPDX-License-Identifier: MIT
// Keys that work interface buttons: a key acts as a tap at its button would, so a covered,
// hidden or switched-off button ignores it, a held key is one tap, and a shared key works one
// button only.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/ui_key_shortcut.h"
#include "ui_test_support.h"

namespace rh::test {

// Counts back-key presses left to the application, as a component reading input in its update.
class BackProbe : public Component {
 public:
  // Running total over the probe's life, so a case that taps several times compares it with the
  // sum so far.
  int unhandled = 0;

 protected:
  // Adds one for each frame in which the back key is reported unhandled. A report lasting two
  // frames would count twice, so the exact totals below also check that one press is reported
  // once.
  void update() override { unhandled += world().input().backUnhandled() ? 1 : 0; }
};

}  // namespace rh::test

using rh::test::BackProbe;
// The body is empty because no field or method is bound by name: the cases read the counter
// through the component pointer.
RH_COMPONENT(BackProbe) {}

namespace rh::test {
namespace {

// Member order matters: w comes first because the initializer of canvas already uses it. The click
// listeners hold the rig's address, so a rig must stay where it was built and not be copied or
// moved.
struct KeyRig {
  World w{uiFixtureOptions()};
  GameObject* canvas = makeCanvas(w, "Canvas");
  int clicks[2] = {0, 0};
  Button* buttons[2] = {nullptr, nullptr};
  GameObject* cover = nullptr;

  // Creation order sets drawing order: A, then B, then the cover, which therefore lies over both.
  // The cover has the size of the screen set here, 1280 by 720.
  KeyRig() {
    ui(w).setScreenSize(1280, 720);
    for (int i = 0; i < 2; ++i) {
      RectTransform* rt = makeRect(w, i ? "B" : "A", canvas, {i ? 200.0f : -200.0f, 0}, {120, 80});
      // The Image gives the button a surface that a touch can land on.
      rt->gameObject().addComponent<Image>();
      buttons[i] = rt->gameObject().addComponent<Button>();
      // The index is captured by value, since the loop variable is gone by the time a click
      // arrives.
      buttons[i]->onClick.addListener([this, i](const std::vector<Value>&) { ++clicks[i]; });
    }
    // A panel over everything, off until a case shows it.
    RectTransform* c = makeRect(w, "Cover", canvas, {0, 0}, {1280, 720});
    c->gameObject().addComponent<Image>();
    cover = &c->gameObject();
    cover->setActive(false);
  }
  // Adds a new KeyShortcut at each call. The cases run one frame afterwards, before they press
  // anything.
  void keys(int button, std::vector<std::string> names) {
    auto* k = buttons[button]->gameObject().addComponent<KeyShortcut>();
    k->keys = std::move(names);
  }
  // Takes two frames, one with the key down and one with it up, because the click comes only with
  // the release.
  void tap(Key k) {
    w.input().setKey(k, true);
    w.step(kUiFrame);
    w.input().setKey(k, false);
    w.step(kUiFrame);
  }
};

TEST(KeyShortcut, AKeyIsATapOnItsButtonOnceHoweverLongItIsHeld) {
  KeyRig r;
  r.keys(0, {"p", "pad_start"});
  r.w.step(kUiFrame);
  r.w.input().setKey(Key::P, true);
  r.w.step(kUiFrame);
  EXPECT_TRUE(r.buttons[0]->pressed()) << "looks pressed while the key is down";
  // Setting a key that is already down must not start a new press: after 120 such frames the count
  // is still 0, and the one release makes it 1.
  for (int i = 0; i < 120; ++i) {
    r.w.input().setKey(Key::P, true);  // what auto-repeat would look like at this level
    r.w.step(kUiFrame);
  }
  EXPECT_EQ(r.clicks[0], 0) << "the click comes with the release";
  r.w.input().setKey(Key::P, false);
  r.w.step(kUiFrame);
  EXPECT_EQ(r.clicks[0], 1);
  EXPECT_FALSE(r.buttons[0]->pressed());
  r.tap(Key::PadStart);
  EXPECT_EQ(r.clicks[0], 2);
  r.tap(Key::Escape);
  EXPECT_EQ(r.clicks[0], 2) << "a key it does not list";
}

TEST(KeyShortcut, TheBackKeyIsLeftToTheApplicationOnlyWhenNoButtonTookIt) {
  KeyRig r;
  r.keys(0, {"escape"});
  auto* probe = r.w.createObject("Probe")->addComponent<BackProbe>();
  r.w.step(kUiFrame);
  r.tap(Key::Escape);
  EXPECT_EQ(r.clicks[0], 1);
  EXPECT_EQ(probe->unhandled, 0) << "the button took it";
  // With the cover on, a tap at the button would land on the panel, so the same key now falls
  // through to the probe while the click count stays at 1.
  r.cover->setActive(true);
  r.tap(Key::Escape);
  EXPECT_EQ(r.clicks[0], 1);
  EXPECT_EQ(probe->unhandled, 1) << "nothing to go back to: the application's";
}

TEST(KeyShortcut, OnlyAButtonATapWouldReachTakesItsKey) {
  struct Case {
    const char* what;
    std::function<void(KeyRig&)> change;
  } cases[] = {
      {"covered by a panel", [](KeyRig& r) { r.cover->setActive(true); }},
      {"hidden", [](KeyRig& r) { r.buttons[0]->gameObject().setActive(false); }},
      {"not interactable", [](KeyRig& r) { r.buttons[0]->interactable = false; }},
      {"switched off", [](KeyRig& r) { r.buttons[0]->setEnabled(false); }},
      {"moved off the screen", [](KeyRig& r) { r.buttons[0]->gameObject().getComponent<RectTransform>()->anchoredPosition = {2000, 0}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh rig for each case keeps one change from hiding the effect of the next.
    KeyRig r;
    r.keys(0, {"escape"});
    r.w.step(kUiFrame);
    // The change comes after a frame in which the shortcut could have worked, and no frame runs
    // before the press, so a state remembered from the earlier frame would fail here.
    c.change(r);
    r.tap(Key::Escape);
    EXPECT_EQ(r.clicks[0], 0);
  }
  // Hidden while the key is held: the release is no click.
  KeyRig r;
  r.keys(0, {"escape"});
  r.w.step(kUiFrame);
  r.w.input().setKey(Key::Escape, true);
  r.w.step(kUiFrame);
  // The press was taken while the button could be reached. Covering it before the release must
  // cancel the click, so reach counts at both ends of the press.
  r.cover->setActive(true);
  r.w.input().setKey(Key::Escape, false);
  r.w.step(kUiFrame);
  EXPECT_EQ(r.clicks[0], 0);
}

// A spans x -260 to -140 and B 140 to 260, so they do not overlap: drawing order alone decides,
// and B was created later.
TEST(KeyShortcut, ASharedKeyWorksOneButtonAndUnknownNamesAreReported) {
  KeyRig r;
  r.keys(0, {"escape"});
  r.keys(1, {"escape", "no-such-key"});
  r.w.step(kUiFrame);
  r.tap(Key::Escape);
  EXPECT_EQ(r.clicks[1], 1) << "the one drawn on top, as a panel over the HUD takes Esc from the pause button";
  EXPECT_EQ(r.clicks[0], 0);
  // The unknown name is logged and does not stop "escape" in the same list from working.
  EXPECT_TRUE(r.w.log().contains("no key is called \"no-such-key\""));
  // With the top one hidden the key goes to the other.
  r.buttons[1]->gameObject().setActive(false);
  r.tap(Key::Escape);
  EXPECT_EQ(r.clicks[0], 1);
}


// A button on a panel that slides away, with its keys put on a button that stays on screen.
struct AwayRig : KeyRig {
  GameObject* panel = nullptr;
  Button* cab = nullptr;
  GameObject* spot = nullptr;  // covers the cab button only
  int cabClicks = 0;

  AwayRig() {
    RectTransform* p = makeRect(w, "Panel", canvas, {-400, 200}, {200, 200});
    panel = &p->gameObject();
    RectTransform* b = makeRect(w, "Horn", panel, {0, 0}, {80, 80});
    b->gameObject().addComponent<Image>();
    cab = b->gameObject().addComponent<Button>();
    cab->onClick.addListener([this](const std::vector<Value>&) { ++cabClicks; });
    RectTransform* c = makeRect(w, "Spot", canvas, {-400, 200}, {100, 100});
    c->gameObject().addComponent<Image>();
    spot = &c->gameObject();
    spot->setActive(false);
    auto* k = buttons[0]->gameObject().addComponent<KeyShortcut>();
    k->keys = {"h"};
    k->button = Handle<GameObject>(&cab->gameObject());
  }
};

TEST(KeyShortcut, AButtonWhosePanelIsAwayAnswersWhileItsStandInIsOnScreen) {
  struct Case {
    const char* what;
    std::function<void(AwayRig&)> change;
    int cabClicks;
  } cases[] = {
      {"panel shown", [](AwayRig&) {}, 1},
      {"panel hidden", [](AwayRig& r) { r.panel->setActive(false); }, 1},
      {"panel slid off the screen", [](AwayRig& r) { r.panel->getComponent<RectTransform>()->anchoredPosition = {-2000, 200}; }, 1},
      {"everything covered", [](AwayRig& r) { r.cover->setActive(true); }, 0},
      {"stand-in hidden", [](AwayRig& r) { r.buttons[0]->gameObject().setActive(false); r.panel->setActive(false); }, 0},
      {"button covered on screen", [](AwayRig& r) { r.spot->setActive(true); }, 0},
      {"button hidden itself", [](AwayRig& r) { r.cab->gameObject().setActive(false); }, 0},
      {"button not interactable, panel away", [](AwayRig& r) { r.cab->interactable = false; r.panel->setActive(false); }, 0},
      {"button switched off, panel away", [](AwayRig& r) { r.cab->setEnabled(false); r.panel->setActive(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AwayRig r;
    r.w.step(kUiFrame);
    c.change(r);
    // A frame with the change in place, so the key goes down on a settled scene.
    r.w.step(kUiFrame);
    r.tap(Key::H);
    EXPECT_EQ(r.cabClicks, c.cabClicks);
    EXPECT_EQ(r.clicks[0], 0) << "the stand-in itself is not worked";
  }
}

TEST(KeyShortcut, AHeldKeyOfAButtonWhosePanelIsAwayIsOneClickOnRelease) {
  AwayRig r;
  r.panel->setActive(false);
  r.w.step(kUiFrame);
  for (int i = 0; i < 60; ++i) {
    r.w.input().setKey(Key::H, true);
    r.w.step(kUiFrame);
  }
  // The button shows as pressed even though its panel is inactive, so the press is tracked without
  // the button being on screen.
  EXPECT_TRUE(r.cab->pressed());
  EXPECT_EQ(r.cabClicks, 0);
  r.w.input().setKey(Key::H, false);
  r.w.step(kUiFrame);
  EXPECT_EQ(r.cabClicks, 1);
  EXPECT_FALSE(r.cab->pressed());
  EXPECT_TRUE(r.w.log().contains("ui: key h works \"Canvas/Panel/Horn\" (its panel is away)"));
  // Switched off while held: the release is no click.
  r.w.input().setKey(Key::H, true);
  r.w.step(kUiFrame);
  // The press is already under way here, so the count staying at 1 shows that the button's state
  // is checked again on release.
  r.cab->interactable = false;
  r.w.input().setKey(Key::H, false);
  r.w.step(kUiFrame);
  EXPECT_EQ(r.cabClicks, 1);
}

}  // namespace
}  // namespace rh::test
