// SPDX-License-Identifier: MIT
// Interface rectangles: where an interface object sits inside its parent's rectangle.
//
// Canvas space has its origin at the canvas's lower-left corner, Y up, in canvas units (screen
// pixels divided by the canvas's scale; see CanvasScaler). A rectangle is placed by these rules:
//   - anchorMin/anchorMax pick a box inside the parent's rectangle, as fractions of its size;
//   - sizeDelta is added to that box's size (anchors together: sizeDelta is the size);
//   - the anchor reference point is the point of the anchor box at the pivot's fractions;
//   - the pivot (fractions of the rectangle's own size) sits at that point moved by anchoredPosition.
// The object's local scale (x, y of its Transform) scales the rectangle and its children about the
// pivot; rotation is ignored. An object under a canvas without a RectTransform fills its parent.
// Needs the interface system of the object's world (for the screen size and canvas scale).
#pragma once

#include <optional>

#include "platform/object.h"

namespace rh {

// An axis-aligned rectangle: (x, y) is its minimum corner. In canvas space that is the lower-left
// corner (Y up); in screen pixels the top-left corner (Y down).
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 size() const { return {width, height}; }
  // Minimum edges inside, maximum edges outside, so neighbouring rectangles never share a point.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Where the pivot lands and how large the rectangle is (before the local scale), inside a parent
  // rectangle given in the parent's own space.
  struct Placement {
    Vec2 pivotPosition;
    Vec2 size;
  };
  Placement placeIn(const UiRect& parentRect) const;

  // The rectangle in the parent's space, local scale applied. The parent's space has its origin
  // at the parent's pivot; for a child of a canvas, at the canvas's lower-left corner.
  UiRect rect() const;
  // The rectangle in the object's own space: origin at its pivot, before its local scale.
  UiRect localRect() const;
  // The rectangle in canvas space (every scale on the way applied).
  UiRect canvasRect() const;
  // The rectangle in screen pixels, origin top left; nothing when the object is not on an active
  // canvas or not active in the hierarchy.
  std::optional<UiRect> screenRect() const;
};

}  // namespace rh
