// SPDX-License-Identifier: MIT
// The small driving widgets: a guide arrow turning about the vertical axis only, every 0.1 s; two
// buttons alternating every 3 s that stand still with the game; the steering wheel's drag.
#include <gtest/gtest.h>

#include <cmath>

#include "game/controls/button_swaping.h"
#include "game/controls/lookat_target.h"
#include "platform/input.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/vehicles.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

TEST(Widgets, GuideArrowTurnsOnlyAboutTheVerticalAxisEveryTenthOfASecond) {
  auto w = gameWorld();
  GameObject* target = w->createObject("Goal");
  target->transform().setPosition({10, 5, 10});  // up and to the right: only the yaw counts
  GameObject* dummy = w->createObject("Dummy");
  GameObject* arrow = w->createObject("Arrow");
  auto* look = arrow->addComponent<LookatTarget>();
  look->Target = target;
  look->DummyArrow = dummy;
  steps(*w, 3);  // 0.05 s: not yet
  EXPECT_NEAR(arrow->transform().localEulerAngles().y, 0, 1e-3);
  steps(*w, 4);
  Vec3 e = arrow->transform().localEulerAngles();
  EXPECT_NEAR(e.y, 45, 0.1);
  EXPECT_NEAR(std::fmod(e.x, 360), 0, 1e-3);
  EXPECT_NEAR(std::fmod(e.z, 360), 0, 1e-3);
}

TEST(Widgets, ButtonsAlternateEveryThreeSecondsAndPauseWithTheGame) {
  auto w = gameWorld();
  GameObject* a = w->createObject("A");
  GameObject* b = w->createObject("B");
  auto* swap = w->createObject("Swap")->addComponent<ButtonSwaping>();
  swap->button1 = a;
  swap->button2 = b;
  steps(*w, 2);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  w->time().setTimeScale(0);
  steps(*w, 600);
  EXPECT_TRUE(a->activeSelf());
  w->time().setTimeScale(1);
  steps(*w, 180);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  steps(*w, 180);
  EXPECT_TRUE(a->activeSelf());
}

TEST(Widgets, SteeringWheelTurnsWithADragAndSpringsBack) {
  auto w = gameWorld();
  GameObject* canvas = w->createObject("Canvas");
  canvas->addComponent<Canvas>();
  canvas->addComponent<GraphicRaycaster>();
  GameObject* wheel = w->createObject("Wheel", canvas);
  auto* rect = wheel->addComponent<RectTransform>();
  rect->sizeDelta = {200, 200};
  wheel->addComponent<Image>();
  auto* input = wheel->addComponent<SteeringWheelInput>();
  GameObject* knob = w->createObject("Knob", wheel);
  input->knob = knob->addComponent<RectTransform>();
  steps(*w, 1);
  UiRect r = *rect->screenRect();
  Vec2 c = r.center();
  // Grab the top of the rim and pull it a quarter turn to the right.
  w->input().pushPointer({PointerEvent::Type::Down, {c.x, c.y - 80}, 1});
  steps(*w, 1);
  w->input().pushPointer({PointerEvent::Type::Move, {c.x + 57, c.y - 57}, 1});
  steps(*w, 1);
  w->input().pushPointer({PointerEvent::Type::Move, {c.x + 80, c.y}, 1});
  steps(*w, 1);
  EXPECT_NEAR(input->angle, 90, 1);
  EXPECT_GT(input->knob->anchoredPosition.x, 70);  // the rim mark is on the right now
  // Held, it stays; let go, it is back in the middle within a quarter second.
  steps(*w, 30);
  EXPECT_NEAR(input->angle, 90, 1);
  w->input().pushPointer({PointerEvent::Type::Up, {c.x + 80, c.y}, 1});
  steps(*w, 15);
  EXPECT_EQ(input->angle, 0);
}

}  // namespace
}  // namespace rh::test
