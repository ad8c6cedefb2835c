// SPDX-License-Identifier: MIT
// Drop-down lists: the current option, and the list of entries built from ordinary interface
// objects when it opens.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"
#include "platform/ui_dropdown.h"
#include "platform/world.h"

namespace rh {

namespace {
// Above the canvas the list opens in, whatever else shares its sorting order.
constexpr int kListOrderLift = 30000;
constexpr float kLabelInset = 10;  // canvas units on each side of an entry's text
const Color kCurrentEntry{0.85f, 0.85f, 0.85f, 1};

RectTransform* addRect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 sizeDelta) {
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = sizeDelta;
  return rt;
}
}  // namespace

int Dropdown::clamped(int v) const {
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int v) {
  const int c = clamped(v);
  const bool changed = c != value;
  value = c;
  refreshShownValue();
  if (changed) onValueChanged.invoke({Value::ofInt(value)});
}

void Dropdown::setValueWithoutNotify(int v) {
  value = clamped(v);
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  if (Text* caption = captionText.get()) {
    const int v = clamped(value);
    caption->setText(options.empty() ? std::string() : options[static_cast<size_t>(v)]);
  }
}

void Dropdown::awake() { setValueWithoutNotify(value); }

void Dropdown::pointerUp(const UiPointer&, bool click) {
  if (!click) return;
  if (isExpanded())
    hide();
  else
    show();
}

void Dropdown::show() {
  if (isExpanded() || options.empty()) return;
  GameObject& self = gameObject();
  Canvas* root = UiSystem::rootCanvasOf(self);
  if (!root || !self.activeInHierarchy()) {
    log().warn("ui: drop-down \"" + self.path() + "\" cannot open: it is not on an active canvas");
    return;
  }
  World& w = world();
  UiSystem& ui = uiOf(*this);
  const Canvas* nearest = self.getComponentInParent<Canvas>();
  const int order = (nearest ? nearest->sortingOrder : root->sortingOrder) + kListOrderLift;

  // A transparent screen-wide catcher just under the list: a tap beside the list closes it and
  // reaches nothing below.
  GameObject* blocker = w.createObject("Blocker", &root->gameObject());
  blocker->setActive(false);
  addRect(blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  blocker->addComponent<Canvas>()->sortingOrder = order - 1;
  blocker->addComponent<GraphicRaycaster>();
  blocker->addComponent<Image>()->color = Color::clear();
  auto* catcher = blocker->addComponent<DropdownItem>();
  catcher->index = -1;
  catcher->dropdown = this;

  // The list: one entry as tall as the control per option, below it, or above it when the
  // screen has no room below and does above.
  const UiFrame frame = ui.frameOf(self);
  const float itemHeight = frame.local.height > 0 ? frame.local.height : 30;
  const float listHeight = itemHeight * static_cast<float>(options.size());
  const UiRect onCanvas = frame.canvasRect();
  const float canvasHeight = ui.frameOf(root->gameObject()).local.height;
  const float drawnHeight = listHeight * std::fabs(frame.scale.y);
  const bool upward =
      onCanvas.y - drawnHeight < 0 && onCanvas.y + onCanvas.height + drawnHeight <= canvasHeight;

  GameObject* list = w.createObject("Dropdown List", &self);
  list->setActive(false);
  const float edge = upward ? 1.0f : 0.0f;
  addRect(list, {0, edge}, {1, edge}, {0.5f, upward ? 0.0f : 1.0f}, {0, 0}, {0, listHeight});
  list->addComponent<Canvas>()->sortingOrder = order;
  list->addComponent<GraphicRaycaster>();
  list->addComponent<Image>()->raycastTarget = false;  // the entries tile it and take the taps

  const Text* caption = captionText.get();
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = w.createObject("Item " + std::to_string(i), list);
    addRect(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, -itemHeight * static_cast<float>(i)}, {0, itemHeight});
    item->addComponent<Image>()->color = static_cast<int>(i) == value ? kCurrentEntry : Color::white();
    auto* entry = item->addComponent<DropdownItem>();
    entry->index = static_cast<int>(i);
    entry->dropdown = this;
    GameObject* label = w.createObject("Label", item);
    addRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * kLabelInset, 0});
    auto* text = label->addComponent<Text>();
    text->text = options[i];
    text->alignment = Text::Alignment::MiddleLeft;
    if (caption) {
      text->font = caption->font;
      text->fontSize = caption->fontSize;
      text->color = caption->color;
    }
  }
  blocker->setActive(true);
  list->setActive(true);
  list_ = list;
  blocker_ = blocker;
}

void Dropdown::hide() {
  for (Handle<GameObject>* h : {&list_, &blocker_}) {
    if (GameObject* o = h->get(); o && !o->destroyRequested()) {
      o->setActive(false);  // gone from layout and touches at once, deleted at the end of the frame
      world().destroy(o);
    }
    *h = nullptr;
  }
}

void DropdownItem::pointerUp(const UiPointer&, bool click) {
  Dropdown* d = dropdown.get();
  if (!click || !d) return;
  if (index >= 0) d->setValue(index);
  d->hide();
}

RH_COMPONENT(Dropdown) {
  t.inherit<Selectable>();
  t.field("options", &Dropdown::options);
  t.field("value", &Dropdown::value);
  t.field("captionText", &Dropdown::captionText);
  t.field("onValueChanged", &Dropdown::onValueChanged);
  t.method("setValue", &Dropdown::setValue);
  t.method("setValueWithoutNotify", &Dropdown::setValueWithoutNotify);
  t.method("show", &Dropdown::show);
  t.method("hide", &Dropdown::hide);
}

RH_COMPONENT(DropdownItem) {
  t.inherit<Selectable>();
  t.field("index", &DropdownItem::index);
  t.field("dropdown", &DropdownItem::dropdown);
}

}  // namespace rh
