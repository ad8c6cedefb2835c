// SPDX-License-Identifier: MIT
// Canvases: the roots of the interface. Every active canvas lays out its subtree over the whole
// screen; canvases draw and take touches in sorting order (higher on top; equal orders: the one
// later in the hierarchy on top).
//
// A canvas inside another canvas keeps its parent's layout and scale but draws and takes touches
// as a canvas of its own, by its own sortingOrder (the drop-down list uses this to sit on top).
// Needs the interface system of the object's world.
#pragma once

#include "platform/object.h"

namespace rh {

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // ScreenSpaceCamera: the camera object whose view the canvas fills, planeDistance in front of
  // it. Layout and touches are the same as for an overlay; only the renderer places it in depth.
  Handle<GameObject> worldCamera;
  int sortingOrder = 0;
  float planeDistance = 100;

  // Screen pixels per canvas unit (from the CanvasScaler of the root canvas; 1 without one).
  float pixelScale() const;
  // True when no enabled canvas sits above this one in the hierarchy.
  bool isRootCanvas() const;
  // The size of the screen the interface is laid out on, in pixels.
  Vec2 screenSize() const;
};

// How canvas units turn into screen pixels. Sits on the canvas object.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ScaleWithScreenSize: the screen size the layout was made for.
  Vec2 referenceResolution{1280, 720};
  // ScaleWithScreenSize, 0..1: 0 scales with the width, 1 with the height, between them a
  // geometric blend: scale = exp(lerp(log(w / rw), log(h / rh), match)).
  float matchWidthOrHeight = 0;
  // ScaleWithScreenSize: true matches the width on screens narrower than the reference and the
  // height on wider ones (whatever matchWidthOrHeight says), so the whole reference layout is
  // always on screen, from 4:3 tablets to 20:9 phones.
  bool adaptToAspect = false;
  // ConstantPixelSize: pixels per canvas unit.
  float scaleFactor = 1;

  // Pixels per canvas unit on a screen of `screen` pixels (always > 0).
  float scaleFor(Vec2 screen) const;
};

// Makes its canvas take pointer input; a canvas without one lets touches through.
class GraphicRaycaster : public Component {};

}  // namespace rh
