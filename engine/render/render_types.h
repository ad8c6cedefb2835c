// SPDX-License-Identifier: MIT
// Small value types shared by the renderer, the font module and the mesh code: pixel rectangles,
// text alignment and the handles the renderer gives out. Needs only platform/math.h.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/math.h"

namespace rh::gfx {

// Axis-aligned rectangle. In screen space: pixels, origin top-left, y down. Also used for UV
// rectangles (u, v, width, height in 0..1) and for camera viewports (fractions 0..1, origin bottom-left).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  constexpr float right() const { return x + w; }
  constexpr float bottom() const { return y + h; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  // The overlap of two rectangles (empty, with zero size, when they do not meet).
  constexpr Rect intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Where text sits in its box: vertical (upper/middle/lower) by horizontal (left/center/right).
enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 = left, 1 = center, 2 = right.
constexpr int horizontalIndex(TextAlign a) { return static_cast<int>(a) % 3; }
// 0 = upper, 1 = middle, 2 = lower.
constexpr int verticalIndex(TextAlign a) { return static_cast<int>(a) / 3; }

// Handles carry a slot index and a generation, so a handle kept after its mesh or texture was
// released reads as invalid instead of reaching whatever took the slot next. 0 is "none".
struct MeshHandle {
  uint32_t id = 0;
  constexpr bool valid() const { return id != 0; }
  constexpr bool operator==(const MeshHandle&) const = default;
};
struct TextureHandle {
  uint32_t id = 0;
  constexpr bool valid() const { return id != 0; }
  constexpr bool operator==(const TextureHandle&) const = default;
};

}  // namespace rh::gfx
