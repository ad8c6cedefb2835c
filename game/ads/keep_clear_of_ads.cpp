// SPDX-License-Identifier: MIT
#include "game/ads/keep_clear_of_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/registry.h"
#include "platform/ui_canvas.h"
#include "platform/world.h"

namespace rh {

namespace {

bool overlaps(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

UiRect moved(UiRect r, Vec2 by) {
  r.x += by.x;
  r.y += by.y;
  return r;
}

// `r` scaled by `s` about the point at fractions `pivot` of it.
UiRect scaled(UiRect r, float s, Vec2 pivot) {
  const float px = r.x + r.width * pivot.x, py = r.y + r.height * pivot.y;
  return {px - (px - r.x) * s, py - (py - r.y) * s, r.width * s, r.height * s};
}

}  // namespace

std::vector<UiRect> KeepClearOfAds::adRects(const World& world) {
  std::vector<UiRect> out;
  const GameObject* layer = world.find("AdsLayer");
  if (!layer) return out;
  for (const GameObject* c : layer->children()) {
    if (!c->activeInHierarchy() || c->name().rfind("Banner ", 0) != 0) continue;
    if (auto* r = c->getComponent<RectTransform>())
      if (auto s = r->screenRect()) out.push_back(*s);
  }
  return out;
}

void KeepClearOfAds::awake() {
  if (auto* r = gameObject().getComponent<RectTransform>()) home_ = r->anchoredPosition;
  homeScale_ = gameObject().transform().localScale();
}

void KeepClearOfAds::lateUpdate() {
  auto* r = gameObject().getComponent<RectTransform>();
  auto* canvas = gameObject().getComponentInParent<Canvas>();
  if (!r || !canvas) return;
  // Judge from the card's own place every frame, so it settles and never drifts.
  Transform& tf = gameObject().transform();
  auto setScale = [&](Vec3 s) {
    if (tf.localScale() != s) tf.setLocalScale(s);
  };
  r->anchoredPosition = home_;
  setScale(homeScale_);
  const std::vector<UiRect> ads = adRects(world());
  std::optional<UiRect> own = r->screenRect();
  if (ads.empty() || !own) return;
  const float px = canvas->pixelScale();
  const float gap = margin * px;
  const Vec2 screen = canvas->screenSize();
  // The card's pivot, as fractions of its screen rectangle (Y down).
  const Vec2 pivot{r->pivot.x, 1 - r->pivot.y};

  // A card that has to move keeps the same gap from the screen's edges as from the ads, so it never
  // ends flush against an edge with its rounded corners cut.
  auto clear = [&](const UiRect& c, float edge = 0) {
    if (c.x < edge || c.y < edge || c.x + c.width > screen.x - edge || c.y + c.height > screen.y - edge) return false;
    for (const UiRect& a : ads)
      if (overlaps(c, {a.x - gap, a.y - gap, a.width + 2 * gap, a.height + 2 * gap})) return false;
    return true;
  };
  if (clear(*own)) return;

  for (float s = 1; s >= minScale - 1e-4f; s -= 0.05f) {
    const UiRect card = scaled(*own, s, pivot);
    // Moves that put one edge of the card just past one edge of an ad, alone or one across and one
    // up or down together.
    std::vector<float> xs{0}, ys{0};
    for (const UiRect& a : ads) {
      xs.push_back(a.x + a.width + gap - card.x);
      xs.push_back(a.x - gap - (card.x + card.width));
      ys.push_back(a.y + a.height + gap - card.y);
      ys.push_back(a.y - gap - (card.y + card.height));
    }
    std::optional<Vec2> best;
    for (float dx : xs)
      for (float dy : ys) {
        const Vec2 d{dx, dy};
        if (!clear(moved(card, d), gap)) continue;
        if (!best || dx * dx + dy * dy < best->x * best->x + best->y * best->y) best = d;
      }
    if (best) {
      r->anchoredPosition = home_ + Vec2{best->x / px, -best->y / px};
      setScale({homeScale_.x * s, homeScale_.y * s, homeScale_.z});
      return;
    }
  }
}

}  // namespace rh

using rh::KeepClearOfAds;
RH_COMPONENT(KeepClearOfAds) {
  t.field("margin", &KeepClearOfAds::margin);
  t.field("minScale", &KeepClearOfAds::minScale);
}
