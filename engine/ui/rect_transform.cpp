// SPDX-License-Identifier: MIT
// Interface rectangles: the placement rule and the queries that walk up to the canvas.
#include <cmath>

#include "engine/ui/ui_system.h"
#include "platform/ui_rect_transform.h"
#include "platform/world.h"

namespace rh {

// Places a rectangle inside its parent: the anchors pick a box as fractions of the parent,
// sizeDelta grows or shrinks it, and anchoredPosition moves the pivot. With a parent from 0 to
// 100, anchors 0 and 1, pivot 0.5 and sizeDelta -20, the pivot lands at 50 and the size is 80, so
// it spans 10 to 90. The queries below get their frames from the interface system.
RectTransform::Placement RectTransform::placeIn(const UiRect& parent) const {
  const Vec2 boxMin = parent.min() + parent.size() * anchorMin;
  const Vec2 boxMax = parent.min() + parent.size() * anchorMax;
  const Vec2 box = boxMax - boxMin;
  return {boxMin + box * pivot + anchoredPosition, box + sizeDelta};
}

// The result is in the parent's local units with this object's own scale applied, whereas
// localRect() leaves that scale out.
UiRect RectTransform::rect() const {
  UiSystem& ui = uiOf(*this);
  const GameObject& self = gameObject();
  const Canvas* root = UiSystem::rootCanvasOf(self);
  if (root && &root->gameObject() == &self) return ui.frameOf(self).local;  // the canvas itself
  UiFrame parent;
  if (self.parent())
    parent = ui.frameOf(*self.parent());
  else
    parent.local = {0, 0, ui.screenSize().x, ui.screenSize().y};
  const Placement p = placeIn(parent.local);
  const Vec3 s = self.transform().localScale();
  const Vec2 size = p.size * Vec2{s.x, s.y};
  const Vec2 lo = p.pivotPosition - size * pivot;
  const Vec2 hi = lo + size;
  // A negative scale puts hi below lo, so the corners are sorted and the size made positive.
  return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(size.x), std::fabs(size.y)};
}

UiRect RectTransform::localRect() const { return uiOf(*this).frameOf(gameObject()).local; }

UiRect RectTransform::canvasRect() const { return uiOf(*this).frameOf(gameObject()).canvasRect(); }

std::optional<UiRect> RectTransform::screenRect() const { return uiOf(*this).screenRectOf(gameObject()); }

RH_COMPONENT(RectTransform) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace rh
