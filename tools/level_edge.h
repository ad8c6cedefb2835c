// SPDX-License-Identifier: MIT
// A soft edge for a level's open ground, shared by the generators in tools/: a band of low hills
// round the routes the vehicles drive, so a player who runs wide finds rising ground within sight
// of the road rather than endless grass.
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
// `high` tall (seeded by `seed`).
struct EdgeStyle {
  EdgeKind kind = EdgeKind::Hills;
  float offset = 36, spacing = 9, width = 18;
  float low = 2.6f, high = 3.4f;
  const char* colour = "#8fbf5a";
  unsigned seed = 1;
};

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
// goes round them both.
inline json softEdge(const std::vector<std::vector<rh::Vec3>>& routes, const EdgeStyle& style = {}) {
  auto flat = [](rh::Vec3 a, rh::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  auto offRoutes = [&](rh::Vec3 q) {
    float best = 1e9f;
    for (const auto& r : routes)
      for (size_t i = 0; i + 1 < r.size(); ++i) {
        const rh::Vec3 a = r[i], b = r[i + 1];
        const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        const float t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(q.x - (a.x + dx * t), q.z - (a.z + dz * t)));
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
  edge["children"] = pieces;
  return edge;
}

}  // namespace levels
