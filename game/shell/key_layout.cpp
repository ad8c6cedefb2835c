// SPDX-License-Identifier: MIT
#include "game/shell/key_layout.h"

#include <algorithm>

#include "platform/input.h"

namespace rh::keys {

namespace {

const Action* find(std::string_view action) {
  for (const Action& a : kActions)
    if (a.action == action) return &a;
  return nullptr;
}

std::string labels(std::string_view action, bool pad) {
  std::string out;
  if (const Action* a = find(action))
    for (std::string_view name : a->keys) {
      auto k = name.empty() ? std::nullopt : keyByName(name);
      if (!k || isPadButton(*k) != pad) continue;
      if (!out.empty()) out += ", ";
      out += keyInfo(*k).label;
    }
  return out;
}

}  // namespace

std::vector<std::string> keysFor(std::initializer_list<std::string_view> actions) {
  std::vector<std::string> out;
  for (std::string_view action : actions)
    if (const Action* a = find(action))
      for (std::string_view name : a->keys)
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.emplace_back(name);
  return out;
}

std::string keyboardText(std::string_view action) { return labels(action, false); }
std::string padText(std::string_view action) { return labels(action, true); }

std::vector<CardRow> cardRows(std::initializer_list<std::string_view> actions) {
  std::vector<CardRow> out;
  for (const Driving& d : kDriving) out.push_back({std::string(d.text), std::string(d.keyboard), std::string(d.pad)});
  for (std::string_view action : actions)
    if (const Action* a = find(action)) out.push_back({std::string(a->text), keyboardText(action), padText(action)});
  return out;
}

std::vector<CardRow> allRows() {
  std::vector<CardRow> rows;
  for (const Driving& d : kDriving) rows.push_back({std::string(d.text), std::string(d.keyboard), std::string(d.pad)});
  for (const Action& a : kActions) rows.push_back({std::string(a.text), keyboardText(a.action), padText(a.action)});
  return rows;
}

std::string helpText() {
  // Columns by characters on screen, not bytes: the arrows take three bytes each.
  auto pad = [](std::string& s, size_t column) {
    size_t width = 0;
    for (unsigned char c : s) width += (c & 0xc0) != 0x80;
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
  for (const Driving& d : kDriving) out += row(d.text, d.keyboard, d.pad);
  for (const Action& a : kActions) out += row(a.text, keyboardText(a.action), padText(a.action));
  return out;
}

}  // namespace rh::keys
