// SPDX-License-Identifier: MIT
// The interface system: layout of every active canvas, hit-testing, and pointer events handed to
// buttons, sliders and drop-down lists.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

#include "platform/world.h"

namespace rh {

namespace {

// Turns the object tree into lists of drawable elements in screen coordinates and sends key and
// pointer input to the control under a point. Layout walks down from the world's roots, giving
// each object a frame (local rectangle, offset, scale) derived from its parent's; frameOf() builds
// the same frame for a single object. Hit-testing walks those lists backwards, from the top-most
// element. Each input event makes a new layout, and presses are remembered between frames so that
// a release finds the control that was pressed.
const RegisterSystem<UiSystem> registration(UiSystem::kOrder);

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The enabled canvas on an object that is active in the hierarchy.
Canvas* canvasOn(const GameObject& o) {
  Canvas* c = o.getComponent<Canvas>();
  return c && c->enabled() ? c : nullptr;
}

// Asked of each canvas separately: a nested canvas without its own raycaster catches nothing, even
// if its parent has one.
bool receivesPointer(const Canvas& c) {
  const auto* r = c.gameObject().getComponent<GraphicRaycaster>();
  return r && r->isActiveAndEnabled();
}

bool live(const GameObject& o) { return o.activeInHierarchy() && !o.destroyRequested(); }

// The nearest enabled Selectable on the object or a parent: the one a touch caught there reaches.
Selectable* handlerFor(const GameObject& o) {
  // A control that is enabled but not interactable is still returned, so it takes the touch
  // instead of passing it to a control further up.
  for (const GameObject* g = &o; g; g = g->parent())
    for (Selectable* s : g->getComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

// The tint of the button (on the image's object or a parent) that names the image as its graphic.
Color tintFor(const Image& image) {
  // The first button found that names the image decides; if that button is off, the image stays
  // untinted.
  for (const GameObject* g = &image.gameObject(); g; g = g->parent())
    for (const Button* b : g->getComponents<Button>())
      if (b->targetGraphic.get() == &image) return b->isActiveAndEnabled() ? b->tint() : Color::white();
  return Color::white();
}

// Negative scales swap corners, so they are sorted here to keep width and height from going
// negative.
UiRect normalized(Vec2 a, Vec2 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Two opposite corners are enough, because a frame has an offset and a scale but no rotation.
UiRect mapRect(const UiFrame& f, const UiRect& local) {
  return normalized(f.toCanvas(local.min()), f.toCanvas(local.max()));
}

std::string point(Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return buf;
}

bool isWithin(const GameObject* o, const GameObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

UiRect UiFrame::canvasRect() const { return mapRect(*this, local); }

UiSystem& uiOf(const Component& c) {
  UiSystem* ui = c.world().system<UiSystem>();
  if (!ui) throw std::logic_error("ui: the world has no interface system (is engine/ui linked in?)");
  return *ui;
}

UiSystem::UiSystem(World& world) : System(world), measurer_(std::make_shared<SimpleTextMeasurer>()) {}

void UiSystem::setScreenSize(int width, int height) {
  // At least one pixel each way, so canvas sizes derived from the screen do not become zero.
  screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

void UiSystem::setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  // Null brings the estimate back, so measurerFor() can rely on measurer_ being set.
  measurer_ = measurer ? std::move(measurer) : std::make_shared<SimpleTextMeasurer>();
}

void UiSystem::setFontMeasurer(std::string font, std::shared_ptr<const TextMeasurer> measurer) {
  // Null removes the font's own measurer, and the font falls back to the general one.
  if (measurer)
    fontMeasurers_[std::move(font)] = std::move(measurer);
  else
    fontMeasurers_.erase(font);
}

const TextMeasurer& UiSystem::measurerFor(std::string_view font) const {
  auto it = fontMeasurers_.find(font);
  return it != fontMeasurers_.end() ? *it->second : *measurer_;
}

// ---- geometry -------------------------------------------------------------------------------------

Canvas* UiSystem::rootCanvasOf(const GameObject& object) {
  Canvas* root = nullptr;
  // Each canvas found further up replaces the one before, so the outermost enabled canvas wins.
  for (const GameObject* g = &object; g; g = g->parent())
    if (Canvas* c = canvasOn(*g)) root = c;
  return root;
}

float UiSystem::canvasScale(const Canvas& canvas) const {
  // Only the root's scaler counts; one on a nested canvas is ignored. A canvas that is disabled,
  // with no enabled one above it, is taken as its own root.
  const Canvas* root = rootCanvasOf(canvas.gameObject());
  if (!root) root = &canvas;
  const auto* scaler = root->gameObject().getComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->scaleFor(screen_) : 1.0f;
}

UiFrame UiSystem::childFrame(const UiFrame& parent, const GameObject& child) {
  const auto* rt = child.getComponent<RectTransform>();
  // An object without a rectangle is transparent to layout: its children are placed as if they sat
  // directly in its parent, and its own scale is ignored.
  if (!rt) return parent;
  const RectTransform::Placement p = rt->placeIn(parent.local);
  const Vec3 s = child.transform().localScale();
  UiFrame f;
  // The local origin is the pivot: a size of 200 by 100 with pivot (0.5, 0) starts at x -100 and y
  // 0.
  f.local = {-rt->pivot.x * p.size.x, -rt->pivot.y * p.size.y, p.size.x, p.size.y};
  // The pivot goes through the parent's frame, while the object's own scale joins only the scale
  // below. Scaling thus happens around the pivot and does not move it.
  f.offset = parent.toCanvas(p.pivotPosition);
  f.scale = parent.scale * Vec2{s.x, s.y};
  return f;
}

UiFrame UiSystem::frameOf(const GameObject& object) const {
  std::vector<const GameObject*> chain;
  for (const GameObject* g = &object; g; g = g->parent()) chain.push_back(g);
  // Without any canvas, the whole chain is placed in a frame of screen pixels.
  size_t next = chain.size();
  UiFrame f;
  f.local = {0, 0, screen_.x, screen_.y};
  // Walking from the top of the tree down, the first canvas met is the outermost, the same one
  // collect() starts from.
  for (size_t i = chain.size(); i-- > 0;)
    if (const Canvas* c = canvasOn(*chain[i])) {
      const float s = canvasScale(*c);
      // A screen 1920 wide at scale 2 gives a canvas 960 units wide.
      f.local = {0, 0, screen_.x / s, screen_.y / s};
      next = i;  // the canvas itself is the root frame
      break;
    }
  // The remaining ancestors are applied from the canvas down to the object, since each frame needs
  // its parent's.
  for (size_t i = next; i-- > 0;) f = childFrame(f, *chain[i]);
  return f;
}

UiRect UiSystem::canvasToScreen(const UiRect& r, float scale) const {
  // Canvas y runs up from the bottom and screen y down from the top, so the rectangle's upper edge
  // becomes its y. On a screen 1080 high at scale 2, a rectangle at y 0 with height 100 starts at
  // 1080 - 200 = 880.
  return {r.x * scale, screen_.y - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

Vec2 UiSystem::canvasToScreen(Vec2 p, float scale) const { return {p.x * scale, screen_.y - p.y * scale}; }

// ---- layout ---------------------------------------------------------------------------------------

std::vector<UiCanvasLayout> UiSystem::layout() const {
  std::vector<UiCanvasLayout> out;
  for (GameObject* r : world().roots()) collect(*r, out);
  // Hierarchy order already breaks ties: a later canvas draws over an earlier one.
  std::stable_sort(out.begin(), out.end(), [](const UiCanvasLayout& a, const UiCanvasLayout& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  return out;
}

void UiSystem::collect(GameObject& object, std::vector<UiCanvasLayout>& out) const {
  // An object that is inactive or about to be destroyed drops out with everything below it.
  if (!live(object)) return;
  if (Canvas* c = canvasOn(object)) {
    const float s = canvasScale(*c);
    out.push_back({c, c, s, receivesPointer(*c), {}});
    UiFrame root;
    // The root canvas fills the screen, and its own RectTransform plays no part.
    root.local = {0, 0, screen_.x / s, screen_.y / s};
    visit(object, root, out.size() - 1, out);
    // Canvases further down belong to visit(), which lays them out in this root's frame.
    return;
  }
  for (GameObject* child : object.children()) collect(*child, out);
}

// The canvas is passed as an index because `out` grows during the walk, and a reference into it
// could be left dangling.
void UiSystem::visit(GameObject& object, const UiFrame& frame, size_t canvas,
                     std::vector<UiCanvasLayout>& out) const {
  // The parent's elements go in before those of its children, so children draw over it.
  addElements(object, frame, out[canvas]);
  for (GameObject* child : object.children()) {
    if (!live(*child)) continue;
    const UiFrame cf = childFrame(frame, *child);
    size_t into = canvas;
    if (Canvas* nested = canvasOn(*child)) {
      // A nested canvas gets a list of its own, so its sortingOrder can move it as a whole, but it
      // keeps the root's scale. With equal orders it draws after everything in the enclosing
      // canvas, including siblings that come later in the tree.
      out.push_back({nested, out[canvas].rootCanvas, out[canvas].scale, receivesPointer(*nested), {}});
      into = out.size() - 1;
    }
    visit(*child, cf, into, out);
  }
}

void UiSystem::addElements(GameObject& object, const UiFrame& frame, UiCanvasLayout& into) const {
  const float s = into.scale;
  const Shadow* shadow = object.getComponent<Shadow>();
  // One shadow serves each drawable component on the same object.
  if (shadow && !shadow->enabled()) shadow = nullptr;
  for (const auto& c : object.components()) {
    if (c->destroyRequested() || !c->enabled()) continue;
    UiElement e;
    if (const auto* image = dynamic_cast<const Image*>(c.get())) {
      UiRect local = frame.local;
      const Sprite* sprite = image->sprite.get();
      if (image->preserveAspect && sprite && sprite->texture && local.width > 0 && local.height > 0) {
        // The size in texture pixels of the part the sprite shows; fabs allows for flipped
        // coordinates.
        const float sw = static_cast<float>(sprite->texture->width) * std::fabs(sprite->u1 - sprite->u0);
        const float sh = static_cast<float>(sprite->texture->height) * std::fabs(sprite->v1 - sprite->v0);
        if (sw > 0 && sh > 0) {
          const float aspect = sw / sh;
          float w = local.width, h = local.height;
          // The side that is too long gives way. A 64 by 32 sprite has aspect 2, so in a box of
          // 100 by 100 the height drops to 50; with a centred pivot the result starts at (-50,
          // -25).
          if (w / h > aspect)
            w = h * aspect;
          else
            h = w / aspect;
          // Keep the pivot (the local origin) at the same fractions of the fitted rectangle.
          const float px = -local.x / local.width, py = -local.y / local.height;
          local = {-px * w, -py * h, w, h};
        }
      }
      e.kind = UiElement::Kind::Image;
      e.component = image;
      e.rect = canvasToScreen(mapRect(frame, local), s);
      e.color = multiply(image->color, tintFor(*image));
      e.raycastTarget = image->raycastTarget;
      // Clamped again, because the field can be written without going through setFillAmount().
      e.fillAmount = std::isnan(image->fillAmount) ? 0.0f : std::clamp(image->fillAmount, 0.0f, 1.0f);
    } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
      e = textElement(*text, frame, s);
    } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
      // A particle effect on an interface object draws with its canvas, in canvas units.
      if (ps->particles().empty()) continue;
      e.kind = UiElement::Kind::Particles;
      e.component = ps;
      e.rect = canvasToScreen(frame.canvasRect(), s);
      e.color = ps->color;
      e.particleScale = {frame.scale.x * s, frame.scale.y * s};
    } else {
      continue;
    }
    e.object = &object;
    if (shadow) {
      e.shadow = shadow;
      // The y distance changes sign because screen y runs downwards.
      e.shadowOffset = {shadow->effectDistance.x * frame.scale.x * s,
                        -shadow->effectDistance.y * frame.scale.y * s};
    }
    into.elements.push_back(std::move(e));
  }
}

bool UiSystem::setLanguage(const std::string& code) {
  std::string error;
  auto c = textCatalogue(world().contentDir(), code, error);
  if (!c) {
    world().log().warn("ui: language " + code + ": " + error + "; texts stay in " +
                       (language_.empty() ? std::string("English") : language_));
    return false;
  }
  // Code and catalogue change together, and only after a successful load, so a failure keeps the
  // language in use.
  language_ = code;
  catalogue_ = std::move(c);
  return true;
}

std::string UiSystem::translate(std::string_view english) const {
  return catalogue_ ? catalogue_->translate(english) : std::string(english);
}

std::string UiSystem::shownText(const Text& text) const { return translate(text.text); }

int UiSystem::fontSizeFor(const Text& text, const std::string& shown, Vec2 box) const {
  if (!text.resizeTextForBestFit) return text.fontSize;
  // The translated text is what gets fitted, so the same Text can resolve to different sizes in
  // different languages.
  return bestFitSize(measurerFor(text.font), shown, box, text.resizeTextMinSize, text.resizeTextMaxSize);
}

int UiSystem::resolvedFontSize(const Text& text) const {
  // Uses the same box and the same text as textElement(), so the answer agrees with what is drawn.
  return fontSizeFor(text, shownText(text), frameOf(text.gameObject()).local.size());
}

UiElement UiSystem::textElement(const Text& text, const UiFrame& frame, float scale) const {
  UiElement e;
  e.kind = UiElement::Kind::Text;
  e.component = &text;
  e.rect = canvasToScreen(frame.canvasRect(), scale);
  e.color = text.color;
  e.raycastTarget = text.raycastTarget;
  const UiRect box = frame.local;
  const std::string shown = shownText(text);
  e.fontSize = fontSizeFor(text, shown, box.size());
  // Lines are wrapped in canvas units at fontSize; this is the height in screen pixels after the
  // canvas scale and the object's own. fabs keeps it positive for a mirrored object.
  e.pixelFontSize = static_cast<float>(e.fontSize) * scale * std::fabs(frame.scale.y);
  const WrappedText wrapped = wrapText(measurerFor(text.font), shown, e.fontSize, box.width);

  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  // Negative when the text is taller than its box; it then spills over below, on both sides or
  // above, depending on the row.
  const float spare = box.height - wrapped.height();
  // The upper edge of the first line. With a box from -50 to 50 and 40 units of text in the middle
  // row, spare is 60 and top is 50 - 30 = 20.
  const float top = box.y + box.height - (row == 0 ? 0 : row == 1 ? spare * 0.5f : spare);
  for (size_t i = 0; i < wrapped.lines.size(); ++i) {
    const float w = wrapped.widths[i];
    const float x = box.x + (column == 0 ? 0 : column == 1 ? (box.width - w) * 0.5f : box.width - w);
    // Canvas y points up, so each line's lower edge lies one more line height below top.
    const float y = top - wrapped.lineHeight * static_cast<float>(i + 1);
    e.lines.push_back(
        {wrapped.lines[i], canvasToScreen(mapRect(frame, {x, y, w, wrapped.lineHeight}), scale)});
  }
  return e;
}

// ---- hit-testing ----------------------------------------------------------------------------------

std::optional<UiHit> UiSystem::raycast(Vec2 screenPoint) const { return raycastIn(layout(), screenPoint); }

namespace {
// The last element drawn (top-most) that `match` takes, with its canvas: one walk for touches and
// for sight.
template <class Match>
std::pair<const UiElement*, const UiCanvasLayout*> topmost(const std::vector<UiCanvasLayout>& canvases, Match match) {
  // Backwards through canvases and elements, because what is drawn last lies on top.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
    for (auto e = c->elements.rbegin(); e != c->elements.rend(); ++e)
      if (match(*c, *e)) return {&*e, &*c};
  return {nullptr, nullptr};
}
}  // namespace

std::optional<UiHit> UiSystem::raycastIn(const std::vector<UiCanvasLayout>& canvases, Vec2 screenPoint) {
  const auto [e, c] = topmost(canvases, [&](const UiCanvasLayout& canvas, const UiElement& element) {
    // All three conditions are part of the match, so an element that fails one lets the touch
    // through to what lies beneath.
    return canvas.receivesPointer && element.raycastTarget && element.rect.contains(screenPoint);
  });
  if (!e) return std::nullopt;
  // The handler can be null: a plain image with raycastTarget still catches the touch and blocks
  // whatever is under it.
  return UiHit{e->object, handlerFor(*e->object), c->canvas};
}

const UiElement* UiSystem::drawnAt(const std::vector<UiCanvasLayout>& canvases, Vec2 screenPoint) {
  // Goes by what can be seen, so raycastTarget and the raycaster play no part. Text counts only
  // where its lines are, not over its whole box. The pointer returned points into `canvases` and
  // lives no longer than that list.
  return topmost(canvases, [&](const UiCanvasLayout&, const UiElement& e) {
    if (e.color.a <= 0) return false;
    if (e.kind == UiElement::Kind::Image) return e.rect.contains(screenPoint);
    if (e.kind == UiElement::Kind::Text)
      return std::any_of(e.lines.begin(), e.lines.end(), [&](const UiTextLine& l) { return l.rect.contains(screenPoint); });
    return false;  // particles
  }).first;
}

bool UiSystem::reaches(const UiHit& hit, const GameObject& object) {
  const Selectable* own = handlerFor(object);
  // A hit counts on the object itself, on anything below it, or on something served by the same
  // control, such as the background of a button when the object is its label.
  return isWithin(hit.object, object) || (own && hit.handler == own);
}

std::array<UiSystem::ProbePoint, 5> UiSystem::probePoints(const UiRect& r) {
  // The corner points sit a tenth of the size inside the edges: for a rectangle 200 wide at x 0
  // they are at 20 and 180. Smaller y is the top here, as on the screen.
  const float ix = 0.1f * r.width, iy = 0.1f * r.height;
  return {{{"centre", r.center()},
           {"top left", {r.x + ix, r.y + iy}},
           {"top right", {r.x + r.width - ix, r.y + iy}},
           {"bottom left", {r.x + ix, r.y + r.height - iy}},
           {"bottom right", {r.x + r.width - ix, r.y + r.height - iy}}}};
}

std::optional<UiRect> UiSystem::screenRectOf(const GameObject& object) const {
  // No value means the object is inactive, being destroyed or under no enabled canvas. A rectangle
  // may still lie off the screen, so callers that need it visible must check.
  if (!live(object)) return std::nullopt;
  const Canvas* root = rootCanvasOf(object);
  if (!root) return std::nullopt;
  return canvasToScreen(frameOf(object).canvasRect(), canvasScale(*root));
}

std::optional<Vec2> UiSystem::screenCenterOf(const GameObject& object) const {
  auto r = screenRectOf(object);
  if (!r) return std::nullopt;
  return r->center();
}

bool UiSystem::tap(const GameObject& object) {
  Log& log = world().log();
  const std::string what = "ui: tap on \"" + object.path() + "\"";
  const auto center = screenCenterOf(object);
  if (!center) {
    log.warn(what + " failed: it is not active on an active canvas");
    return false;
  }
  if (!UiRect{0, 0, screen_.x, screen_.y}.contains(*center)) {
    log.warn(what + " failed: its centre " + point(*center) + " is off the screen");
    return false;
  }
  // Tried out against the present layout so that a failure can be explained in the log; the events
  // queued below are hit-tested again when they are handled.
  const auto hit = raycast(*center);
  if (!hit) {
    log.warn(what + " failed: nothing catches a touch at " + point(*center) +
             " (no image or text with raycastTarget there, or its canvas has no GraphicRaycaster)");
    return false;
  }
  if (!reaches(*hit, object)) {
    log.warn(what + " failed: \"" + hit->object->path() + "\" catches the touch at " + point(*center));
    return false;
  }
  Input& input = world().input();
  // Down and up share one pointer id, which is how handle() pairs them. Returning true means the
  // tap was queued, not that a click has already happened.
  input.pushPointer({PointerEvent::Type::Down, *center, kTapPointer});
  input.pushPointer({PointerEvent::Type::Up, *center, kTapPointer});
  log.info(what + " at " + point(*center) + ", caught by \"" + hit->object->path() + "\"");
  return true;
}

// ---- pointer events -------------------------------------------------------------------------------

void UiSystem::inputPhase() {
  // Shortcuts run first, so the pointer events of the same frame meet the interface as the keys
  // left it.
  workShortcuts();
  for (const PointerEvent& e : world().input().takePointerEvents()) handle(e);
}

void UiSystem::addShortcut(KeyShortcut& shortcut) {
  // A component that is enabled again is already in the list. Disabling does not take it out,
  // which is why workShortcuts() checks each one's state before using it.
  for (const Handle<KeyShortcut>& h : shortcuts_)
    if (h.get() == &shortcut) return;
  shortcuts_.emplace_back(&shortcut);
}

// Keys act as taps at their buttons' centres: down presses, up releases (a click when the tap
// still reaches the button there), through the same handling as a pointer. A button whose panel is
// away is pressed and released directly, since no tap can reach it.
void UiSystem::workShortcuts() {
  Input& in = world().input();
  // Each key has a pointer id of its own, so several keys can be held at once without ending each
  // other's presses.
  auto pointer = [](Key k) { return kKeyPointer + static_cast<int>(k); };
  // Switched on and interactable, and not hidden itself: only its panel may be away.
  auto usable = [](const Selectable* s) {
    return s && s->enabled() && s->interactable && s->gameObject().activeSelf() && !s->gameObject().destroyRequested();
  };
  // Releases come before new presses. A key that is no longer held counts as released even if its
  // keyUp was not seen, so a press cannot get stuck.
  for (auto it = keyPresses_.begin(); it != keyPresses_.end();) {
    if (in.keyUp(it->first) || !in.key(it->first)) {
      handle({PointerEvent::Type::Up, it->second, pointer(it->first)});
      it = keyPresses_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = awayPresses_.begin(); it != awayPresses_.end();) {
    if (in.keyUp(it->first) || !in.key(it->first)) {
      if (Selectable* s = it->second.get()) {
        // A direct release has no position to test, so whether it clicks depends on the button
        // still being usable.
        const bool click = usable(s);
        world().guarded("ui key up", s, [&] { s->pointerUp({pointer(it->first), {}, {}}, click); });
      }
      it = awayPresses_.erase(it);
    } else {
      ++it;
    }
  }
  // Sweeping comes after the releases, so a held key is let go even when the last shortcut is
  // gone.
  std::erase_if(shortcuts_, [](const Handle<KeyShortcut>& h) { return !h; });
  if (shortcuts_.empty()) return;
  const UiRect screen{0, 0, screen_.x, screen_.y};
  // Where a tap at the object's centre reaches `target`: the centre, else nothing.
  auto reach = [&](const GameObject& object, const Selectable* target) -> std::optional<Vec2> {
    const auto centre = screenCenterOf(object);
    if (!target || !target->isInteractable() || !centre || !screen.contains(*centre)) return std::nullopt;
    const auto hit = raycast(*centre);
    if (!hit || hit->handler != target) return std::nullopt;  // covered, or off screen
    return centre;
  };
  bool anyDown = false;
  // The layout and ranking below are needed only in a frame where some key goes down.
  for (size_t k = 0; k < static_cast<size_t>(Key::Count) && !anyDown; ++k) anyDown = in.keyDown(static_cast<Key>(k));
  if (!anyDown) return;
  // Two buttons on screen may share a key (Esc closes a panel, and pauses): the one drawn on top
  // works it, as the panel over the HUD would take a tap.
  std::unordered_map<const GameObject*, int> drawn;
  int order = 0;
  // An object with several elements keeps the number of its last one, the one nearest the top.
  for (const UiCanvasLayout& c : layout())
    for (const UiElement& e : c.elements) drawn[e.object] = order++;
  std::vector<std::pair<int, Handle<KeyShortcut>>> ranked;  // a click may add or end some
  for (const Handle<KeyShortcut>& h : shortcuts_) {
    const GameObject* worked = h->button.get() ? h->button.get() : &h->gameObject();
    auto at = drawn.find(worked);
    // Ranked by the button worked rather than by the shortcut's own object. A button that draws
    // nothing gets -1 and comes after those that are drawn.
    ranked.emplace_back(at == drawn.end() ? -1 : at->second, h);
  }
  // Top-most first; equal ranks keep the order in which the shortcuts were added.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::array<bool, static_cast<size_t>(Key::Count)> taken{};
  for (const auto& [rank, h] : ranked) {
    // The handle is tested on each round because the press just made may have destroyed the
    // shortcut.
    for (size_t i = 0; h && i < h->parsedKeys().size(); ++i) {
      KeyShortcut& s = *h.get();
      const Key k = s.parsedKeys()[i];
      // A key works one shortcut per frame, and none while an earlier press of it is still waiting
      // for its release.
      if (!in.keyDown(k) || taken[static_cast<size_t>(k)] || keyPresses_.count(k) || awayPresses_.count(k) ||
          !s.isActiveAndEnabled())
        continue;
      // The shortcut's own object must be open to a tap even when it works another button, so a
      // panel covering it silences the key.
      auto centre = reach(s.gameObject(), handlerFor(s.gameObject()));
      if (!centre) continue;
      Selectable* away = nullptr;
      const GameObject* worked = &s.gameObject();
      if (GameObject* b = s.button.get()) {
        Selectable* target = b->getComponent<Selectable>();
        if (!usable(target)) continue;
        worked = b;
        centre = reach(*b, target);
        if (!centre) {
          const auto at = screenCenterOf(*b);
          // Only a button with no place on the screen counts as away; a covered one is left alone,
          // as a tap would be stopped too.
          if (at && screen.contains(*at)) continue;  // on screen, and covered
          away = target;
        }
      }
      // Claimed before the press, so the shortcuts further down the ranking skip this key whatever
      // the press does.
      taken[static_cast<size_t>(k)] = true;
      in.markTaken(k);
      world().log().info("ui: key " + std::string(keyInfo(k).name) + " works \"" + worked->path() + "\"" +
                         (away ? " (its panel is away)" : ""));
      if (away) {
        const Handle<Selectable> held(away);  // the press may end it
        world().guarded("ui key down", away, [&] { away->pointerDown({pointer(k), {}, {}}); });
        // A key still down is remembered and released in a later frame; one already up is released
        // now, provided the button survived its press.
        if (in.key(k)) {
          awayPresses_[k] = held;
        } else if (Selectable* again = held.get()) {
          const bool click = usable(again);
          world().guarded("ui key up", again, [&] { again->pointerUp({pointer(k), {}, {}}, click); });
        }
        continue;
      }
      handle({PointerEvent::Type::Down, *centre, pointer(k)});
      if (in.key(k)) {
        // The point of the press is kept, so the release is tested there. If the button has moved
        // away or been covered by then, no click follows.
        keyPresses_[k] = *centre;
      } else {
        handle({PointerEvent::Type::Up, *centre, pointer(k)});  // pressed and let go within the frame
      }
    }
  }
}

UiPointer UiSystem::pointerFor(const PointerEvent& e, const Selectable& s) const {
  // An object with no place on the screen gets an empty rectangle, which a slider ignores.
  return {e.id, e.position, screenRectOf(s.gameObject()).value_or(UiRect{})};
}

void UiSystem::handle(const PointerEvent& e) {
  World& w = world();
  switch (e.type) {
    case PointerEvent::Type::Down: {
      // A second down without an up in between: let go of the first (a lost release).
      if (auto it = pressed_.find(e.id); it != pressed_.end()) {
        // The handle is copied and the entry erased before the callback runs, so the old press is
        // already gone if the callback leads back here. The release counts as no click.
        Handle<Selectable> old = it->second.target;
        pressed_.erase(it);
        if (Selectable* s = old.get())
          w.guarded("ui pointer up", s, [&] { s->pointerUp(pointerFor(e, *s), false); });
      }
      // Each event sees the layout as earlier events left it (a click may have opened a list).
      const auto hit = raycast(e.position);
      Selectable* s = hit ? hit->handler : nullptr;
      if (!s || !s->isInteractable()) return;  // caught (or not) and ignored
      // Kept as a handle because the control may be destroyed while it is held; later events then
      // find null.
      pressed_[e.id] = {Handle<Selectable>(s)};
      w.guarded("ui pointer down", s, [&] { s->pointerDown(pointerFor(e, *s)); });
      return;
    }
    case PointerEvent::Type::Move: {
      // Moves go to the control that was pressed, wherever the pointer is now, so a slider keeps
      // following outside its rectangle. Moves without a press are dropped.
      auto it = pressed_.find(e.id);
      if (it == pressed_.end()) return;
      Selectable* s = it->second.target.get();
      if (!s) {
        pressed_.erase(it);
        return;
      }
      // A control that stops being interactable gets no drags, but its press stays recorded until
      // the release.
      if (s->isInteractable()) w.guarded("ui pointer drag", s, [&] { s->pointerDrag(pointerFor(e, *s)); });
      return;
    }
    case PointerEvent::Type::Up: {
      auto it = pressed_.find(e.id);
      if (it == pressed_.end()) return;
      Handle<Selectable> target = it->second.target;
      pressed_.erase(it);
      Selectable* s = target.get();
      if (!s) return;
      const auto hit = raycast(e.position);
      // A click needs the release to land on the same control while it is still interactable.
      // Otherwise the control is still told of the release, with click false, so it can end its
      // pressed state.
      const bool click = hit && hit->handler == s && s->isInteractable();
      w.guarded("ui pointer up", s, [&] { s->pointerUp(pointerFor(e, *s), click); });
      return;
    }
  }
}

}  // namespace rh
