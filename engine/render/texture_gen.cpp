// SPDX-License-Identifier: MIT
// Pictures generated in code: tileable value noise for surfaces, shapes for particles.
#include "engine/render/texture_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math.h"

namespace rh::gfx {

namespace {

// Computes square RGBA pictures on the CPU, one pixel at a time, and translates between texture
// kinds and their names. Each pixel is worked out from its own coordinates alone, using hashed
// random values, lattice noise built from them, and smoothed thresholds for soft edges. The seeds
// are constants and nothing is kept between calls, so a given kind and size repeats the same
// picture. One name table serves both lookups.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float rand01(uint32_t x, uint32_t y, uint32_t seed) {
  // The low 24 bits over 2^24 - 1 give 0 to 1 with both ends included; a float holds every 24-bit
  // integer exactly.
  return static_cast<float>(hash(x, y, seed) & 0xFFFFFF) / 16777215.0f;
}

// Value noise on a lattice of `period` cells across the image, wrapping so the picture tiles.
float valueNoise(float u, float v, int period, uint32_t seed) {
  float x = u * period, y = v * period;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Eases the fraction so the slope is zero at cell borders; plain linear blending would show
  // creases along the lattice.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) {
    // The second modulo brings negatives into range: with period 6, 6 becomes 0 and -1 becomes 5.
    // The last column of cells thus blends back into the first.
    return rand01(static_cast<uint32_t>(((i % period) + period) % period),
                  static_cast<uint32_t>(((j % period) + period) % period), seed);
  };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

// Clamping first keeps the cast in range, so callers may overshoot 0..1; adding 0.5 rounds to
// nearest, so 0.5 gives 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void put(Image& img, int x, int y, float r, float g, float b, float a) {
  uint8_t* p = img.at(x, y);
  p[0] = toByte(r);
  p[1] = toByte(g);
  p[2] = toByte(b);
  p[3] = toByte(a);
}

// The edges must differ, since their distance is the divisor.
float smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

Image generateTexture(GeneratedTexture kind, int size) {
  size = std::clamp(size, 4, 2048);
  Image img;
  img.width = img.height = size;
  // Starts as opaque white, which is why the White case writes nothing.
  img.rgba.assign(static_cast<size_t>(size) * size * 4, 255);
  const float inv = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres: at size 4, u is 0.125, 0.375, 0.625 and 0.875.
      float u = (x + 0.5f) * inv, v = (y + 0.5f) * inv;
      switch (kind) {
        case GeneratedTexture::White:
          break;
        case GeneratedTexture::Checker: {
          bool on = ((x * 8 / size) + (y * 8 / size)) % 2 == 0;
          float c = on ? 1.0f : 0.78f;
          put(img, x, y, c, c, c, 1);
          break;
        }
        case GeneratedTexture::AsphaltNoise: {
          float grain = rand01(x, y, 7);
          // Periods must be whole cell counts for the layers to tile.
          float patch = valueNoise(u, v, 6, 11) * 0.6f + valueNoise(u, v, 17, 13) * 0.4f;
          // Spans about 0.72 to 1.0 before the bright stones, whose excess toByte clamps.
          float c = 0.86f + 0.09f * (patch - 0.5f) * 2.0f + 0.10f * (grain - 0.5f);
          if (grain > 0.985f) c += 0.12f;  // the odd bright stone
          put(img, x, y, c, c, c * 1.01f, 1);
          break;
        }
        case GeneratedTexture::Grass: {
          float patch = valueNoise(u, v, 4, 21) * 0.6f + valueNoise(u, v, 9, 23) * 0.4f;
          // Tufts: fine noise at two scales, and single-pixel speckle.
          float tufts = valueNoise(u, v, 48, 29) * 0.5f + valueNoise(u, v, 96, 33) * 0.5f;
          float c = 0.86f + 0.10f * (patch - 0.5f) * 2.0f + 0.07f * (tufts - 0.5f) +
                    0.04f * (rand01(x, y, 31) - 0.5f);
          // Lies within -0.04 to 0.04: positive shifts towards red and away from blue, negative
          // the reverse.
          float warm = (valueNoise(u, v, 4, 37) - 0.5f) * 0.08f;
          put(img, x, y, c + warm, c + 0.02f, c - warm * 0.5f, 1);
          break;
        }
        case GeneratedTexture::ArrowStripe: {
          // Chevrons pointing along +V: bands in (v + |u - 0.5|), two per tile.
          float t = v * 2.0f + std::fabs(u - 0.5f);
          // Across a tile v adds exactly two periods and |u - 0.5| matches at both sides, so the
          // bands join up.
          float f = t - std::floor(t);
          // Full from 0.06 to 0.44 and gone by 0.5, leaving half of each period as the fainter
          // ground.
          float band = smooth(0.0f, 0.06f, f) * (1.0f - smooth(0.44f, 0.5f, f));
          put(img, x, y, 1, 1, 1, 0.45f + 0.55f * band);
          break;
        }
        case GeneratedTexture::SoftDot: {
          // Distance is 1 at the middle of each side and about 1.41 in the corners, which are
          // therefore fully clear.
          float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
          float a = 1.0f - smooth(0.35f, 1.0f, d);
          put(img, x, y, 1, 1, 1, a);
          break;
        }
        case GeneratedTexture::Star: {
          float dx = u - 0.5f, dy = 0.5f - v;
          float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
          float ang = std::atan2(dx, dy);  // 0 straight up
          // Star outline radius: between an inner and outer radius, five points.
          float k =
              1.0f - std::fabs(std::fmod(ang * 5.0f / (2 * kPi) + 100.5f, 1.0f) - 0.5f) * 2.0f;  // 1 at a tip
          // Straight up, fmod gives 0.5, so k is 1 and the radius 0.96; 36 degrees further it
          // gives 0, so k is 0 and the radius 0.40. The whole 100 in the offset keeps fmod's input
          // positive for negative angles.
          float edge = lerp(0.40f, 0.96f, k);
          float a = 1.0f - smooth(edge - 0.06f, edge, r);
          put(img, x, y, 1, 1, 1, a);
          break;
        }
      }
    }
  return img;
}

namespace {
struct NamedTexture {
  std::string_view name;
  GeneratedTexture kind;
};
constexpr NamedTexture kNames[] = {
    {"white", GeneratedTexture::White},
    {"checker", GeneratedTexture::Checker},
    {"asphalt", GeneratedTexture::AsphaltNoise},
    {"grass", GeneratedTexture::Grass},
    {"arrow_stripe", GeneratedTexture::ArrowStripe},
    {"soft_dot", GeneratedTexture::SoftDot},
    {"star", GeneratedTexture::Star},
};
}  // namespace

// The match is exact and case-sensitive.
std::optional<GeneratedTexture> generatedTextureFromName(std::string_view name) {
  for (const NamedTexture& n : kNames)
    if (n.name == name) return n.kind;
  return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run; a kind absent from the
// table gives an empty one.
std::string_view generatedTextureName(GeneratedTexture kind) {
  for (const NamedTexture& n : kNames)
    if (n.kind == kind) return n.name;
  return "";
}

}  // namespace rh::gfx
