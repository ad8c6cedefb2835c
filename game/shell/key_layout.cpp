// SPDX-License-Identifier: MIT
#include "game/shell/key_layout.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/ui_language.h"

namespace rh::keys {

namespace {

// The pointer is into the constant table, so it stays valid; callers turn null into an empty
// result.
const Action* find(std::string_view action) {
  for (const Action& a : kActions)
    if (a.action == action) return &a;
  return nullptr;
}

// Picks one device's keys out of a mixed list. For "pause" the names are escape, p, pad_start and
// pad_b: with pad false the first two are labelled, with pad true the last two. Unused places in
// the array are empty names and are skipped, and the separator goes in only once something has
// been written.
std::string labels(const std::array<std::string_view, 4>& keys, bool pad, Naming naming, const char* separator = ", ") {
  std::string out;
  for (std::string_view name : keys) {
    auto k = name.empty() ? std::nullopt : keyByName(name);
    // The device is tested on the game's key, not on the physical one bound to it. Rebinding
    // refuses a key of the other device, so the label still lands in the right column.
    if (!k || isPadButton(*k) != pad) continue;
    if (!out.empty()) out += separator;
    out += keyText(*k, naming);
  }
  return out;
}

std::string labels(std::string_view action, bool pad, Naming naming) {
  const Action* a = find(action);
  return a ? labels(a->keys, pad, naming) : std::string();
}

// The driving keys as the card has always shown them: "W, ↑", "A D, ← →".
std::string drivingKeys(const Driving& d, Naming naming) {
  // An empty third name marks a row of plain alternatives, joined by commas. With four names they
  // are two pairs that steer left and right, so each pair is joined by a space and the pairs by a
  // comma.
  if (d.keys[2].empty()) return labels(d.keys, false, naming);
  return labels({d.keys[0], d.keys[1]}, false, naming, " ") + ", " + labels({d.keys[2], d.keys[3]}, false, naming, " ");
}

// The controller column is the table's fixed text, since sticks and triggers are not among the
// bindable keys; naming affects the keyboard column only.
CardRow drivingRow(const Driving& d, Naming naming) {
  return {std::string(d.text), drivingKeys(d, naming), std::string(d.pad)};
}

}  // namespace

// The first mention of a name sets its place. For "back" then "pause" the result is escape, pad_b,
// p, pad_start: the second escape and pad_b are dropped.
std::vector<std::string> keysFor(std::initializer_list<std::string_view> actions) {
  std::vector<std::string> out;
  for (std::string_view action : actions)
    if (const Action* a = find(action))
      for (std::string_view name : a->keys)
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.emplace_back(name);
  return out;
}

// The order matters: the binding is followed first, then the physical key is named, and only that
// finished label is translated.
std::string keyText(Key key, Naming naming) {
  const Key physical = naming.bindings ? naming.bindings->boundTo(key) : key;
  std::string label = naming.layout ? layoutLabel(physical) : std::string(keyInfo(physical).label);
  return naming.language ? ui::translate(*naming.language, label) : label;
}

std::string keyboardText(std::string_view action, Naming naming) { return labels(action, false, naming); }
std::string padText(std::string_view action, Naming naming) { return labels(action, true, naming); }

// An action the table doesn't know adds no row, while the driving rows are there even for an empty
// list.
std::vector<CardRow> cardRows(std::initializer_list<std::string_view> actions, Naming naming) {
  std::vector<CardRow> out;
  for (const Driving& d : kDriving) out.push_back(drivingRow(d, naming));
  for (std::string_view action : actions)
    if (const Action* a = find(action))
      out.push_back({std::string(a->text), keyboardText(action, naming), padText(action, naming)});
  return out;
}

std::vector<CardRow> allRows(Naming naming) {
  std::vector<CardRow> rows;
  for (const Driving& d : kDriving) rows.push_back(drivingRow(d, naming));
  for (const Action& a : kActions)
    rows.push_back({std::string(a.text), keyboardText(a.action, naming), padText(a.action, naming)});
  return rows;
}

// Compares the whole text exactly with the tables' own wording, so changing a text there also
// changes which rows refreshKeysCard can find.
std::optional<CardRow> rowFor(std::string_view text, Naming naming) {
  for (const Driving& d : kDriving)
    if (d.text == text) return drivingRow(d, naming);
  for (const Action& a : kActions)
    if (a.text == text) return CardRow{std::string(a.text), keyboardText(a.action, naming), padText(a.action, naming)};
  return std::nullopt;
}

std::string helpText(Naming naming) {
  // Columns by characters on screen, not bytes: the arrows take three bytes each.
  auto pad = [](std::string& s, size_t column) {
    size_t width = 0;
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, so only first bytes are
    // counted and an arrow adds 1, not 3.
    for (unsigned char c : s) width += (c & 0xc0) != 0x80;
    // "  Restart the level" is 19 wide and gets 17 spaces to reach column 36. Text that already
    // fills its column still gets one space, which also keeps the unsigned subtraction from
    // wrapping.
    s.append(column > width ? column - width : 1, ' ');
  };
  auto row = [&](std::string_view what, std::string_view keyboard, std::string_view controller) {
    std::string line = "  " + std::string(what);
    pad(line, 36);
    line += keyboard;
    pad(line, 56);
    return line + std::string(controller) + "\n";
  };
  std::string out = "Keys:";
  pad(out, 36);
  out += "keyboard";
  pad(out, 56);
  out += "game controller\n";
  for (const CardRow& r : allRows(naming)) out += row(r.text, r.keyboard, r.pad);
  return out;
}

}  // namespace rh::keys
