// Textures made in code, named "gen:NAME" in scenes: plain white, a checker, road and grass
// surfaces, the route-arrow stripe, soft round and rounded-panel shapes for the interface.
#include <cmath>

#include "platform/asset_library.h"

namespace rh {
namespace {

using Painter = void (*)(int x, int y, int w, int h, unsigned char* px);

bool paint(Texture& t, int w, int h, Painter p) {
  t.width = w;
  t.height = h;
  t.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p(x, y, w, h, &t.rgba[(static_cast<size_t>(y) * w + x) * 4]);
  ++t.revision;
  return true;
}

unsigned hash(int x, int y) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

void set(unsigned char* px, float r, float g, float b, float a = 1) {
  px[0] = static_cast<unsigned char>(std::clamp(r, 0.0f, 1.0f) * 255);
  px[1] = static_cast<unsigned char>(std::clamp(g, 0.0f, 1.0f) * 255);
  px[2] = static_cast<unsigned char>(std::clamp(b, 0.0f, 1.0f) * 255);
  px[3] = static_cast<unsigned char>(std::clamp(a, 0.0f, 1.0f) * 255);
}

// Coverage of a rounded rectangle filling the picture, with radius r in pixels.
float roundedCoverage(int x, int y, int w, int h, float r) {
  float fx = x + 0.5f, fy = y + 0.5f;
  float dx = std::max({r - fx, fx - (w - r), 0.0f});
  float dy = std::max({r - fy, fy - (h - r), 0.0f});
  return std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

const bool kRegistered = [] {
  AssetLibrary::registerTextureMaker("white", [](Texture& t) {
    return paint(t, 4, 4, [](int, int, int, int, unsigned char* px) { set(px, 1, 1, 1); });
  });
  AssetLibrary::registerTextureMaker("checker", [](Texture& t) {
    return paint(t, 64, 64, [](int x, int y, int, int, unsigned char* px) {
      float v = ((x / 8 + y / 8) % 2) ? 1.0f : 0.75f;
      set(px, v, v, v);
    });
  });
  AssetLibrary::registerTextureMaker("asphalt", [](Texture& t) {
    return paint(t, 128, 128, [](int x, int y, int, int, unsigned char* px) {
      float n = (hash(x, y) & 255) / 255.0f;
      float v = 0.82f + 0.18f * n;
      set(px, v, v, v * 1.02f);
    });
  });
  AssetLibrary::registerTextureMaker("grass", [](Texture& t) {
    return paint(t, 128, 128, [](int x, int y, int, int, unsigned char* px) {
      float n = (hash(x, y) & 255) / 255.0f, m = (hash(x / 6, y / 6) & 255) / 255.0f;
      float v = 0.8f + 0.12f * n + 0.08f * m;
      set(px, v, v, v);
    });
  });
  // A two-lane road across U (edge lines, a dashed centre line along V), and the same road under
  // packed snow with darker wheel tracks, for the weather of the truck routes.
  AssetLibrary::registerTextureMaker("road", [](Texture& t) {
    return paint(t, 64, 128, [](int x, int y, int w, int h, unsigned char* px) {
      float n = (hash(x, y) & 255) / 255.0f;
      float v = 0.42f + 0.1f * n;
      float u = (x + 0.5f) / w;
      bool edge = (u > 0.04f && u < 0.08f) || (u > 0.92f && u < 0.96f);
      bool centre = std::fabs(u - 0.5f) < 0.02f && y < h / 2;
      if (edge || centre)
        set(px, 1, 0.98f, 0.92f);
      else
        set(px, v, v, v * 1.02f);
    });
  });
  AssetLibrary::registerTextureMaker("snow_road", [](Texture& t) {
    return paint(t, 64, 128, [](int x, int y, int w, int, unsigned char* px) {
      float n = (hash(x, y) & 255) / 255.0f, m = (hash(x / 5, y / 9) & 255) / 255.0f;
      float u = (x + 0.5f) / w;
      bool track = std::fabs(u - 0.25f) < 0.06f || std::fabs(u - 0.75f) < 0.06f;
      float v = track ? 0.42f + 0.1f * n : 0.7f + 0.06f * n + 0.04f * m;
      set(px, v, v * 1.01f, v * 1.05f);
    });
  });
  // Chevrons pointing along +U, for scrolling route arrows.
  AssetLibrary::registerTextureMaker("arrow", [](Texture& t) {
    return paint(t, 128, 64, [](int x, int y, int w, int h, unsigned char* px) {
      float u = static_cast<float>(x % (w / 2)) / (w / 2), v = std::fabs(static_cast<float>(y) / h - 0.5f);
      float d = u - v;  // chevron: u = |v| + k
      bool on = d > 0.15f && d < 0.45f;
      set(px, 1, 1, 1, on ? 1.0f : 0.0f);
    });
  });
  AssetLibrary::registerTextureMaker("round", [](Texture& t) {
    return paint(t, 64, 64, [](int x, int y, int w, int h, unsigned char* px) {
      float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
      float a = std::clamp(w / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      set(px, 1, 1, 1, a);
    });
  });
  AssetLibrary::registerTextureMaker("soft", [](Texture& t) {
    return paint(t, 64, 64, [](int x, int y, int w, int h, unsigned char* px) {
      float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
      float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      set(px, 1, 1, 1, a * a);
    });
  });
  AssetLibrary::registerTextureMaker("panel", [](Texture& t) {
    return paint(t, 128, 128, [](int x, int y, int w, int h, unsigned char* px) {
      set(px, 1, 1, 1, roundedCoverage(x, y, w, h, 24));
    });
  });
  // A vertical gradient, white at the top to a light grey at the bottom, for buttons.
  AssetLibrary::registerTextureMaker("button", [](Texture& t) {
    return paint(t, 128, 64, [](int x, int y, int w, int h, unsigned char* px) {
      float g = 1.0f - 0.25f * y / h;
      set(px, g, g, g, roundedCoverage(x, y, w, h, 18));
    });
  });
  return true;
}();

}  // namespace
}  // namespace rh
