// SPDX-License-Identifier: MIT
// Shared by the interface tests: worlds over the test fixtures and small builders for screens.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_system.h"
#include "platform/world.h"

namespace rh::test {

constexpr float kUiFrame = 1.0f / 60.0f;

inline WorldOptions uiFixtureOptions() {
  WorldOptions o;
  o.contentDir = std::string(RH_TEST_DIR) + "/fixtures/content";
  o.quietLog = true;
  return o;
}

inline UiSystem& ui(World& w) {
  UiSystem* s = w.system<UiSystem>();
  if (!s) throw std::logic_error("no UiSystem in the world");
  return *s;
}

// A canvas object with a raycaster, optionally scaled with the screen.
// The tests' metrics: the interface's built-in estimate, not the DejaVu fonts the game plugs in,
// so the expected sizes below stay simple numbers.
inline void useEstimatedMetrics(World& w) {
  ui(w).setTextMeasurer(nullptr);
  ui(w).setFontMeasurer("DejaVuSans", nullptr);
  ui(w).setFontMeasurer("DejaVuSans-Bold", nullptr);
}

inline GameObject* makeCanvas(World& w, const std::string& name, int sortingOrder = 0) {
  GameObject* o = w.createObject(name);
  o->addComponent<Canvas>()->sortingOrder = sortingOrder;
  o->addComponent<GraphicRaycaster>();
  return o;
}

inline RectTransform* makeRect(World& w, const std::string& name, GameObject* parent, Vec2 anchoredPosition,
                               Vec2 sizeDelta) {
  GameObject* o = w.createObject(name, parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchoredPosition = anchoredPosition;
  rt->sizeDelta = sizeDelta;
  return rt;
}

inline void expectRect(const UiRect& got, const UiRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

}  // namespace rh::test
