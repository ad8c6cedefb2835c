// SPDX-License-Identifier: MIT
// Tweens of interface values over fixed frames.
#include "platform/ui_tweens.h"

#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace rh::test {
namespace {

// Starts tweens on images, sliders and rectangles, steps the world in frames of a sixtieth of a
// second and checks the values at chosen frames. The tweens live in the world's own set and
// advance only through its step, so counting steps fixes the elapsed time. Between them the tests
// cover exact end values, callbacks, a target destroyed halfway and several tweens running side by
// side.
TEST(UiTweens, FillAmountReachesItsEndInExactlyTheFramesOfItsDuration) {
  World w(uiFixtureOptions());
  GameObject* canvas = makeCanvas(w, "Canvas");
  auto* bar = makeRect(w, "Timer", canvas, {0, 0}, {300, 20})->gameObject().addComponent<Image>();
  bar->type = Image::Type::Filled;
  bar->fillAmount = 0;
  int completed = 0;
  std::vector<float> progress;
  Tween t = tweenFillAmount(w.tweens(), bar, 1.0f, 1.0f)
                .onUpdate([&](float p) { progress.push_back(p); })
                .onComplete([&] { ++completed; });
  for (int i = 0; i < 59; ++i) w.step(1.0f / 60.0f);
  EXPECT_EQ(completed, 0);
  EXPECT_NEAR(bar->fillAmount, 59.0f / 60.0f, 1e-4);
  w.step(1.0f / 60.0f);
  EXPECT_EQ(bar->fillAmount, 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(progress.size(), 60u);
  for (int i = 0; i < 10; ++i) w.step(1.0f / 60.0f);
  EXPECT_EQ(completed, 1) << "complete is called once";
  EXPECT_FALSE(t.running());
}

TEST(UiTweens, DestroyedImageEndsTheTweenSilently) {
  World w(uiFixtureOptions());
  GameObject* canvas = makeCanvas(w, "Canvas");
  GameObject* o = &makeRect(w, "Timer", canvas, {0, 0}, {300, 20})->gameObject();
  auto* bar = o->addComponent<Image>();
  bool completed = false;
  int updates = 0;
  Tween t = tweenFillAmount(w.tweens(), bar, 0.0f, 1.0f).onUpdate([&](float) { ++updates; }).onComplete([&] {
    completed = true;
  });
  for (int i = 0; i < 30; ++i) w.step(1.0f / 60.0f);
  EXPECT_TRUE(t.running());
  w.destroy(o);
  // Gives the world one frame to deal with the destroyed object before the update count is taken,
  // so the comparison below covers only later frames.
  w.step(1.0f / 60.0f);
  const int before = updates;
  // Half of the one second tween was left, so 60 more frames would have completed it had it
  // survived.
  for (int i = 0; i < 60; ++i) w.step(1.0f / 60.0f);
  EXPECT_FALSE(t.running());
  EXPECT_FALSE(completed);
  EXPECT_EQ(updates, before);
  EXPECT_EQ(w.tweens().count(), 0u);
  EXPECT_FALSE(tweenFillAmount(w.tweens(), nullptr, 1, 1).running()) << "no target, no tween";
}

TEST(UiTweens, SliderValueAndAnchoredPositionMove) {
  World w(uiFixtureOptions());
  GameObject* canvas = makeCanvas(w, "Canvas");
  RectTransform* track = makeRect(w, "Fuel", canvas, {0, 0}, {300, 20});
  RectTransform* fill = makeRect(w, "Fill", &track->gameObject(), {0, 0}, {0, 0});
  auto* slider = track->gameObject().addComponent<Slider>();
  slider->maxValue = 100;
  // The slider drives this object's anchors: at the maximum value, the fill's anchorMax.x is
  // expected to be 1.
  slider->fillRect = &fill->gameObject();
  int changes = 0;
  slider->onValueChanged.addListener([&](const std::vector<Value>&) { ++changes; });
  tweenSliderValue(w.tweens(), slider, 150.0f, 0.5f);  // past the end: the slider clamps it
  RectTransform* panel = makeRect(w, "Panel", canvas, {-400, 50}, {200, 200});
  tweenAnchoredPosition(w.tweens(), panel, {0, 0}, 0.5f);
  RectTransform* toast = makeRect(w, "Toast", canvas, {10, -100}, {200, 50});
  // Two tweens share one rectangle but have different lengths. Y ends after 15 frames and X after
  // 30, so each must write only its own coordinate.
  tweenAnchoredPositionY(w.tweens(), toast, 20, 0.25f);
  tweenAnchoredPositionX(w.tweens(), toast, 30, 0.5f);

  for (int i = 0; i < 15; ++i) w.step(1.0f / 60.0f);
  // Halfway through 30 frames: -400 has covered half the way to 0, and 50 has come down to 25.
  EXPECT_NEAR(panel->anchoredPosition.x, -200, 1e-2);
  EXPECT_NEAR(panel->anchoredPosition.y, 25, 1e-2);
  EXPECT_EQ(toast->anchoredPosition.y, 20);
  EXPECT_NEAR(toast->anchoredPosition.x, 20, 1e-2) << "the X tween leaves Y to the other";
  for (int i = 0; i < 15; ++i) w.step(1.0f / 60.0f);
  EXPECT_EQ(slider->value, 100);
  EXPECT_EQ(fill->anchorMax.x, 1);
  // A lower bound rather than an exact count, since frames after the value is clamped at 100 need
  // not report a change.
  EXPECT_GT(changes, 10);
  EXPECT_EQ(panel->anchoredPosition, (Vec2{0, 0}));
  // Y still holds 20, 15 frames after its own tween ended, while X went on to 30.
  EXPECT_EQ(toast->anchoredPosition, (Vec2{30, 20}));
}

}  // namespace
}  // namespace rh::test
