// SPDX-License-Identifier: MIT
// What the level generators in tools/ share: JSON values for vectors, objects, meshes, colliders
// and interface pieces, and a stable pretty printer, so a level file is the same byte for byte
// every run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play.h"
#include "engine/core/world_internals.h"
#include "game/session/objective_statement.h"
#include "game/session/typewriter.h"
#include "game/shell/key_layout.h"
#include "platform/math.h"
#include "platform/world.h"

namespace levels {

using json = nlohmann::ordered_json;

// Millimetres are enough, and keep the files stable.
inline json vec(rh::Vec3 v) {
  auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
  return json::array({r(v.x), r(v.y), r(v.z)});
}
inline json vec2(float x, float y) { return json::array({x, y}); }

inline json object(const std::string& name) { return json{{"name", name}}; }

inline json mesh(const std::string& model, std::vector<std::string> materials, bool shadow = false) {
  json m{{"type", "MeshRenderer"}, {"mesh", model}, {"materials", materials}};
  if (shadow) m["castShadow"] = true;
  return m;
}

inline json box(rh::Vec3 size, rh::Vec3 centre, bool trigger = false) {
  json b{{"type", "BoxCollider"}, {"size", vec(size)}, {"center", vec(centre)}};
  if (trigger) b["isTrigger"] = true;
  return b;
}

// Containers that fit on a line stay on one line.
inline void print(std::ostream& out, const json& j, int indent) {
  std::string flat = j.dump();
  if (flat.size() + static_cast<size_t>(indent) <= 108 || (!j.is_object() && !j.is_array())) {
    out << flat;
    return;
  }
  std::string pad(static_cast<size_t>(indent + 2), ' ');
  if (j.is_object()) {
    out << "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out << ",\n";
      first = false;
      out << pad << json(it.key()).dump() << ": ";
      print(out, it.value(), indent + 2);
    }
    out << "\n" << std::string(static_cast<size_t>(indent), ' ') << "}";
  } else {
    out << "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      if (i) out << ",\n";
      out << pad;
      print(out, j[i], indent + 2);
    }
    out << "\n" << std::string(static_cast<size_t>(indent), ' ') << "]";
  }
}

// Writes `header` (a comment naming the generator) and the JSON; false, with a message, on failure.
// The content folder a generator writes into: its one argument, else the source tree's. An
// option or a folder that is not there is refused with a usage line (nothing is written).
inline bool contentFolder(int argc, char** argv, const char* tool, std::filesystem::path& out) {
  out = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(RH_SOURCE_DIR) / "content";
  std::error_code ec;
  if (argc > 2 || (argc > 1 && argv[1][0] == '-') || !std::filesystem::is_directory(out / "scenes", ec)) {
    std::fprintf(stderr, "usage: %s [CONTENT_DIR]   (a content folder with scenes/; default: the source tree's)\n", tool);
    return false;
  }
  return true;
}

inline bool writeFile(const std::filesystem::path& file, const std::string& header, const json& j) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  if (!out) {
    std::cerr << "cannot write " << file << "\n";
    return false;
  }
  out << header;
  print(out, j, 0);
  out << "\n";
  return static_cast<bool>(out);
}

// ---- geometry of a route ----

// The unit vector of a heading on the ground (degrees, 0 = +Z, 90 = +X), and the one to its right.
inline rh::Vec3 dirOf(float headingDeg) {
  float h = headingDeg * rh::kDegToRad;
  return {std::sin(h), 0, std::cos(h)};
}
inline rh::Vec3 rightOf(float headingDeg) {
  float h = headingDeg * rh::kDegToRad;
  return {std::cos(h), 0, -std::sin(h)};
}

// A point of a route's middle line.
struct Sample {
  rh::Vec3 p;
  float heading = 0;     // direction of travel, degrees, 0 = +Z, 90 = +X
  bool arc = false;      // on an arc
  float inside = 0;      // +1 on an arc that turns right (inside is the +X side of the heading), -1 left
  bool reverse = false;  // reached backing up
  float along = 0;       // metres from the start
};

// The middle line of a route written as words: "S20" a straight of 20 m, "R45"/"L45" an arc of that
// many degrees at `radius` (sampled at its chords, so the points lie on the circle), "B" stop and
// back up (the direction of travel turns round where the vehicle stands); a point every `spacing`
// metres from `start`, heading +Z.
inline std::vector<Sample> tracePath(const std::string& route, float radius, float spacing = 0.5f,
                                     rh::Vec3 start = {0, 0, 0}) {
  std::vector<Sample> out;
  rh::Vec3 p = start;
  float heading = 0, along = 0;
  bool reverse = false;
  out.push_back({p, heading});
  std::istringstream in(route);
  std::string tok;
  while (in >> tok) {
    const char kind = tok[0];
    if (kind == 'B') {
      reverse = true;
      heading += 180;
      continue;
    }
    const float v = std::stof(tok.substr(1));
    if (kind == 'S') {
      const int n = static_cast<int>(std::round(v / spacing));
      for (int i = 0; i < n; ++i) {
        p = p + dirOf(heading) * spacing;
        along += spacing;
        out.push_back({p, heading, false, 0, reverse, along});
      }
    } else {
      const float sign = kind == 'R' ? 1.0f : -1.0f;
      const float length = radius * v * rh::kDegToRad;
      const int n = std::max(2, static_cast<int>(std::round(length / spacing)));
      const float step = sign * v / static_cast<float>(n);
      for (int i = 0; i < n; ++i) {
        const float mid = heading + step * 0.5f;
        const float chord = 2 * radius * std::sin(std::fabs(step) * 0.5f * rh::kDegToRad);
        p = p + dirOf(mid) * chord;
        heading += step;
        along += chord;
        out.push_back({p, heading, true, sign, reverse, along});
      }
    }
  }
  return out;
}

// ---- interface pieces ----

struct V2 {
  float x, y;
};

inline json rt(V2 aMin, V2 aMax, V2 pos, V2 size, V2 pivot = {0.5f, 0.5f}) {
  return json{{"type", "RectTransform"},
              {"anchorMin", vec2(aMin.x, aMin.y)},
              {"anchorMax", vec2(aMax.x, aMax.y)},
              {"pivot", vec2(pivot.x, pivot.y)},
              {"anchoredPosition", vec2(pos.x, pos.y)},
              {"sizeDelta", vec2(size.x, size.y)}};
}
inline json fill() { return rt({0, 0}, {1, 1}, {0, 0}, {0, 0}); }
inline json image(const char* sprite, const char* colour, bool raycast = true) {
  json i{{"type", "Image"}, {"color", colour}};
  if (sprite) i["sprite"] = sprite;
  if (!raycast) i["raycastTarget"] = false;
  return i;
}
inline json text(const std::string& s, int size, const char* colour, const char* align = "MiddleCenter") {
  return json{{"type", "Text"},          {"text", s},
              {"fontSize", size},        {"color", colour},
              {"alignment", align},      {"resizeTextForBestFit", true},
              {"resizeTextMinSize", 12}, {"resizeTextMaxSize", size}};
}
inline json shadow(bool on) {
  return json{
      {"type", "Shadow"}, {"effectColor", "#00000080"}, {"effectDistance", vec2(3, -4)}, {"enabled", on}};
}
inline json binding(const std::string& target, const std::string& component, const std::string& method,
                    json args = json::array()) {
  json b{{"target", target}, {"component", component}, {"method", method}};
  if (!args.empty()) b["args"] = args;
  return b;
}
inline json ref(const std::string& path) { return json{{"ref", path}}; }
inline json label(const std::string& name, const std::string& s, int size, const char* colour, json rect,
                  const char* align = "MiddleCenter") {
  json o = object(name);
  o["components"] = {rect, text(s, size, colour, align)};
  return o;
}

// ---- stars of a route level ----

// The countdown's "starTimes" of a route mode: for each level, the seconds left at a win that earn
// 3 stars and 2 stars, from the autopilot's drive of it. A drive up to a quarter slower than the
// autopilot's earns 3, up to 60 % slower 2, any later win 1. `used[i]` is the autopilot's seconds on
// level i, `slots` the countdown's seconds per slot (level index % 10).
inline std::vector<double> starTimes(const std::vector<double>& used, const std::vector<int>& slots) {
  std::vector<double> out;
  for (size_t i = 0; i < used.size(); ++i) {
    const double allowed = slots.empty() ? 0 : slots[i % slots.size()];
    const double three = std::max(0.0, allowed - used[i] * 1.25), two = std::max(0.0, allowed - used[i] * 1.6);
    out.push_back(std::round(three * 10) / 10);
    out.push_back(std::round(std::min(two, three) * 10) / 10);
  }
  return out;
}

// ---- a driving HUD's widgets ----

// A HUD's coin label that shows the wallet as it changes (CoinsLabel).
inline json followsCoins(json label) {
  label["components"].push_back(json{{"type", "CoinsLabel"}});
  return label;
}

// Who a HUD's buttons talk to: the component their panel buttons call, and the one that gives a
// pressed button its look (UIPressedEffect / UIReleaseEffect).
struct HudKit {
  std::string hudObject, hudComponent;
  std::string lookObject, lookComponent;
};

// The keys and controller buttons that work a button, from the game's one table of keys.
inline json& withKeys(json& o, std::initializer_list<std::string_view> actions) {
  o["components"].push_back(json{{"type", "KeyShortcut"}, {"keys", rh::keys::keysFor(actions)}});
  return o;
}
inline json withKeys(json&& o, std::initializer_list<std::string_view> actions) {
  withKeys(o, actions);
  return std::move(o);
}

// A rounded button with a label; presses shrink it.
inline json button(const HudKit& kit, const std::string& path, const std::string& caption, const char* colour,
                   json rect, json onClick, int fontSize = 30, const char* sprite = "gen:button") {
  json o = object(path.substr(path.rfind('/') + 1));
  json b{{"type", "Button"},
         {"onClick", onClick},
         {"onPress", {binding(kit.lookObject, kit.lookComponent, "UIPressedEffect", {levels::ref(path)})}},
         {"onRelease", {binding(kit.lookObject, kit.lookComponent, "UIReleaseEffect", {levels::ref(path)})}}};
  o["components"] = {rect, image(sprite, colour), b, shadow(false)};
  o["children"] = {label("Label", caption, fontSize, "#ffffff", fill())};
  return o;
}

// The way back to the road on the HUD object at `hud` (Canvas/Hud): the BackToRoad component the
// HUD carries, and its button, hidden until the vehicle is lost, below the clock.
inline json backToRoadWatch(const std::string& hud) {
  return json{{"type", "BackToRoad"}, {"button", hud + "/BackToRoad"}, {"clock", "TimeController"}};
}
inline json backToRoadButton(const HudKit& kit, const std::string& hud) {
  json b = button(kit, hud + "/BackToRoad", "BACK TO ROAD", "#f28c1c", rt({0.5f, 1}, {0.5f, 1}, {0, -150}, {380, 86}, {0.5f, 1}),
                  {binding(hud, "BackToRoad", "Recover")}, 34);
  withKeys(b, {"back_to_road"});
  b["active"] = false;
  return b;
}

// A driving pedal of the VehicleControls at `controls`: held while pressed.
inline json pedal(const HudKit& kit, const std::string& controls, const std::string& path, const std::string& caption,
                  const char* colour, json rect, const std::string& down, const std::string& up) {
  json o = object(path.substr(path.rfind('/') + 1));
  json b{{"type", "Button"},
         {"onPress",
          {binding(controls, "VehicleControls", down),
           binding(kit.lookObject, kit.lookComponent, "UIPressedEffect", {levels::ref(path)})}},
         {"onRelease",
          {binding(controls, "VehicleControls", up),
           binding(kit.lookObject, kit.lookComponent, "UIReleaseEffect", {levels::ref(path)})}}};
  o["components"] = {rect, image("gen:round", colour), b, shadow(false)};
  o["children"] = {label("Label", caption, 40, "#ffffff", fill())};
  return o;
}

// A card moves over (or shrinks) while an ad would cover it: the medium rectangle of a pause panel,
// the banner.
inline json keepClearOfAds() { return json{{"type", "KeepClearOfAds"}}; }

// A pause or result panel: a dimmed screen with a card and its title.
struct CardStyle {
  const char* colour = "#1d2b53f2";
  float width = 620, height = 520;
};
inline json panel(const std::string& name, const std::string& title, const char* titleColour, json body,
                  CardStyle style = {}) {
  json o = object(name);
  o["active"] = false;
  o["components"] = {fill(), image(nullptr, "#00000099"), json{{"type", "CoversHud"}}};
  json card = object("Card");
  card["components"] = {rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {style.width, style.height}),
                        image("gen:panel", style.colour), shadow(true), keepClearOfAds()};
  json header = object("Header");
  header["components"] = {rt({0.5f, 1}, {0.5f, 1}, {0, -10}, {style.width - 60, 96}, {0.5f, 1}),
                          image("gen:panel", titleColour)};
  header["children"] = {label("Title", title, 48, "#ffffff", fill())};
  json cardChildren = json::array({header});
  for (auto& b : body) cardChildren.push_back(b);
  card["children"] = cardChildren;
  o["children"] = {card};
  return o;
}

// The HUD objects a panel made by panel() hides while it shows (see CoversHud).
inline json& hideWhileShown(json& panel, const std::vector<std::string>& paths) {
  for (json& c : panel["components"])
    if (c["type"] == "CoversHud") c["hide"] = paths;
  return panel;
}

// The time-up message, a line of the fail panel's card under its header (the countdown shows it and
// its parent when time runs out; a crash leaves it hidden). The countdown's TimeUptext is
// `failPanel`/Card/TimeUp/TimeUpText.
inline json timeUpLine(CardStyle style = {}) {
  json o = object("TimeUp");
  o["active"] = false;
  o["components"] = {rt({0.5f, 1}, {0.5f, 1}, {0, -116}, {style.width - 80, 56}, {0.5f, 1})};
  o["children"] = {label("TimeUpText", "", 38, "#ffd0d0", fill())};
  return o;
}

// A button of a panel's bottom row, calling the HUD's `method`. The usual ones (Resume, Restart,
// Home, Next) get their caption and colour from their name.
struct PanelButton {
  std::string name, method;
  const char* caption = nullptr;
  const char* colour = nullptr;
};
struct RowShape {
  float width = 170, gap = 16, y = 36, height = 84;
};
// The row along the card's bottom of the panel at `panelPath`, each button with its keys. On a
// result panel (not the pause panel) the back key goes home.
inline json buttonRow(const HudKit& kit, const std::string& panelPath, const std::vector<PanelButton>& buttons,
                      bool resultPanel, RowShape shape = {}) {
  json out = json::array();
  const float n = static_cast<float>(buttons.size());
  const float total = n * shape.width + (n - 1) * shape.gap;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const PanelButton& pb = buttons[i];
    const float x = -total / 2 + shape.width / 2 + static_cast<float>(i) * (shape.width + shape.gap);
    const bool next = pb.name == "Next", home = pb.name == "Home", resume = pb.name == "Resume";
    const char* caption = pb.caption ? pb.caption : next ? "NEXT" : home ? "HOME" : resume ? "RESUME" : "RETRY";
    const char* colour = pb.colour ? pb.colour : next || resume ? "#22b35e" : home ? "#2f8cff" : "#ff9d1c";
    json b = button(kit, panelPath + "/Card/" + pb.name, caption, colour,
                    rt({0.5f, 0}, {0.5f, 0}, {x, shape.y}, {shape.width, shape.height}, {0.5f, 0}),
                    {binding(kit.hudObject, kit.hudComponent, pb.method)});
    if (resume) withKeys(b, {"resume"});
    else if (pb.name == "Restart") withKeys(b, {"restart"});
    else if (next) withKeys(b, {"next"});
    else if (home && resultPanel) withKeys(b, {"home", "back"});
    else if (home) withKeys(b, {"home"});
    else if (pb.name == "Continue") withKeys(b, {"confirm"});
    else if (pb.name == "MoreApps") withKeys(b, {"more_games"});
    out.push_back(b);
  }
  return out;
}

// The row of coins won on a complete panel, `y` above the card's centre.
inline json coinRow(float y, const char* colour = "#0e1838") {
  json row = object("CoinRow");
  row["components"] = {rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {420, 80}), image("gen:panel", colour, false)};
  json icon = object("CoinIcon");
  icon["components"] = {rt({0, 0.5f}, {0, 0.5f}, {50, 0}, {60, 60}), image("gen:round", "#ffc21f", false)};
  icon["children"] = {label("Glyph", "$", 40, "#8a5a00", fill())};
  // The wallet, and beside it what the level earned ("+100"; the HUD's winEarnedText).
  row["children"] = {icon, label("WinCoins", "0", 48, "#ffd21f", rt({0, 0}, {0.62f, 1}, {50, 0}, {-100, 0})),
                     label("Earned", "+0", 40, "#7dffa8", rt({0.62f, 0}, {1, 1}, {-12, 0}, {-24, 0}))};
  return row;
}

// The time a level took, on a complete panel.
inline json winTime(float y) {
  return label("WinTime", "00:00", 40, "#ffffff", rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {420, 60}));
}

// The keys of a HUD, opened from its pause panel (see keysButton): a card at `canvas`/KeysCard with
// one row a key, the driving keys first, then `actions`. The HUD's object carries the PanelSwitch
// that opens and closes it.
inline json keysCard(const HudKit& kit, const std::string& canvas, std::initializer_list<std::string_view> actions) {
  const std::vector<rh::keys::CardRow> rows = rh::keys::cardRows(actions);
  const std::string path = canvas + "/KeysCard";
  // Rows of 37 while they fit the usual card, else as many as fit the screen's height.
  const float top = -130, room = 240;
  const float rowHeight = std::min(37.0f, std::floor(460.0f / static_cast<float>(rows.size())));
  const float cardHeight = std::max(660.0f, room + rowHeight * static_cast<float>(rows.size()));
  const int fontSize = rowHeight >= 37 ? 24 : static_cast<int>(rowHeight) - 8;
  const float rowGap = rowHeight >= 37 ? 4 : 2;
  json o = object("KeysCard");
  o["active"] = false;
  o["components"] = {fill(), image(nullptr, "#000000b3")};
  json card = object("Card");
  card["components"] = {rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, cardHeight}), image("gen:panel", "#1d2b53f7"),
                        shadow(true), keepClearOfAds()};
  json header = object("Header");
  header["components"] = {rt({0.5f, 1}, {0.5f, 1}, {0, -10}, {800, 80}, {0.5f, 1}), image("gen:panel", "#5b6b8c")};
  header["children"] = {label("Title", "KEYS", 44, "#ffffff", fill())};
  json children = json::array({header});
  json columns = object("Columns");
  columns["components"] = {rt({0.5f, 1}, {0.5f, 1}, {0, -94}, {800, 30}, {0.5f, 1})};
  columns["children"] = {
      label("Keyboard", "KEYBOARD", 20, "#9fd3ff", rt({0.5f, 0}, {0.75f, 1}, {0, 0}, {0, 0}), "MiddleLeft"),
      label("Pad", "CONTROLLER", 20, "#9fd3ff", rt({0.75f, 0}, {1, 1}, {0, 0}, {0, 0}), "MiddleLeft")};
  children.push_back(columns);
  for (size_t i = 0; i < rows.size(); ++i) {
    json r = object("Row" + std::to_string(i + 1));
    r["components"] = {
        rt({0.5f, 1}, {0.5f, 1}, {0, top - rowHeight * static_cast<float>(i)}, {800, rowHeight - rowGap}, {0.5f, 1})};
    r["children"] = {
        label("What", rows[i].text, fontSize, "#ffffff", rt({0, 0}, {0.5f, 1}, {0, 0}, {0, 0}), "MiddleLeft"),
        label("Keyboard", rows[i].keyboard, fontSize, "#ffd21f", rt({0.5f, 0}, {0.75f, 1}, {0, 0}, {0, 0}), "MiddleLeft"),
        label("Pad", rows[i].pad, fontSize, "#7dffa8", rt({0.75f, 0}, {1, 1}, {0, 0}, {0, 0}), "MiddleLeft")};
    children.push_back(r);
  }
  json close = button(kit, path + "/Card/Close", "CLOSE", "#2f8cff",
                      rt({0.5f, 0}, {0.5f, 0}, {0, 20}, {220, 80}, {0.5f, 0}),
                      {binding(kit.hudObject, "PanelSwitch", "Close", {levels::ref(path)})});
  children.push_back(withKeys(close, {"back", "keys"}));
  card["children"] = children;
  o["children"] = {card};
  return o;
}

// The pause panel's button that opens the keys card at `canvas`/KeysCard. It pauses first, so the
// keys card's key (see withKeysCardKey) brings it up while driving too, over the pause panel.
inline json keysButton(const HudKit& kit, const std::string& pausePanelPath, const std::string& canvas, float y,
                       const std::string& pauseMethod = "PauseButton") {
  json b = button(kit, pausePanelPath + "/Card/Keys", "KEYS", "#5b6b8c",
                  rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {220, 100}),
                  {binding(kit.hudObject, kit.hudComponent, pauseMethod),
                   binding(kit.hudObject, "PanelSwitch", "Open", {levels::ref(canvas + "/KeysCard")})}, 26);
  return withKeys(b, {"keys"});
}
// The keys card's keys on the HUD's pause button, working the pause panel's KEYS button while the
// player drives: K (or D-pad up) pauses and shows the card.
inline json& withKeysCardKey(json& pause, const std::string& pausePanelPath) {
  pause["components"].push_back(json{{"type", "KeyShortcut"},
                                     {"keys", rh::keys::keysFor({"keys"})},
                                     {"button", pausePanelPath + "/Card/Keys"}});
  return pause;
}

// ---- what every driving HUD and player vehicle carries ----

// An object that starts as a copy of a template (see docs/scene-format.md).
inline json fromTemplate(const std::string& name, const std::string& templateName) {
  return json{{"name", name}, {"template", templateName}};
}
// The cab controls (slide-out panel, indicators, seat belt, music and alerts), under the HUD's canvas.
inline json cabControls() { return fromTemplate("CabControls", "Hud/CabControls"); }
// The on-screen steering wheel, a child of the VehicleControls object that names it as its
// steeringWheel (shown in the wheel steering mode).
inline json steeringWheel() { return fromTemplate("SteeringWheel", "Hud/SteeringWheel"); }
// One set of on-screen driving controls at `Canvas/Hud/NAME`, hidden until a vehicle takes them:
// steering buttons, gas and brake; with `handbrake` the handbrake pedal and its keys, and with
// `wheel` the on-screen wheel for the wheel steering mode (four-wheelers with the cab controls).
inline json drivingControls(const HudKit& kit, const std::string& name, bool handbrake, bool wheel) {
  const std::string base = "Canvas/Hud/" + name;
  json c = object(name);
  c["active"] = false;
  json controls{{"type", "VehicleControls"}, {"steerButtons", base + "/Steer"}};
  if (wheel) controls["steeringWheel"] = base + "/SteeringWheel";
  c["components"] = {fill(), controls};
  json steer = object("Steer");
  steer["components"] = {fill()};
  steer["children"] = {pedal(kit, base, base + "/Steer/Left", "\u25c0", "#2f8cff",
                             rt({0, 0}, {0, 0}, {40, 40}, {150, 150}, {0, 0}), "LeftDown", "LeftUp"),
                       pedal(kit, base, base + "/Steer/Right", "\u25b6", "#2f8cff",
                             rt({0, 0}, {0, 0}, {210, 40}, {150, 150}, {0, 0}), "RightDown", "RightUp")};
  json kids = json::array(
      {steer,
       pedal(kit, base, base + "/Gas", "GAS", "#22b35e", rt({1, 0}, {1, 0}, {-40, 40}, {170, 170}, {1, 0}), "GasDown",
             "GasUp"),
       pedal(kit, base, base + "/Brake", "BRAKE", "#e23b3b", rt({1, 0}, {1, 0}, {-226, 40}, {150, 150}, {1, 0}),
             "BrakeDown", "BrakeUp")});
  if (handbrake)
    kids.push_back(withKeys(pedal(kit, base, base + "/Handbrake", "P", "#8a56e8",
                                  rt({1, 0}, {1, 0}, {-226, 210}, {110, 110}, {1, 0}), "HandbrakeDown", "HandbrakeUp"),
                            {"handbrake"}));
  if (wheel) kids.push_back(steeringWheel());
  c["children"] = kids;
  return c;
}
// The objective panel of a chain mode's HUD at Canvas/Hud/ObjectivePanel: the title on top, the
// typed lines below it and the buttons under them (NEXT: the rest of a page, the next page, then
// closed; X), each inside the card; under the timer, right of the cab panel's room on the left.
inline json objectivePanel(const HudKit& kit) {
  json objective = object("ObjectivePanel");
  objective["active"] = false;
  // The title on top, the typed lines below it and the buttons under them, each inside the card;
  // under the timer, right of the cab panel's room on the left.
  objective["components"] = {rt({0.5f, 1}, {0.5f, 1}, {60, -128}, {520, 196}, {0.5f, 1}),
                             image("gen:panel", "#0e1838e6", false), shadow(true),
                             json{{"type", "AudioSource"}, {"clip", "synth:typing"}, {"loop", true}, {"volume", 0.5f}}};
  json head = label("Title", "OBJECTIVE", 24, "#ffd21f", rt({0, 1}, {1, 1}, {-26, -10}, {-100, 32}, {0.5f, 1}),
                    "MiddleLeft");
  json body = object("ObjectiveText");
  // Below the close button's corner, above NEXT: no line runs under either.
  body["components"] = {rt({0, 0}, {1, 1}, {0, 7}, {-48, -138}), text("", 26, "#ffffff", "UpperLeft")};
  json next = button(kit, "Canvas/Hud/ObjectivePanel/Next", "NEXT", "#22b35e",
                     rt({1, 0}, {1, 0}, {-16, 14}, {140, 56}, {1, 0}),
                     {binding("ObjectiveStatement", "ObjectiveStatement", "skip")}, 26);
  json close = button(kit, "Canvas/Hud/ObjectivePanel/Close", "X", "#e23b3b", rt({1, 1}, {1, 1}, {-8, -6}, {56, 56}, {1, 1}),
                      {binding("ObjectiveStatement", "ObjectiveStatement", "offPanal")}, 30, "gen:round");
  withKeys(next, {"line"});
  withKeys(close, {"back"});  // over the HUD, it takes Esc from the pause button while it is up
  objective["children"] = {head, body, next, close};
  return objective;
}
// How fast the objective panels of the chain modes type, s a character.
inline constexpr float kObjectiveTyping = 0.04f;
// Seconds a newcomer spends on an objective of `text`, page after page (the first page starts
// typing after a pause as the panel opens; not when the objective changes on the way, `opening`
// false): what level times allow for its reading.
inline float objectiveReadingSeconds(const std::string& text, bool opening = true) {
  double total = 0;
  bool first = opening;
  for (const std::string& page : rh::typewriter::pages(text)) {
    total += rh::newcomerPageSeconds(page, kObjectiveTyping, first ? rh::ObjectiveStatement::kTypingStarts : 0);
    first = false;
  }
  return static_cast<float>(total);
}
// The scene object that types the objective panel's text: `sentences` indexed by level.
inline json objectiveStatement(const std::vector<std::string>& sentences) {
  json objective = object("ObjectiveStatement");
  objective["components"] = {json{{"type", "ObjectiveStatement"},
                                  {"ObjectiveTxt", "Canvas/Hud/ObjectivePanel/ObjectiveText"},
                                  {"sentences", sentences},
                                  {"TypingSpeed", kObjectiveTyping},
                                  {"nextBtn", "Canvas/Hud/ObjectivePanel/Next"},
                                  {"ObjectivePanel", "Canvas/Hud/ObjectivePanel"}}};
  return objective;
}
// Keys for the cab panel's buttons at `cabControls`, put on the HUD's pause button: the panel slides
// out of sight, and the pause button is on screen exactly while the player drives with nothing
// over the HUD, which is when a player expects them to work.
inline json& withCabKeys(json& pause, const std::string& cabControls) {
  const std::pair<const char*, std::string_view> buttons[] = {
      {"Camera", "camera"}, {"Horn", "horn"}, {"Left", "indicator_left"}, {"Right", "indicator_right"}, {"Hazard", "hazard"}};
  for (const auto& [name, action] : buttons)
    pause["components"].push_back(json{{"type", "KeyShortcut"},
                                       {"keys", rh::keys::keysFor({action})},
                                       {"button", cabControls + "/Panel/Slide/" + name}});
  return pause;
}
// A player truck's or car's extra views, lamps and wiper, a child of the vehicle.
inline json cabKit(bool truck) { return fromTemplate("CabKit", truck ? "Vehicles/CabKitTruck" : "Vehicles/CabKitCar"); }
// The guide arrow over the vehicle the player drives, pointing at the goal; a child of every level
// object (a newcomer looks for it even where the road runs straight).
inline json guideArrow() { return fromTemplate("GuideArrow", "Vehicles/GuideArrow"); }
// An interstitial each time a result panel opens; the medium rectangle while a pause panel is up.
inline json interstitialAd() { return json{{"type", "Show_InterstitialAd"}}; }
inline json mediumRectangleAd() { return json{{"type", "ShowMediumRectangle"}}; }

// ---- the HUD canvas every driving mode draws ----

// A screen-space canvas drawn over the scene at `sortingOrder`, laid out for 1280 x 720 and scaled
// by the screen's height.
inline json canvasRoot(const std::string& name = "Canvas", int sortingOrder = 1) {
  json c = object(name);
  c["components"] = {json{{"type", "Canvas"}, {"sortingOrder", sortingOrder}},
                     json{{"type", "CanvasScaler"},
                          {"uiScaleMode", "ScaleWithScreenSize"},
                          {"referenceResolution", vec2(1280, 720)},
                          {"matchWidthOrHeight", 1},
                          {"adaptToAspect", true}},
                     json{{"type", "GraphicRaycaster"}}};
  return c;
}

// The countdown at the top in the middle (Canvas/Hud/Timer/TimeText), hidden until the level starts.
inline json hudTimer(const char* panelColour = "#1d2b53e6", const char* captionColour = "#9fd3ff") {
  json timer = object("Timer");
  timer["active"] = false;
  timer["components"] = {rt({0.5f, 1}, {0.5f, 1}, {0, -14}, {250, 96}, {0.5f, 1}), image("gen:panel", panelColour),
                         shadow(true)};
  timer["children"] = {label("Caption", "TIME", 20, captionColour, rt({0, 1}, {1, 1}, {0, -6}, {0, 26}, {0.5f, 1})),
                       label("TimeText", "00:00", 50, "#ffffff", rt({0, 0}, {1, 1}, {0, -10}, {0, -30}))};
  return timer;
}

// The wallet at the top left: a coin and the label that follows the coins (`value`).
struct CoinBarStyle {
  std::string name = "Coins";
  const char* colour = "#1d2b53cc";
  int glyphSize = 38;
  std::string value = "Value";
  int valueSize = 42;
  float valueX = 36, valueWidth = -84;
};
inline json coinBar(const CoinBarStyle& style = {}) {
  json bar = object(style.name);
  bar["components"] = {rt({0, 1}, {0, 1}, {20, -14}, {230, 80}, {0, 1}), image("gen:panel", style.colour, false)};
  json icon = object("CoinIcon");
  icon["components"] = {rt({0, 0.5f}, {0, 0.5f}, {44, 0}, {56, 56}), image("gen:round", "#ffc21f", false)};
  icon["children"] = {label("Glyph", "$", style.glyphSize, "#8a5a00", fill())};
  bar["children"] = {icon, followsCoins(label(style.value, "0", style.valueSize, "#ffd21f",
                                              rt({0, 0}, {1, 1}, {style.valueX, 0}, {style.valueWidth, 0})))};
  return bar;
}

// The pause button at the top right (Canvas/Hud/Pause), hidden until the level starts. It carries
// the pause key, the cab panel's keys and the keys card's key (see withKeysCardKey).
inline json pauseButton(const HudKit& kit, const std::string& pausePanelPath) {
  json pause = button(kit, "Canvas/Hud/Pause", "II", "#ff9d1c", rt({1, 1}, {1, 1}, {-20, -14}, {96, 96}, {1, 1}),
                      {binding(kit.hudObject, kit.hudComponent, "PauseButton")}, 40);
  pause["active"] = false;
  withKeysCardKey(withCabKeys(withKeys(pause, {"pause"}), "Canvas/CabControls"), pausePanelPath);
  return pause;
}
// Below it, the button that sets the vehicle upright where it stands (Canvas/Hud/ResetButton).
inline json resetButton(const HudKit& kit) {
  json reset = button(kit, "Canvas/Hud/ResetButton", "\u21bb", "#2f8cff", rt({1, 1}, {1, 1}, {-20, -124}, {96, 96}, {1, 1}),
                      {binding(kit.hudObject, kit.hudComponent, "ResetPosition")}, 44);
  return withKeys(reset, {"reset"});
}

// The banner over the middle of the screen when a vehicle is parked or delivered
// (Canvas/Hud/ParkingImage), `width` wide.
inline json parkedBanner(const std::string& caption, int fontSize, float width = 560) {
  json banner = object("ParkingImage");
  banner["active"] = false;
  banner["components"] = {rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {width, 110}), image("gen:panel", "#22b35ef2", false),
                          shadow(true)};
  banner["children"] = {label("Text", caption, fontSize, "#ffffff", fill())};
  return banner;
}

// A HUD's pause, complete and fail panels, each a card with its buttons along the bottom.
struct HudPanels {
  json pause, complete, fail;
};
// How one HUD's panels look: their names under `canvas`, the pause and fail hints, the cards' and
// rows' shapes, and where the complete panel shows the coins and the time.
struct HudPanelsStyle {
  std::string canvas = "Canvas";
  std::string pause = "PausePannel", complete = "CompletePannel", fail = "FailPannel";
  std::string pauseHint = "Take a breath, driver.";
  const char* pauseHintColour = "#cfe3ff";
  float pauseHintY = 30;
  std::string failHint;
  float failHintWidth = 540;
  CardStyle card = {};
  RowShape row = {};
  float coinRowY = 70, winTimeY = -16;
  const char* coinRowColour = "#0e1838";
};
// The panels with what every HUD has on them: the pause panel's RESUME, RETRY, HOME and KEYS under
// its hint, the complete panel's RETRY, HOME and NEXT with the coins and the time, the fail panel's
// RETRY and HOME under its hint and the time-up line; the medium rectangle while paused, an
// interstitial when a result panel opens, and the emoji burst behind the complete panel's card.
// `completeExtra` goes on the complete panel's card before the coins.
inline HudPanels hudPanels(const HudKit& kit, const HudPanelsStyle& s, json completeExtra = json::array()) {
  const std::string base = s.canvas + "/";
  json pauseBody = buttonRow(kit, base + s.pause, {{"Resume", "ResumeButton"}, {"Restart", "RestartButton"}, {"Home", "HomeButton"}},
                             false, s.row);
  pauseBody.push_back(label("Hint", s.pauseHint, 30, s.pauseHintColour,
                            rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, s.pauseHintY}, {520, 80})));
  pauseBody.push_back(keysButton(kit, base + s.pause, s.canvas, -58));
  json completeBody = buttonRow(kit, base + s.complete,
                                {{"Restart", "RestartButton"}, {"Home", "HomeButton"}, {"Next", "NextLevelButton"}}, true, s.row);
  for (auto& e : completeExtra) completeBody.push_back(e);
  completeBody.push_back(coinRow(s.coinRowY, s.coinRowColour));
  completeBody.push_back(winTime(s.winTimeY));
  json failBody = buttonRow(kit, base + s.fail, {{"Restart", "RestartButton"}, {"Home", "HomeButton"}}, true, s.row);
  failBody.push_back(label("Hint", s.failHint, 30, "#ffd0d0",
                           rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {s.failHintWidth, 80})));
  failBody.push_back(timeUpLine());
  HudPanels p{panel(s.pause, "PAUSED", "#2f8cff", pauseBody, s.card),
              panel(s.complete, "LEVEL COMPLETE!", "#22b35e", completeBody, s.card),
              panel(s.fail, "LEVEL FAILED", "#e23b3b", failBody, s.card)};
  p.pause["components"].push_back(mediumRectangleAd());
  p.complete["components"].push_back(interstitialAd());
  p.complete["children"].insert(p.complete["children"].begin(), fromTemplate("EmojiBurst", "Hud/EmojiBurst"));
  p.fail["components"].push_back(interstitialAd());
  return p;
}

// The links of a HUD's session component (of `type`) to what the HUD draws, each field named after
// the object: the pause button, the three panels of `s`, the clock and the parked banner. The mode
// adds its own after them.
inline json sessionLinks(const std::string& type, const HudPanelsStyle& s = {}) {
  return json{{"type", type},
              {"Pause", "Canvas/Hud/Pause"},
              {s.pause, s.canvas + "/" + s.pause},
              {s.complete, s.canvas + "/" + s.complete},
              {s.fail, s.canvas + "/" + s.fail},
              {"Timer", "Canvas/Hud/Timer"},
              {"ParkingImage", "Canvas/Hud/ParkingImage"}};
}
// Its links to the complete panel's wallet and what the level earned (see coinRow).
inline json& withWinCoins(json& links, const HudPanelsStyle& s = {}) {
  links["wincoinstxt"] = s.canvas + "/" + s.complete + "/Card/CoinRow/WinCoins";
  links["winEarnedText"] = s.canvas + "/" + s.complete + "/Card/CoinRow/Earned";
  return links;
}

// The countdown of a mode's scene (TimeController): the clock on the HUD, the time-up line and the
// winning time on the panels at `failPanel` and `completePanel`, and the seconds of each slot.
inline json countdown(const std::string& type, const std::string& failPanel, const std::string& completePanel,
                      const std::vector<int>& times) {
  json timer = object("TimeController");
  timer["components"] = {json{{"type", type},
                              {"timecounterText", "Canvas/Hud/Timer/TimeText"},
                              {"TimeUptext", failPanel + "/Card/TimeUp/TimeUpText"},
                              {"WintimeText", completePanel + "/Card/WinTime"},
                              {"timeToCompleteLevels", times}}};
  return timer;
}
// The same with the stars by the time left (see starTimes).
inline json countdown(const std::string& type, const std::string& failPanel, const std::string& completePanel,
                      const std::vector<int>& times, const std::vector<double>& stars) {
  json timer = countdown(type, failPanel, completePanel, times);
  timer["components"][0]["starTimes"] = stars;
  return timer;
}

// The scene's click sound for the HUD's buttons.
inline json soundFx() {
  json sfx = object("SoundFx");
  sfx["components"] = {json{{"type", "AudioSource"}, {"clip", "synth:click"}, {"volume", 0.8f}}};
  return sfx;
}

// ---- measuring a level ----

// Game seconds from the start of level `index` of `mode` to its win by the autopilot, driving
// headless through the game's own scenes in `content`; negative when it does not win within
// `limitSeconds`. With `arrived`, asked after every frame (with whether the session has ended), the
// drive ends at the first frame it says yes, and that moment counts instead of the win.
inline double autopilotSeconds(const std::string& content, int mode, int index, double limitSeconds,
                               const std::function<bool(const rh::PlaySession&, bool done)>& arrived = {}) {
  rh::WorldOptions wo;
  wo.contentDir = content;
  wo.quietLog = true;
  rh::World w(wo);
  if (!rh::WorldInternals::loader(w).readBuildList()) return -1;
  rh::PlaySession session(w, mode, index, true, limitSeconds);
  session.begin();
  const float dt = 1.0f / 60.0f;
  while (!w.quitRequested()) {
    w.step(dt);
    const bool done = session.afterFrame(dt);
    if (arrived && arrived(session, done)) return session.levelSeconds();
    if (done) break;
  }
  return !arrived && session.result() == rh::PlaySession::kSuccess ? session.levelSeconds() : -1;
}

}  // namespace levels
