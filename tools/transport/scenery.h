// SPDX-License-Identifier: MIT
// A whole truck transport level: its road, guide arrows, parked traffic, roadside scenery, night
// lights and soft edge around the mission its family builds.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/level_edge.h"
#include "tools/level_json.h"
#include "tools/transport/missions.h"

using namespace levels;
using rh::Vec3;

namespace {

const char* weatherFlag(Weather w) {
  switch (w) {
    case Weather::Day: return "isDay";
    case Weather::Rain: return "isRain";
    case Weather::Snow: return "isSnow";
    case Weather::Night: return "isNight";
  }
  return "isDay";
}

// The road under the route: 10 m tiles on straights, short tiles along bends.
json roadTiles(const Level& lv) {
  json out = json::array();
  int n = 0;
  auto tile = [&](Vec3 a, Vec3 b, float width) {
    Vec3 mid = (a + b) * 0.5f;
    Vec3 dlt = b - a;
    float len = std::hypot(dlt.x, dlt.z);
    json t = object("Road" + std::to_string(++n));
    t["position"] = vec({mid.x, 0.02f, mid.z});
    t["rotation"] = vec({0, std::atan2(dlt.x, dlt.z) * rh::kRadToDeg, 0});
    t["scale"] = vec({width, 1, len});
    t["components"] = {mesh("plane", {"TransportRoad"})};
    out.push_back(t);
  };
  const auto& r = lv.route;
  size_t i = 0;
  // Behind the start, and on past the marker to the cut-scene's yard.
  tile(r.front().p - dirOf(0) * 12, r.front().p, lv.d.road);
  while (i + 1 < r.size()) {
    size_t j = i + 1;
    if (!r[j].arc) {
      while (j + 1 < r.size() && !r[j + 1].arc && j - i < 10) ++j;
    } else {
      while (j + 1 < r.size() && r[j + 1].arc && j - i < 3) ++j;
    }
    // Bend tiles overlap a little so the road shows no gaps on the outside.
    Vec3 a = r[i].p, b = r[j].p;
    if (r[j].arc) {
      Vec3 d = (b - a).normalized();
      a = a - d * 0.6f;
      b = b + d * 0.6f;
    }
    tile(a, b, lv.d.road);
    i = j;
  }
  tile(lv.marker, lv.marker + lv.fwd() * 30, lv.d.road + 2);
  return out;
}

// Guide arrows lying on the road every 30 m, pointing along it; their chevrons scroll.
json guideArrows(const Level& lv) {
  json out = json::array();
  float along = 0;
  Vec3 last = lv.route.front().p;
  float nextAt = 14;
  for (const Sample& s : lv.route) {
    along += std::hypot(s.p.x - last.x, s.p.z - last.z);
    last = s.p;
    if (along < nextAt) continue;
    if (std::hypot(s.p.x - lv.marker.x, s.p.z - lv.marker.z) < 16) break;
    nextAt += 30;
    json a = object("Arrow" + std::to_string(out.size() + 1));
    a["tag"] = "arrow";
    a["position"] = vec({s.p.x, 0.05f, s.p.z});
    // The chevrons point along the texture's U: turn the plane so U runs along the road.
    a["rotation"] = vec({0, s.heading - 90, 0});
    a["scale"] = vec({5, 1, 2.2f});
    a["components"] = {mesh("plane", {"RouteArrow"})};
    out.push_back(a);
  }
  return out;
}

// Parked cars at the road's edge along straights, clear of the bends and of the start and marker.
json traffic(Level& lv) {
  json out = json::array();
  if (lv.d.traffic <= 0) return out;
  float spacing = 100.0f / lv.d.traffic;
  float along = 0, nextAt = 30;
  Vec3 last = lv.route.front().p;
  float side = 1;
  for (size_t i = 0; i < lv.route.size(); ++i) {
    const Sample& s = lv.route[i];
    along += std::hypot(s.p.x - last.x, s.p.z - last.z);
    last = s.p;
    if (along < nextAt) continue;
    bool nearBend = false;
    for (size_t k = (i > 12 ? i - 12 : 0); k < std::min(lv.route.size(), i + 13); ++k) nearBend |= lv.route[k].arc;
    if (nearBend || std::hypot(s.p.x - lv.marker.x, s.p.z - lv.marker.z) < 25) continue;
    nextAt = along + spacing;
    // On the verge, its inner side at the road's edge: a truck that wanders in its lane passes it.
    Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 1.0f));
    // Nothing that reaches back towards the road on another part of the route.
    if (distanceToPath(lv.route, at) < lv.d.road * 0.5f - 0.5f) continue;
    json car = object("ParkedCar" + std::to_string(out.size() + 1));
    car["tag"] = "Hurdles";
    car["position"] = vec(at);
    car["rotation"] = vec({0, s.heading + (side > 0 ? 0.0f : 180.0f), 0});
    car["components"] = {mesh(lv.next() % 3 ? "car" : "car_hatch", {kCarColours[lv.next() % 8], "#222428"}, true),
                         box({1.9f, 1.5f, 4.3f}, {0, 0.75f, 0})};
    out.push_back(car);
    side = -side;
  }
  return out;
}

// At night a street lamp is lit: its lamp glows and throws a pool of light on the road below.
json lampLight() {
  json bulb = object("Bulb");
  bulb["position"] = vec({0, 5.96f, 1.3f});
  bulb["scale"] = vec({0.26f, 0.06f, 0.5f});
  bulb["components"] = {mesh("box", {"LampGlow"})};
  json pool = object("Pool");
  pool["position"] = vec({0, 0.06f, 2.2f});
  pool["scale"] = vec({10, 1, 10});
  pool["components"] = {mesh("plane", {"LightPool"})};
  return json::array({bulb, pool});
}

// A vehicle's headlights at night: the light they throw on the road ahead.
json headlightBeams() {
  json beams = object("HeadlightBeams");
  beams["position"] = vec({0, 0.15f, 11});  // the body rides a little low on its springs
  beams["scale"] = vec({7, 1, 14});
  beams["components"] = {mesh("plane", {"HeadlightBeam"})};
  return beams;
}

// Trees, lamp posts and buildings beside the road, barriers on the outside of bends.
json scenery(Level& lv) {
  json out = json::array();
  int n = 0;
  float along = 0, nextAt = 8;
  Vec3 last = lv.route.front().p;
  std::vector<Vec3> placed;
  auto free = [&](Vec3 q, float r) {
    if (distanceToPath(lv.route, q) < lv.d.road * 0.5f + r) return false;
    if (std::hypot(q.x - lv.marker.x, q.z - lv.marker.z) < 30 + r) return false;
    for (Vec3 p : placed)
      if (std::hypot(p.x - q.x, p.z - q.z) < r + 3) return false;
    return true;
  };
  bool night = lv.d.weather == Weather::Night;
  bool snow = lv.d.weather == Weather::Snow;
  for (const Sample& s : lv.route) {
    along += std::hypot(s.p.x - last.x, s.p.z - last.z);
    last = s.p;
    if (along < nextAt) continue;
    nextAt += 12;
    for (float side : {-1.0f, 1.0f}) {
      unsigned pick = lv.next() % 10;
      if (s.arc) {
        // Barriers along bends keep the eye on the line.
        Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 1.2f));
        if (!free(at, 0.8f)) continue;
        json b = object("Barrier" + std::to_string(++n));
        b["position"] = vec(at);
        b["rotation"] = vec({0, s.heading, 0});
        b["components"] = {mesh("barrier", {"#e02020", "#ffffff"})};
        out.push_back(b);
        placed.push_back(at);
        continue;
      }
      if (pick < 5) {
        Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 4 + lv.next() % 5));
        if (!free(at, 2)) continue;
        json t = object("Tree" + std::to_string(++n));
        t["position"] = vec(at);
        t["rotation"] = vec({0, static_cast<float>(lv.next() % 360), 0});
        t["components"] = {mesh(snow || pick < 2 ? "tree_pine" : "tree",
                                {snow ? "#dfe8ee" : "#3f8f3a", "#6b4a2b"}, true)};
        out.push_back(t);
        placed.push_back(at);
      } else if (pick < 7) {
        Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 1.0f));
        if (!free(at, 0.5f)) continue;
        json l = object("LampPost" + std::to_string(++n));
        l["position"] = vec(at);
        l["rotation"] = vec({0, s.heading + (side > 0 ? -90.0f : 90.0f), 0});
        l["components"] = {mesh("lamp_post", {"#5a5f66", night ? "LampGlow" : "#fff4c2"})};
        if (night) l["children"] = lampLight();
        out.push_back(l);
        placed.push_back(at);
      } else {
        static const char* kinds[] = {"building_house", "building_shop", "building_warehouse", "building"};
        Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 14));
        if (!free(at, 9)) continue;
        json b = object("Building" + std::to_string(++n));
        b["position"] = vec(at);
        b["rotation"] = vec({0, s.heading + (side > 0 ? -90.0f : 90.0f), 0});
        b["components"] = {mesh(kinds[lv.next() % 4], {kWallColours[lv.next() % 6], "#6d7580"}, true)};
        out.push_back(b);
        placed.push_back(at);
      }
    }
  }
  return out;
}

// A soft edge: a band of low hills beyond the roadside, round the road from behind the start to
// the cut-scene's yard past the marker, so a truck that runs wide meets rising ground within sight
// of the road instead of endless fields. Snow lies on it in the snow.
json roadEdge(const Level& lv) {
  std::vector<Vec3> road;
  for (const Sample& s : lv.route) road.push_back(s.p);
  for (float ahead = 2; ahead <= 30; ahead += 2) road.push_back(lv.marker + lv.fwd() * ahead);
  // Wide hills well apart, beyond the buildings: fewer objects for the level to load.
  EdgeStyle style;
  style.offset = 42;
  style.spacing = 18;
  style.width = 30;
  style.low = 3.5f;
  style.high = 4.5f;
  style.seed = 977u + 131u * static_cast<unsigned>(lv.index);
  if (lv.d.weather == Weather::Snow) style.colour = "#dfe8ee";
  json edge = softEdge({road}, style);
  // The ground a wheel meets is a buried sphere whose cap rises to the hill's top over the inner
  // three quarters of its width (neighbours' caps overlap, so the saddle between two stands over a
  // metre high): a mesh collider each would have the physics build a hundred trees of triangles
  // as the level loads, a hundred milliseconds and more.
  for (json& hill : edge["children"]) {
    const float height = hill["scale"][1].get<float>(), across = hill["scale"][0].get<float>();
    const float foot = 0.37f * across, radius = (foot * foot + height * height) / (2 * height);
    hill["components"][1] = json{{"type", "SphereCollider"},
                                 {"radius", std::round(static_cast<double>(radius / across) * 1000) / 1000},
                                 {"center", vec({0, (height - radius) / height, 0})}};
  }
  return edge;
}

json levelObject(int index) {
  const LevelDesc& d = kLevels[index];
  Level lv(index, d);
  json root = object("Level" + std::to_string(index + 1));
  root["active"] = false;
  root["components"] = {json{{"type", "LevelController"}, {weatherFlag(d.weather), true}}};

  json roads = object("Roads");
  roads["children"] = roadTiles(lv);
  lv.children.push_back(roads);
  json arrows = object("GuideArrows");
  arrows["children"] = guideArrows(lv);
  lv.children.push_back(arrows);
  json cars = object("Traffic");
  cars["children"] = traffic(lv);
  lv.children.push_back(cars);
  if (d.weather == Weather::Snow) {
    // Snow lies on the fields around a snowy route.
    json field = object("SnowField");
    field["position"] = vec({lv.marker.x * 0.5f, 0.01f, lv.marker.z * 0.5f});
    field["scale"] = vec({700, 1, 700});
    field["components"] = {mesh("plane", {"SnowField"})};
    lv.children.push_back(field);
  }
  json props = object("Scenery");
  props["children"] = scenery(lv);
  lv.children.push_back(props);

  lv.children.push_back(markerObject("ParkingPoint", lv.marker, lv.heading, d.marker));
  lv.children.push_back(autopilotRoute(lv, 0, lv.route.size() - 1, lv.marker + lv.fwd() * 2.0f));
  lv.children.push_back(guideArrow());

  kindOf(d.family).build(lv);
  lv.children.push_back(roadEdge(lv));
  if (d.weather == Weather::Night)
    for (json& o : lv.children)
      if (o.value("tag", "") == "Player") o["children"].push_back(headlightBeams());
  root["children"] = lv.children;
  return root;
}

}  // namespace
