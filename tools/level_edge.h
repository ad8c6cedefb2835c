// SPDX-License-Identifier: MIT
// A soft edge for a level's open ground, shared by the generators in tools/: a band of low hills
// or a hedge round the routes the vehicles drive, so a player who runs wide finds rising ground
// within sight of the road rather than endless grass; before it, if asked, a strip of rough ground
// (RoughGround) that brings a vehicle down to a crawl before it meets the edge.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "tools/level_json.h"

namespace levels {

// What a level's edge is made of: low grassy hills (rising ground that a slow vehicle runs up and
// rolls back from, as offroad's trucks do), or a hedge, a green bank of shrubs a fast car stops at.
enum class EdgeKind { Hills, Hedge };

// How a level's soft edge looks: its pieces stand `offset` metres from the nearest point of any
// route, one every `spacing` metres, each `width` across (a hedge: thick) and between `low` and
// `high` tall (seeded by `seed`). With `rough` above 0, a strip of rough ground that deep lies
// before the edge, drawn in `roughColour`, never nearer a route than `roughClear` metres.
struct EdgeStyle {
  EdgeKind kind = EdgeKind::Hills;
  float offset = 36, spacing = 9, width = 18;
  float low = 2.6f, high = 3.4f;
  const char* colour = "#8fbf5a";
  unsigned seed = 1;
  float rough = 0, roughClear = 12;
  const char* roughColour = "#8c7f4a";
};

// One piece of the rough ground, `depth` deep (from the road out) and `length` long, its forward
// (+Z) pointing out toward the edge: a flat strip a little above the ground, and a trigger volume
// tall enough to hold a truck's cab.
inline json roughStrip(int number, rh::Vec3 centre, float outward, float length, float depth, const EdgeStyle& style) {
  json strip = object("Rough" + std::to_string(number));
  strip["position"] = vec(centre + rh::Vec3{0, 0.03f, 0});
  strip["rotation"] = vec({0, outward, 0});
  strip["scale"] = vec({length, 1, depth});
  strip["components"] = {mesh("plane", {style.roughColour}), box({1, 5, 1}, {0, 2.5f, 0}, true),
                         json{{"type", "RoughGround"}}};
  return strip;
}

// One hill of the edge, turned to `heading`, with the collider a vehicle climbs.
inline json edgeHill(int number, rh::Vec3 at, float heading, float height, const EdgeStyle& style = {}) {
  json hill = object("EdgeHill" + std::to_string(number));
  hill["position"] = vec(at);
  hill["rotation"] = vec({0, heading, 0});
  hill["scale"] = vec({style.width, height, style.width});
  hill["components"] = {mesh("hill", {style.colour}), json{{"type", "MeshCollider"}, {"mesh", "hill"}}};
  return hill;
}

// One stretch of hedge along `heading`, a little longer than the spacing so that stretches overlap
// round the bends.
inline json hedge(int number, rh::Vec3 at, float heading, float height, const EdgeStyle& style) {
  json h = object("Hedge" + std::to_string(number));
  h["position"] = vec(at + rh::Vec3{0, height * 0.5f, 0});
  h["rotation"] = vec({0, heading, 0});
  h["scale"] = vec({style.width, height, style.spacing * 1.5f});
  h["components"] = {mesh("box", {style.colour}, true), box({1, 1, 1}, {0, 0, 0})};
  return h;
}

// The soft edge of a level whose vehicles drive along `routes` (polylines on the ground, points at
// most a few metres apart): an object "Edge" with its hills or hedge all the way round them, beside every
// route and round its ends, so a vehicle that leaves the road meets rising ground within sight of
// it instead of endless grass. Where routes lie closer together than twice the offset, the band
// goes round them both. With style.rough, the edge's last child is "RoughGround", the strips of
// rough ground before it, one in front of every piece.
inline json softEdge(const std::vector<std::vector<rh::Vec3>>& routes, const EdgeStyle& style = {}) {
  auto flat = [](rh::Vec3 a, rh::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  // How far `q` is from the nearest route, and (in `nearest`) that route's point.
  auto offRoutes = [&](rh::Vec3 q, rh::Vec3* nearest = nullptr) {
    float best = 1e9f;
    for (const auto& r : routes)
      for (size_t i = 0; i + 1 < r.size(); ++i) {
        const rh::Vec3 a = r[i], b = r[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        const float t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = std::hypot(q.x - (a.x + dx * t), q.z - (a.z + dz * t));
        if (d < best) {
          best = d;
          if (nearest) *nearest = {a.x + dx * t, 0, a.z + dz * t};
        }
      }
    return best;
  };
  unsigned rng = style.seed;
  auto rnd = [&rng] {
    rng = rng * 1103515245u + 12345u;
    return static_cast<float>((rng >> 16) & 0x7fff) / 32767.0f;
  };
  std::vector<std::pair<rh::Vec3, float>> spots;  // where a hill stands, and its heading
  auto consider = [&](rh::Vec3 q, float heading) {
    q.y = 0;
    if (offRoutes(q) < style.offset - 0.25f * style.spacing) return;  // the inside of a bend or of a neighbour
    for (const auto& [p, h] : spots)
      if (flat(p, q) < 0.6f * style.spacing) return;
    spots.push_back({q, heading});
  };
  for (const auto& r : routes) {
    if (r.size() < 2) continue;
    auto headingAt = [&](size_t i) {
      const rh::Vec3 a = r[std::min(i, r.size() - 2)], b = r[std::min(i, r.size() - 2) + 1];
      return std::atan2(b.x - a.x, b.z - a.z) * rh::kRadToDeg;
    };
    // Round the start, along both sides, round the end.
    const int cap = std::max(2, static_cast<int>(std::ceil(rh::kPi * style.offset / style.spacing)));
    for (int k = 0; k <= cap; ++k) {
      const float h = headingAt(0), turn = 90.0f + 180.0f * static_cast<float>(k) / static_cast<float>(cap);
      consider(r.front() + dirOf(h + turn) * style.offset, h + turn + 90);
    }
    float along = 0, nextAt = 0;
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      const float h = headingAt(i), len = flat(r[i], r[i + 1]);
      while (nextAt <= along + len) {
        const rh::Vec3 p = r[i] + (r[i + 1] - r[i]) * (len > 0 ? (nextAt - along) / len : 0.0f);
        for (float side : {-1.0f, 1.0f}) consider(p + rightOf(h) * (side * style.offset), h);
        nextAt += style.spacing;
      }
      along += len;
    }
    for (int k = 0; k <= cap; ++k) {
      const float h = headingAt(r.size() - 2), turn = -90.0f + 180.0f * static_cast<float>(k) / static_cast<float>(cap);
      consider(r.back() + dirOf(h + turn) * style.offset, h + turn + 90);
    }
  }
  json edge = object("Edge");
  json pieces = json::array();
  for (const auto& [p, h] : spots) {
    const float height = style.low + (style.high - style.low) * rnd();
    const int n = static_cast<int>(pieces.size()) + 1;
    pieces.push_back(style.kind == EdgeKind::Hedge ? hedge(n, p, h, height, style) : edgeHill(n, p, h, height, style));
  }
  if (style.rough <= 0) {
    edge["children"] = pieces;
    return edge;
  }
  // The rough ground: in front of every piece, from its foot toward the road, cut short where
  // another route (or the inside of a bend) comes nearer than roughClear.
  json strips = json::array();
  const float length = style.spacing * 1.5f, foot = style.width * 0.5f;
  for (const auto& [p, h] : spots) {
    rh::Vec3 onRoute;
    offRoutes(p, &onRoute);
    rh::Vec3 out = p - onRoute;
    out.y = 0;
    if (out.length() < 1e-3f) continue;
    out = out.normalized();
    const rh::Vec3 along{out.z, 0, -out.x};
    float depth = style.rough;
    for (int tries = 0; tries < 8 && depth > 0; ++tries) {
      const rh::Vec3 inner = p - out * (foot + depth);
      float closest = 1e9f;
      for (float s : {-0.5f, 0.0f, 0.5f}) closest = std::min(closest, offRoutes(inner + along * (s * length)));
      if (closest >= style.roughClear - 0.01f) break;
      depth -= style.roughClear - closest;
    }
    if (depth < 2) continue;
    const int n = static_cast<int>(strips.size()) + 1;
    const float outward = std::atan2(out.x, out.z) * rh::kRadToDeg;
    strips.push_back(roughStrip(n, p - out * (foot + depth * 0.5f), outward, length, depth, style));
  }
  json rough = object("RoughGround");
  rough["children"] = strips;
  pieces.push_back(rough);
  edge["children"] = pieces;
  return edge;
}

}  // namespace levels
