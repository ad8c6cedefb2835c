// SPDX-License-Identifier: MIT
// Pointer input on the interface: headless taps and real pointer events reach the same buttons,
// sliders and drop-down lists, through canvases in sorting order.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui_test_support.h"

namespace rh::test {

// Notes every call bound to it in the fixture scene. Scene bindings give their own arguments,
// so the value-changed handlers read the new values back from the controls.
class UiProbe : public Component {
 public:
  std::vector<std::string> calls;
  Handle<Slider> volume;
  Handle<Dropdown> difficulty;
  void Clicked(std::string what) { calls.push_back("Clicked(" + what + ")"); }
  void Pressed() { calls.push_back("Pressed"); }
  void Released() { calls.push_back("Released"); }
  void VolumeMoved() { calls.push_back("Moved(" + Value::ofFloat(volume->value).toString() + ")"); }
  void DifficultyChosen() { calls.push_back("Chose(" + std::to_string(difficulty->value) + ")"); }
};

}  // namespace rh::test

using rh::test::UiProbe;
RH_COMPONENT(UiProbe) {
  t.field("volume", &UiProbe::volume);
  t.field("difficulty", &UiProbe::difficulty);
  t.method("Clicked", &UiProbe::Clicked);
  t.method("Pressed", &UiProbe::Pressed);
  t.method("Released", &UiProbe::Released);
  t.method("VolumeMoved", &UiProbe::VolumeMoved);
  t.method("DifficultyChosen", &UiProbe::DifficultyChosen);
}

namespace rh::test {
namespace {

using Calls = std::vector<std::string>;

class UiInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.scenes().loadFile(w.contentDir() + "/scenes/ui_menu.json", "ui_menu"));
    w.step(kUiFrame);
    GameObject* p = w.find("Probe");
    ASSERT_NE(p, nullptr) << (w.log().lines().empty() ? "" : w.log().lines().back().text);
    w.step(kUiFrame);
    probe = p->getComponent<UiProbe>();
  }

  GameObject& at(const char* path) {
    GameObject* o = w.findAny(path);
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return *o;
  }
  Vec2 centreOf(const char* path) { return ui(w).screenCenterOf(at(path)).value(); }
  void pointer(PointerEvent::Type type, Vec2 p, int id = 0) { w.input().pushPointer({type, p, id}); }
  // Taps through the interface and runs the frame that handles it.
  bool tapAndStep(const char* path) {
    bool ok = ui(w).tap(at(path));
    w.step(kUiFrame);
    return ok;
  }

  World w{uiFixtureOptions()};
  UiProbe* probe = nullptr;
};

TEST_F(UiInput, HeadlessTapFiresTheClickBoundInTheScene) {
  EXPECT_TRUE(tapAndStep("Menu/Play"));
  EXPECT_EQ(probe->calls, (Calls{"Pressed", "Released", "Clicked(play)"}));
  EXPECT_FALSE(at("Menu/Play").getComponent<Button>()->pressed());
  EXPECT_TRUE(w.log().contains("caught by \"Menu/Play\""));
  // A tap on the label reaches its button: the label lets touches through.
  probe->calls.clear();
  EXPECT_TRUE(tapAndStep("Menu/Play/Label"));
  EXPECT_EQ(probe->calls, (Calls{"Pressed", "Released", "Clicked(play)"}));
}

TEST_F(UiInput, RealPointerEventsTakeTheSamePath) {
  const Vec2 play = centreOf("Menu/Play");
  EXPECT_NEAR(play.x, 640, 1e-3);
  EXPECT_NEAR(play.y, 260, 1e-3);
  auto* button = at("Menu/Play").getComponent<Button>();

  pointer(PointerEvent::Type::Down, play);
  w.step(kUiFrame);
  EXPECT_EQ(probe->calls, (Calls{"Pressed"}));
  EXPECT_TRUE(button->pressed());
  // The renderer is handed the pressed tint on the button's image.
  const Image* image = at("Menu/Play").getComponent<Image>();
  bool seen = false;
  for (const UiCanvasLayout& c : ui(w).layout())
    for (const UiElement& e : c.elements)
      if (e.component == image) {
        seen = true;
        EXPECT_NEAR(e.color.r, image->color.r * button->pressedColor.r, 1e-5);
      }
  EXPECT_TRUE(seen);

  // Let go away from the button: a release, but no click.
  pointer(PointerEvent::Type::Move, {5, 5});
  pointer(PointerEvent::Type::Up, {5, 5});
  w.step(kUiFrame);
  EXPECT_EQ(probe->calls, (Calls{"Pressed", "Released"}));
  EXPECT_FALSE(button->pressed());

  // Down on one button and up on another is no click of either.
  probe->calls.clear();
  pointer(PointerEvent::Type::Down, centreOf("Menu/Play"));
  pointer(PointerEvent::Type::Up, centreOf("Menu/Volume"));
  w.step(kUiFrame);
  EXPECT_EQ(probe->calls, (Calls{"Pressed", "Released"}));

  // A second finger pressing while the first holds: each pointer is its own press.
  probe->calls.clear();
  pointer(PointerEvent::Type::Down, play, 1);
  pointer(PointerEvent::Type::Down, play, 2);
  pointer(PointerEvent::Type::Up, play, 1);
  w.step(kUiFrame);
  EXPECT_TRUE(button->pressed()) << "the second finger still holds it";
  pointer(PointerEvent::Type::Up, play, 2);
  w.step(kUiFrame);
  EXPECT_EQ(probe->calls,
            (Calls{"Pressed", "Pressed", "Released", "Clicked(play)", "Released", "Clicked(play)"}));
}

TEST_F(UiInput, ImageOnAHigherCanvasTakesTheTouch) {
  EXPECT_FALSE(tapAndStep("Menu/Quit"));
  EXPECT_TRUE(w.log().contains("\"Overlay/Shade\" catches the touch")) << "the log names what is in the way";
  pointer(PointerEvent::Type::Down, centreOf("Menu/Quit"));
  pointer(PointerEvent::Type::Up, centreOf("Menu/Quit"));
  w.step(kUiFrame);
  EXPECT_TRUE(probe->calls.empty()) << "a real click there is caught by the shade too";

  // Play sits under Overlay/Glass (raycastTarget off) and Watermark/Sheet (a canvas without a
  // GraphicRaycaster): both let the touch through.
  auto hit = ui(w).raycast(centreOf("Menu/Play"));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, &at("Menu/Play"));
  EXPECT_EQ(hit->handler, at("Menu/Play").getComponent<Button>());

  at("Overlay/Shade").setActive(false);
  EXPECT_TRUE(tapAndStep("Menu/Quit"));
  EXPECT_EQ(probe->calls, (Calls{"Clicked(quit)"}));

  // Lowering the overlay below the menu gives the touch back too.
  at("Overlay/Shade").setActive(true);
  at("Overlay").getComponent<Canvas>()->sortingOrder = -1;
  probe->calls.clear();
  EXPECT_TRUE(tapAndStep("Menu/Quit"));
  EXPECT_EQ(probe->calls, (Calls{"Clicked(quit)"}));
}

// What the player sees at a point is the last thing drawn there, whether or not it takes touches;
// a clear image is not seen, and a text is seen on its lines only.
TEST_F(UiInput, WhatIsDrawnOnTopIsNotAlwaysWhatTakesTheTouch) {
  const std::vector<UiCanvasLayout> layout = ui(w).layout();
  const Vec2 play = centreOf("Menu/Play");
  EXPECT_EQ(UiSystem::raycastIn(layout, play).value().object, &at("Menu/Play"));
  const UiElement* seen = UiSystem::drawnAt(layout, play);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->object, &at("Watermark/Sheet")) << "the sheet on the top canvas, touch or not";

  at("Watermark").setActive(false);
  EXPECT_EQ(UiSystem::drawnAt(ui(w).layout(), play)->object, &at("Overlay/Glass"));
  at("Overlay/Glass").getComponent<Image>()->color.a = 0;
  EXPECT_EQ(UiSystem::drawnAt(ui(w).layout(), play)->object, &at("Menu/Play/Label")) << "the label's line";
  const UiRect label = ui(w).screenRectOf(at("Menu/Play")).value();
  EXPECT_EQ(UiSystem::drawnAt(ui(w).layout(), {label.x + 2, label.y + 2})->object, &at("Menu/Play"))
      << "beside the line, the button's own image";
}

TEST(UiProbePoints, TheCentreAndFourPointsTenPercentInFromTheCorners) {
  const auto points = UiSystem::probePoints({100, 200, 50, 20});
  const std::pair<std::string, Vec2> want[] = {{"centre", {125, 210}},     {"top left", {105, 202}},
                                               {"top right", {145, 202}},  {"bottom left", {105, 218}},
                                               {"bottom right", {145, 218}}};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].name, want[i].first);
    EXPECT_NEAR(points[i].at.x, want[i].second.x, 1e-4) << want[i].first;
    EXPECT_NEAR(points[i].at.y, want[i].second.y, 1e-4) << want[i].first;
  }
}

TEST_F(UiInput, DisabledInactiveAndNonInteractableButtonsIgnoreTouches) {
  // Options is not interactable, Garage's Button is disabled: their images still take the touch
  // (nothing behind them gets it), and nothing happens.
  EXPECT_TRUE(tapAndStep("Menu/Options"));
  EXPECT_TRUE(tapAndStep("Menu/Garage"));
  EXPECT_FALSE(tapAndStep("Menu/Shop")) << "an inactive object cannot be tapped";
  EXPECT_TRUE(w.log().contains("tap on \"Menu/Shop\" failed: it is not active"));
  pointer(PointerEvent::Type::Down, {340, 560});  // where Shop would be
  pointer(PointerEvent::Type::Up, {340, 560});
  w.step(kUiFrame);
  EXPECT_TRUE(probe->calls.empty());

  // Switched on, each one works; switched off again while held, a button lets go without a click.
  at("Menu/Options").getComponent<Button>()->interactable = true;
  at("Menu/Garage").getComponent<Button>()->setEnabled(true);
  at("Menu/Shop").setActive(true);
  for (const char* b : {"Menu/Options", "Menu/Garage", "Menu/Shop"}) EXPECT_TRUE(tapAndStep(b)) << b;
  EXPECT_EQ(probe->calls,
            (Calls{"Pressed", "Clicked(options)", "Pressed", "Clicked(garage)", "Pressed", "Clicked(shop)"}));

  probe->calls.clear();
  auto* play = at("Menu/Play").getComponent<Button>();
  pointer(PointerEvent::Type::Down, centreOf("Menu/Play"));
  w.step(kUiFrame);
  play->interactable = false;
  pointer(PointerEvent::Type::Up, centreOf("Menu/Play"));
  w.step(kUiFrame);
  EXPECT_EQ(probe->calls, (Calls{"Pressed", "Released"}));
}

TEST(UiInputScene, SliderValueFromTheSceneIsClampedWhenItWakes) {
  World w(uiFixtureOptions());
  ASSERT_TRUE(w.scenes().loadFile(w.contentDir() + "/scenes/ui_menu.json", "ui_menu"));
  w.step(kUiFrame);  // loads at the end of this frame: awake has run, no update yet
  GameObject* volume = w.find("Menu/Volume");
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->getComponent<Slider>()->value, 10);
  EXPECT_EQ(w.find("Menu/Volume/Fill")->getComponent<RectTransform>()->anchorMax.x, 1);
}

TEST_F(UiInput, SliderClampsAndItsFillFollowsTheValue) {
  auto* slider = at("Menu/Volume").getComponent<Slider>();
  auto* fill = at("Menu/Volume/Fill").getComponent<RectTransform>();
  auto* handle = at("Menu/Volume/Handle").getComponent<RectTransform>();
  EXPECT_EQ(slider->value, 10) << "the scene's 15 is clamped when the slider wakes";
  EXPECT_EQ(fill->anchorMax.x, 1);
  EXPECT_EQ(handle->anchorMin.x, 1);

  slider->setValue(-5);
  EXPECT_EQ(slider->value, 0);
  EXPECT_EQ(fill->anchorMax.x, 0);
  slider->setValue(0);  // no change, no event
  slider->setValue(3.4f);
  EXPECT_EQ(slider->value, 3) << "whole numbers";
  EXPECT_NEAR(fill->anchorMax.x, 0.3f, 1e-6);
  EXPECT_NEAR(at("Menu/Volume/Fill").getComponent<RectTransform>()->screenRect()->width, 120, 1e-3);
  slider->setValueWithoutNotify(4);
  EXPECT_EQ(probe->calls, (Calls{"Moved(0)", "Moved(3)"}));

  // Dragging across the slider's rectangle (400 px wide from x = 440). Listeners get the value.
  probe->calls.clear();
  std::vector<float> heard;
  slider->onValueChanged.addListener([&](const std::vector<Value>& args) { heard.push_back(args.at(0).f); });
  const float y = centreOf("Menu/Volume").y;
  pointer(PointerEvent::Type::Down, {440 + 400 * 0.72f, y});
  pointer(PointerEvent::Type::Move, {440 + 400 * 0.18f, y});
  pointer(PointerEvent::Type::Move, {2000, y});  // past the end: the maximum
  pointer(PointerEvent::Type::Up, {2000, y});
  w.step(kUiFrame);
  EXPECT_EQ(probe->calls, (Calls{"Moved(7)", "Moved(2)", "Moved(10)"}));
  EXPECT_EQ(heard, (std::vector<float>{7, 2, 10}));
  EXPECT_EQ(fill->anchorMax.x, 1);

  slider->interactable = false;
  pointer(PointerEvent::Type::Down, {450, y});
  pointer(PointerEvent::Type::Up, {450, y});
  w.step(kUiFrame);
  EXPECT_EQ(slider->value, 10) << "a slider that is not interactable ignores the pointer";

  slider->value = 42;  // written directly: brought back into range at the end of the frame
  w.step(kUiFrame);
  EXPECT_EQ(slider->value, 10);
}

TEST_F(UiInput, DropdownOpensChoosesAndCloses) {
  auto* dropdown = at("Menu/Difficulty").getComponent<Dropdown>();
  auto* caption = at("Menu/Difficulty/Label").getComponent<Text>();
  EXPECT_EQ(caption->text, "Normal") << "the caption shows the scene's value";

  std::vector<int> heard;
  dropdown->onValueChanged.addListener(
      [&](const std::vector<Value>& args) { heard.push_back(args.at(0).i); });
  EXPECT_TRUE(tapAndStep("Menu/Difficulty"));
  ASSERT_TRUE(dropdown->isExpanded());
  GameObject* item = w.find("Menu/Difficulty/Dropdown List/Item 2");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->findChild("Label")->getComponent<Text>()->text, "Hard");
  // Below the control, entries as tall as the control, drawn over the rest of the screen.
  const UiRect control = *ui(w).screenRectOf(at("Menu/Difficulty"));
  const UiRect entry0 = *ui(w).screenRectOf(*w.find("Menu/Difficulty/Dropdown List/Item 0"));
  expectRect(entry0, {control.x, control.y + control.height, control.width, control.height}, "first entry");
  auto canvases = ui(w).layout();
  EXPECT_EQ(&canvases.back().canvas->gameObject(), w.find("Menu/Difficulty/Dropdown List"));

  EXPECT_TRUE(tapAndStep("Menu/Difficulty/Dropdown List/Item 2"));
  EXPECT_EQ(dropdown->value, 2);
  EXPECT_EQ(caption->text, "Hard");
  EXPECT_EQ(probe->calls, (Calls{"Chose(2)"}));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(w.findAny("Menu/Difficulty/Dropdown List"), nullptr)
      << "the list is gone by the end of the frame";
  EXPECT_EQ(w.findAny("Menu/Blocker"), nullptr);

  // Open again: the rest of the screen is covered, a tap beside the list closes it and reaches
  // nothing else.
  EXPECT_TRUE(tapAndStep("Menu/Difficulty"));
  ASSERT_TRUE(dropdown->isExpanded());
  EXPECT_FALSE(ui(w).tap(at("Menu/Play")));
  EXPECT_TRUE(w.log().contains("\"Menu/Blocker\" catches the touch"));
  pointer(PointerEvent::Type::Down, centreOf("Menu/Play"));
  pointer(PointerEvent::Type::Up, centreOf("Menu/Play"));
  w.step(kUiFrame);
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value, 2);
  EXPECT_EQ(probe->calls, (Calls{"Chose(2)"})) << "neither the list nor Play took that tap";

  dropdown->setValue(0);
  dropdown->setValue(7);  // clamped to the last entry
  dropdown->setValueWithoutNotify(1);
  EXPECT_EQ(caption->text, "Normal");
  dropdown->setValue(1);  // already the value: no event
  EXPECT_EQ(probe->calls, (Calls{"Chose(2)", "Chose(0)", "Chose(2)"}));
  EXPECT_EQ(heard, (std::vector<int>{2, 0, 2}));

  // A list open when its control goes away goes with it.
  EXPECT_TRUE(tapAndStep("Menu/Difficulty"));
  at("Menu/Difficulty").setActive(false);
  w.step(kUiFrame);
  EXPECT_EQ(w.findAny("Menu/Blocker"), nullptr);
  at("Menu/Difficulty").setActive(true);
  EXPECT_TRUE(tapAndStep("Menu/Difficulty"));
  w.destroy(&at("Menu/Difficulty"));
  w.step(kUiFrame);
  EXPECT_EQ(w.findAny("Menu/Blocker"), nullptr);
  EXPECT_EQ(ui(w).raycast(centreOf("Menu/Play")).value().object, &at("Menu/Play"));
}

TEST_F(UiInput, WorldGoesAwayWithAListOpen) {
  EXPECT_TRUE(tapAndStep("Menu/Difficulty"));
  EXPECT_TRUE(at("Menu/Difficulty").getComponent<Dropdown>()->isExpanded());
  // The scene is replaced, then the world is torn down: neither may touch what is gone.
  ASSERT_TRUE(w.scenes().loadFile(w.contentDir() + "/scenes/ui_menu.json", "ui_menu"));
  w.step(kUiFrame);
  EXPECT_TRUE(tapAndStep("Menu/Difficulty"));
  EXPECT_NE(w.find("Menu/Blocker"), nullptr);
}

}  // namespace
}  // namespace rh::test
