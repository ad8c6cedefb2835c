// SPDX-License-Identifier: MIT
#include "game/shell/controls_page.h"

#include <algorithm>

#include "game/shell/key_bindings.h"
#include "game/shell/key_layout.h"
#include "platform/world.h"

namespace rh {

namespace {
// Lists the bindable game keys of one device a page at a time and takes a row through rebinding.
// Choose() marks a row as waiting and turns key capture on; update() polls for the captured key,
// hands it to keys::rebind() and turns the result into a message. show() redraws everything from
// pad_, page_ and waiting_. Because waiting_ is a row slot on the current page and not an entry
// index, changing page or list stops the wait first. keyOf() relies on each name in kBindable
// being known to keyByName().
Key keyOf(size_t entry) { return *keyByName(keys::kBindable[entry].key); }
std::string fill(std::string_view pattern, const std::string& part) {
  std::string s(pattern);
  // The pattern must contain "{}", as replace() throws when find() has no match. "Saved: {}" with
  // "W" gives "Saved: W".
  return s.replace(s.find("{}"), 2, part);
}
}  // namespace

// The device is judged by the game key itself, not by what is bound to it, so rebinding never
// moves an entry to the other list.
std::vector<size_t> ControlsPage::entries() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < std::size(keys::kBindable); ++i)
    if (isPadButton(keyOf(i)) == pad_) out.push_back(i);
  return out;
}

int ControlsPage::pages() const {
  // At least 1, so that a page without rows does not divide by zero. The division rounds up: 23
  // entries on 5 rows give 27 / 5 = 5 pages.
  const size_t perPage = std::max<size_t>(1, rows.size());
  return static_cast<int>((entries().size() + perPage - 1) / perPage);
}

void ControlsPage::onEnable() {
  waiting_ = -1;
  say("");
  show();
}

void ControlsPage::onDisable() { stopWaiting(); }

void ControlsPage::say(std::string message, std::string detail) {
  if (messageText) messageText->text = std::move(message);
  if (detailText) detailText->text = std::move(detail);
}

void ControlsPage::stopWaiting() {
  // Capture is let go only when a row here was waiting, so stopping an idle page leaves the
  // input's capture state alone.
  if (waiting_ >= 0) world().input().setCapturing(false);
  waiting_ = -1;
}

void ControlsPage::show() {
  // An empty list has 0 pages, and the inner max then keeps the upper bound at 0 instead of -1.
  page_ = std::clamp(page_, 0, std::max(0, pages() - 1));
  const std::vector<size_t> list = entries();
  for (size_t slot = 0; slot < rows.size(); ++slot) {
    // With 5 rows, slot 1 of page_ 2 shows entry 11.
    const size_t at = static_cast<size_t>(page_) * rows.size() + slot;
    const bool used = at < list.size();
    if (rows[slot]) rows[slot]->setActive(used);
    if (!used) continue;
    const keys::Bindable& b = keys::kBindable[list[at]];
    if (slot < actionTexts.size() && actionTexts[slot]) actionTexts[slot]->text = std::string(b.text);
    if (slot < keyTexts.size() && keyTexts[slot])
      keyTexts[slot]->text = static_cast<int>(slot) == waiting_ ? (pad_ ? kPressButton : kPressKey)
                                                                : keys::keyText(keyOf(list[at]), {&world().input(), true});
  }
  if (pageText) pageText->text = std::to_string(page_ + 1) + " / " + std::to_string(std::max(1, pages()));
  if (keyboardTab) keyboardTab->color = pad_ ? kDimTab : kLitTab;
  if (padTab) padTab->color = pad_ ? kLitTab : kDimTab;
}

void ControlsPage::Choose(int row) {
  const std::vector<size_t> list = entries();
  // A negative row is raised to 0 before the cast, which would otherwise wrap to a huge index; the
  // next line still rejects it by its real value.
  const size_t at = static_cast<size_t>(page_) * rows.size() + static_cast<size_t>(std::max(0, row));
  if (row < 0 || static_cast<size_t>(row) >= rows.size() || at >= list.size()) return;
  if (waiting_ == row) {  // a second click gives up
    stopWaiting();
    say("");
    show();
    return;
  }
  // Another row may be waiting; its wait ends here before this one takes over.
  stopWaiting();
  waiting_ = row;
  world().input().setCapturing(true);
  say(pad_ ? kWaitButton : kWaitKey);
  show();
}

void ControlsPage::update() {
  if (waiting_ < 0) return;
  Input& in = world().input();
  if (!in.capturing()) in.setCapturing(true);  // something else let go of it
  const std::optional<Key> pressed = in.takeCaptured();
  if (!pressed) return;
  const std::vector<size_t> list = entries();
  const size_t at = static_cast<size_t>(page_) * rows.size() + static_cast<size_t>(waiting_);
  if (at >= list.size()) {
    stopWaiting();
    return;
  }
  const Key key = keyOf(list[at]);
  const keys::Rebinding r = keys::rebind(world(), key, *pressed);
  using R = keys::Rebinding::Result;
  const std::string name = layoutLabel(*pressed);
  switch (r.result) {
    case R::WrongDevice:
      // Keep waiting: the player pressed on the other device.
      say(pad_ ? kWantButton : kWantKey);
      // Returning instead of breaking skips stopWaiting(), so capture stays on and the next press
      // is tried for the same row.
      return;
    case R::Taken: {
      std::string holder;
      for (const keys::Bindable& b : keys::kBindable)
        if (keyByName(b.key) == r.holder) holder = std::string(b.text);
      say(fill(kTaken, name), holder);
      break;
    }
    case R::Bound: say(fill(kSaved, name)); break;
    case R::Unchanged:
    case R::NotBindable: say(""); break;
  }
  // The wait has to end before show(), or the row would go on showing its prompt instead of the
  // key.
  stopWaiting();
  show();
}

void ControlsPage::showList(bool pad, int page) {
  stopWaiting();
  const bool sameList = pad == pad_;
  pad_ = pad;
  const int n = std::max(1, pages());
  // Adding n handles the negative remainder: with 5 pages, page -1 gives (-1 + 5) % 5 = 4, the
  // last one. A change of list starts at its first page.
  page_ = sameList ? ((page % n) + n) % n : 0;
  say("");
  show();
}

void ControlsPage::ShowKeyboard() { showList(false, 0); }
void ControlsPage::ShowController() { showList(true, 0); }
void ControlsPage::NextPage() { showList(pad_, page_ + 1); }
void ControlsPage::PreviousPage() { showList(pad_, page_ - 1); }

void ControlsPage::Defaults() {
  stopWaiting();
  keys::resetBindings(world());
  say(kDefaults);
  show();
}

}  // namespace rh

using rh::ControlsPage;
RH_COMPONENT(ControlsPage) {
  t.field("rows", &ControlsPage::rows);
  t.field("actionTexts", &ControlsPage::actionTexts);
  t.field("keyTexts", &ControlsPage::keyTexts);
  t.field("pageText", &ControlsPage::pageText);
  t.field("messageText", &ControlsPage::messageText);
  t.field("detailText", &ControlsPage::detailText);
  t.field("keyboardTab", &ControlsPage::keyboardTab);
  t.field("padTab", &ControlsPage::padTab);
  t.method("Choose", &ControlsPage::Choose);
  t.method("ShowKeyboard", &ControlsPage::ShowKeyboard);
  t.method("ShowController", &ControlsPage::ShowController);
  t.method("NextPage", &ControlsPage::NextPage);
  t.method("PreviousPage", &ControlsPage::PreviousPage);
  t.method("Defaults", &ControlsPage::Defaults);
}
