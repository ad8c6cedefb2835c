// SPDX-License-Identifier: MIT
#include "sdk/ads/ad_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/backend.h"
#include "platform/asset_library.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "platform/world.h"
#include "sdk/ads/simulated_ads.h"

namespace rh {

namespace {

// Draws the simulated network's ads with ordinary game UI objects and gives scripts and the close
// button a way back into the network. update() drives it: the SDK's clock moves first, then its
// state is copied into presented_, and the two sync methods compare that copy with the objects
// already on screen, building or destroying as needed. The objects are held through handles, so
// one that is gone can be noticed and rebuilt. The SDK itself is held weakly, and update() does
// nothing once it is gone.
constexpr Color kAdBlue{0.07f, 0.22f, 0.38f, 1};
constexpr Color kAdYellow{1.0f, 0.78f, 0.16f, 1};

// Reuses the object's RectTransform when there is one, so a second call on the same object
// replaces its whole layout. With the anchors apart, size is added to the stretch between them:
// {0, 0} fills it and negative values inset it.
RectTransform* rect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* r = o->getComponent<RectTransform>();
  if (!r) r = o->addComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

Text* label(World& w, GameObject* parent, const char* name, std::string text, int size, Color color,
            Text::Alignment align = Text::Alignment::MiddleCenter) {
  GameObject* o = w.createObject(name, parent);
  // Fills the parent to begin with; callers that need another place call rect() again on the
  // label's object.
  rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = o->addComponent<Text>();
  t->text = std::move(text);
  t->font = "DejaVuSans-Bold";
  t->fontSize = size;
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

// Where a banner of a position sits on the screen: anchor and pivot alike.
Vec2 anchorOf(ads::AdPosition p) {
  switch (p) {
    case ads::AdPosition::Top: return {0.5f, 1};
    case ads::AdPosition::Bottom: return {0.5f, 0};
    case ads::AdPosition::TopLeft: return {0, 1};
    case ads::AdPosition::TopRight: return {1, 1};
    case ads::AdPosition::BottomLeft: return {0, 0};
    case ads::AdPosition::BottomRight: return {1, 0};
    case ads::AdPosition::Center: return {0.5f, 0.5f};
  }
  // Reached only by a value outside the enumeration, which is placed in the centre.
  return {0.5f, 0.5f};
}

}  // namespace

void AdLayer::Fill(std::string unit, std::string fill) {
  ads::Fill f;
  // An unknown word is logged and the unit keeps the behaviour it had.
  if (!ads::parseFill(fill, f)) {
    log().error("ads: fill \"" + fill + "\" for unit \"" + unit + "\": expected ok, fail or none");
    return;
  }
  if (auto s = sdk.lock()) s->setFill(unit, f);
}

void AdLayer::Close() {
  if (auto s = sdk.lock()) s->closeFullScreen();
}

void AdLayer::Earn() {
  if (auto s = sdk.lock()) s->finishWatching();
}

// Objects already destroyed are left out, since their handles give null. The full-screen ad is
// represented by its panel, not by the backdrop and close button around it.
std::vector<GameObject*> AdLayer::frames() const {
  std::vector<GameObject*> out;
  for (const auto& [id, h] : banners_)
    if (GameObject* o = h.get()) out.push_back(o);
  if (GameObject* p = panel_.get()) out.push_back(p);
  return out;
}

void AdLayer::update() {
  // The local shared_ptr keeps the SDK alive for the whole update, whatever a handler delivered
  // inside advance() lets go of.
  auto s = sdk.lock();
  if (!s) return;
  // Ads play on while the game is paused: the network and the countdown run in real time.
  s->advance(world().time().unscaledDeltaTime());
  // Read after advance(), so an ad whose answer came in this frame is also drawn in this frame.
  s->present(presented_);
  syncBanners(presented_);
  syncFullScreen(presented_);
}

void AdLayer::syncBanners(const ads::Presentation& p) {
  // Most frames show just the banners the last one did: nothing to make or take down.
  if (p.banners.size() == banners_.size() &&
      std::all_of(p.banners.begin(), p.banners.end(), [&](const ads::Presentation::Banner& b) {
        // Banner ids are unique, so equal counts with every id found mean the same set. The handle
        // is tested too, so a banner whose object has gone is built again.
        auto it = banners_.find(b.id);
        return it != banners_.end() && it->second;
      }))
    return;
  // Banners still wanted are carried over into kept; those found only in banners_ afterwards are
  // destroyed.
  std::map<uint64_t, Handle<GameObject>> kept;
  for (const auto& b : p.banners) {
    auto it = banners_.find(b.id);
    if (it != banners_.end() && it->second) {
      kept[b.id] = it->second;
      continue;
    }
    World& w = world();
    GameObject* o = w.createObject("Banner " + b.unit, &gameObject());
    bool wide = b.size.kind != ads::AdSize::Kind::Fixed || b.size.width == ads::AdSize::FullWidth;
    Vec2 a = anchorOf(b.position);
    // At 1.5 units per dp, a fixed 320x50 banner becomes 480x75 canvas units.
    float h = b.size.height * kUnitsPerDp;
    // A wide banner stretches between the side edges, so only the vertical part of its position
    // counts: Bottom and BottomLeft land in the same place.
    if (wide)
      rect(o, {0, a.y}, {1, a.y}, {0.5f, a.y}, {0, 0}, {0, h});
    else
      rect(o, a, a, a, {0, 0}, {b.size.width * kUnitsPerDp, h});
    auto* bg = o->addComponent<Image>();
    bg->color = kAdBlue;
    // Compared in the ad's own dp, before scaling: the limit of 200 is 300 canvas units.
    bool tall = b.size.height >= 200;
    GameObject* pic = w.createObject("Truck", o);
    auto* img = pic->addComponent<Image>();
    img->sprite = w.assets().sprite("ui_mode_truck");
    img->preserveAspect = true;
    img->raycastTarget = false;
    Text* t = label(w, o, "Line", tall ? "roadhaul\nHaul it home.\nPlay free now!" : "roadhaul  \u2014  Haul it home. Play free!",
                    tall ? 40 : 24, Color::white());
    auto* lineRect = t->gameObject().getComponent<RectTransform>();
    if (tall) {
      // A rectangle: the picture across its upper half, the lines below it, both inside the frame
      // (clear of the "Ad" chip in the corner).
      rect(pic, {0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {0, -14}, {-24, -36});
      rect(&t->gameObject(), {0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {0, 4}, {-24, -16});
    } else {
      // A strip: the picture on the left, the line between it and the "Ad" chip on the right.
      const float picWidth = h * 1.6f, left = picWidth + 12, right = 66;
      rect(pic, {0, 0}, {0, 1}, {0, 0.5f}, {6, 0}, {picWidth, -8});
      lineRect->anchoredPosition = {(left - right) / 2, 0};
      lineRect->sizeDelta = {-(left + right), 0};
    }
    GameObject* chip = w.createObject("AdChip", o);
    // Wide enough for the word in the longer languages ("Anzeige", "Anuncio").
    rect(chip, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {60, 20});
    chip->addComponent<Image>()->color = kAdYellow;
    label(w, chip, "Label", "Ad", 14, kAdBlue);
    kept[b.id] = o;
  }
  for (auto& [id, h] : banners_)
    if (!kept.count(id))
      if (GameObject* o = h.get()) world().destroy(o);
  banners_ = std::move(kept);
  shownBanners = static_cast<int>(banners_.size());
}

void AdLayer::syncFullScreen(const ads::Presentation& p) {
  using FS = ads::Presentation::FullScreen;
  fullScreen = p.fullScreen == FS::None           ? ""
               : p.fullScreen == FS::Interstitial ? "Interstitial"
               : p.fullScreen == FS::Rewarded     ? "Rewarded"
                                                  : "RewardedInterstitial";
  // With no ad on show the card is taken down and all three handles are cleared, so the next ad
  // builds a fresh one.
  if (p.fullScreen == FS::None) {
    if (GameObject* c = card_.get()) world().destroy(c);
    card_ = nullptr;
    countdown_ = nullptr;
    panel_ = nullptr;
    return;
  }
  World& w = world();
  // Built once and kept while an ad is up. The countdown text is set on every update instead, so
  // it stays right even if one format replaces another between two updates.
  if (!card_) {
    GameObject* c = w.createObject("FullScreenAd", &gameObject());
    rect(c, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    c->addComponent<Image>()->color = {0.02f, 0.06f, 0.12f, 0.97f};  // catches every touch below it
    GameObject* panel = w.createObject("Panel", c);
    rect(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {900, 560});
    panel->addComponent<Image>()->color = kAdBlue;
    GameObject* pic = w.createObject("Truck", panel);
    rect(pic, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {520, 300});
    auto* img = pic->addComponent<Image>();
    img->sprite = w.assets().sprite("ui_mode_truck");
    img->preserveAspect = true;
    img->raycastTarget = false;
    Text* title = label(w, panel, "Title", "roadhaul", 64, kAdYellow);
    rect(&title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {0, 80});
    Text* line = label(w, panel, "Line", "Trucks, trailers and tight bays. Play free!", 30, Color::white());
    rect(&line->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 70}, {-40, 50});
    Text* count = label(w, panel, "Countdown", "", 26, kAdYellow);
    rect(&count->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 18}, {-40, 40});
    countdown_ = &count->gameObject();
    panel_ = panel;
    GameObject* close = w.createObject("Close", c);
    rect(close, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {190, 70});
    close->addComponent<Image>()->color = {1, 1, 1, 0.92f};
    auto* button = close->addComponent<Button>();
    // The listener captures a handle, not a raw pointer, so a click that arrives after the layer
    // is gone does nothing.
    Handle<AdLayer> self(this);
    button->onClick.addListener([self](const std::vector<Value>&) {
      if (AdLayer* l = self.get()) l->Close();
    });
    label(w, close, "Label", "Close  \u2715", 28, kAdBlue);
    card_ = c;
  }
  if (GameObject* cd = countdown_.get()) {
    auto* t = cd->getComponent<Text>();
    if (p.fullScreen == FS::Interstitial) {
      t->text = "Advertisement";
    } else if (p.rewardEarned) {
      t->text = "Reward earned - close the ad to collect it";
    } else {
      // Rounded up, so 5 s with 1.2 s watched reads 4, and 0 is not shown while time is left.
      int left = static_cast<int>(std::ceil(std::max(0.0f, p.rewardSeconds - p.watchedSeconds)));
      t->text = "Reward in " + std::to_string(left) + " s - closing now forfeits it";
    }
  }
}

}  // namespace rh

namespace rh::ads {

// Builds the SDK first, then the canvas that shows it. The layer receives only a weak reference,
// so it does not keep the SDK alive; the shared one goes to the world and to the caller.
std::shared_ptr<SimulatedAds> SimulatedAds::attach(World& world, NetworkTable table) {
  auto sdk = std::make_shared<SimulatedAds>(world.executor(), std::move(table),
                                            backendHasThreads() ? Delivery::OwnThread : Delivery::Caller);
  GameObject* root = world.createObject("AdsLayer");
  world.keepAcrossLoads(root);
  auto* canvas = root->addComponent<Canvas>();
  canvas->sortingOrder = 1000;  // above every layer of the game, the loading overlay included
  auto* scaler = root->addComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1;
  // Scaled as the game's own canvases are, so an ad takes the same share of the layout on every
  // screen shape and the game's screens can keep its place free.
  scaler->adaptToAspect = true;
  root->addComponent<GraphicRaycaster>();
  root->addComponent<AdLayer>()->sdk = sdk;
  world.setAds(sdk);
  return sdk;
}

}  // namespace rh::ads

using rh::AdLayer;
// The strings are the names scripts use, so renaming a C++ member does not rename it for them.
// Both fields are results written by the sync methods; setting them does not change what is on
// screen.
RH_COMPONENT(AdLayer) {
  t.field("shownBanners", &AdLayer::shownBanners);
  t.field("fullScreen", &AdLayer::fullScreen);
  t.method("Fill", &AdLayer::Fill);
  t.method("Close", &AdLayer::Close);
  t.method("Earn", &AdLayer::Earn);
}
