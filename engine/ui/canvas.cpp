// SPDX-License-Identifier: MIT
// Canvases, their scalers and raycasters: registration and the scale rule.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"
#include "platform/ui_canvas.h"
#include "platform/world.h"

namespace rh {

float Canvas::pixelScale() const { return uiOf(*this).canvasScale(*this); }

Vec2 Canvas::screenSize() const { return uiOf(*this).screenSize(); }

// The walk starts at the parent, so the canvas never counts itself. Disabled ancestor canvases are
// passed over, which lets a nested canvas count as root while every canvas above it is disabled.
bool Canvas::isRootCanvas() const {
  for (const GameObject* g = gameObject().parent(); g; g = g->parent())
    if (const Canvas* c = g->getComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

float CanvasScaler::scaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    const Vec2 ref = referenceResolution;
    // Guards the divisions and logarithms below, which need positive sizes; an empty screen or
    // reference gives a neutral scale of 1.
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Taking the smaller ratio keeps the whole reference area on screen and ignores the match
    // value: 1600x600 against 800x600 gives min(2, 1) = 1.
    if (adaptToAspect) return std::min(screen.x / ref.x, screen.y / ref.y);
    // Clamping holds the result between the two ratios, with 0 following width and 1 height;
    // ratios 4 and 1 at 0.5 give 2.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A geometric blend, so a screen twice as wide and half as tall scales by 1 at match 0.5.
    return std::exp(lerp(std::log(screen.x / ref.x), std::log(screen.y / ref.y), match));
  }
  // A zero or negative factor falls back to 1, so the returned scale stays positive.
  return scaleFactor > 0 ? scaleFactor : 1;
}

RH_COMPONENT(Canvas) {
  t.field("renderMode", &Canvas::renderMode, {"ScreenSpaceOverlay", "ScreenSpaceCamera"});
  t.field("worldCamera", &Canvas::worldCamera);
  t.field("sortingOrder", &Canvas::sortingOrder);
  t.field("planeDistance", &Canvas::planeDistance);
}

RH_COMPONENT(CanvasScaler) {
  t.field("uiScaleMode", &CanvasScaler::uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
  t.field("referenceResolution", &CanvasScaler::referenceResolution);
  t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  t.field("adaptToAspect", &CanvasScaler::adaptToAspect);
  t.field("scaleFactor", &CanvasScaler::scaleFactor);
}

RH_COMPONENT(GraphicRaycaster) {}

}  // namespace rh
