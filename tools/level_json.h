// What the level generators in tools/ share: JSON values for vectors, objects, meshes, colliders
// and interface pieces, and a stable pretty printer, so a level file is the same byte for byte
// every run.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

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
// A player truck's or car's extra views, lamps and wiper, a child of the vehicle.
inline json cabKit(bool truck) { return fromTemplate("CabKit", truck ? "Vehicles/CabKitTruck" : "Vehicles/CabKitCar"); }
// The guide arrow over the vehicle the player drives, pointing at the goal; a child of the level
// object, in levels whose route bends (routeBends).
inline json guideArrow() { return fromTemplate("GuideArrow", "Vehicles/GuideArrow"); }
// True when the heading along a traced route (samples with `heading` in degrees) ever turns more
// than `degrees` from where it started: on a straight the goal is plainly ahead and needs no arrow.
template <class Samples>
bool routeBends(const Samples& path, float degrees = 20) {
  for (const auto& s : path)
    if (std::fabs(s.heading - path.front().heading) > degrees) return true;
  return false;
}
// An interstitial each time a result panel opens; the medium rectangle while a pause panel is up.
inline json interstitialAd() { return json{{"type", "Show_InterstitialAd"}}; }
inline json mediumRectangleAd() { return json{{"type", "ShowMediumRectangle"}}; }

}  // namespace levels
