// SPDX-License-Identifier: MIT
// The pictures of tools/shell_content.cpp: a small painter (shapes, gradients, text in the DejaVu
// fonts), the game's look (trucks, jeeps, bikes over a landscape), the splash, the consent
// screen's two pictures, and the menu's backdrop, icons and button faces.
#pragma once

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using J = nlohmann::ordered_json;

namespace {

// ---- pictures -----------------------------------------------------------------------------------

struct Rgba {
  // Components run from 0 to 1 and are not premultiplied here; Picture::blend multiplies the
  // colour by its alpha when it stores a pixel.
  float r = 0, g = 0, b = 0, a = 1;
};

// Expects "#rrggbb" and skips the first character, so "#0d2250" gives 13, 34 and 80, each divided
// by 255. Alpha does not come from the string but from the second argument.
Rgba hex(const char* s, float alpha = 1) {
  unsigned v = 0;
  std::sscanf(s + 1, "%x", &v);
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, alpha};
}

// Clamps t, and callers rely on that: the lower sky in landscape() passes values above 1 near the
// bottom and simply stays at the second colour. Alpha is interpolated along with the colour.
Rgba mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Premultiplied RGBA, top row first.
struct Picture {
  int w, h;
  std::vector<float> px;
  // A new picture is fully transparent. The icons keep that outside their shapes, while the
  // pictures saved as JPEG first cover the canvas with vertical().
  Picture(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0.0f) {}

  // Source-over blending: the new colour counts by its alpha times the coverage, and what was
  // there keeps the rest. Half-transparent white on an empty pixel stores 0.5 in all four
  // components. Pixels outside the picture are dropped, so shapes and glyphs may hang over the
  // edges.
  void blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0) return;
    float a = c.a * std::min(coverage, 1.0f);
    float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
  }

  // Four channels give straight alpha for PNG, so the stored colour is divided by its alpha again:
  // 0.5 at alpha 0.5 becomes 255 with alpha 128. Alpha 0 is written as black, which avoids a
  // division by zero.
  std::vector<unsigned char> bytes(int channels) const {
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * channels);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
      float a = px[i * 4 + 3];
      for (int k = 0; k < 3; ++k) {
        float v = channels == 4 ? (a > 0 ? px[i * 4 + k] / a : 0) : px[i * 4 + k];  // JPEG: over black
        out[i * channels + k] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      }
      if (channels == 4) out[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
    return out;
  }
};

using Inside = std::function<bool(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

// Edges in pixels with y growing downwards; x1 and y1 are the right and bottom sides, not a width
// and a height.
struct Box {
  float x0, y0, x1, y1;
};

// Fills the shape with 4x4 samples a pixel inside its bounding box.
void fill(Picture& p, Box b, const Inside& in, const Paint& paint) {
  // Rounds the box outwards and clips it to the picture. The last column or row may get no sample
  // inside the shape; it then counts zero hits and is skipped. A box wholly outside leaves an
  // empty range.
  int x0 = std::max(0, static_cast<int>(std::floor(b.x0))), x1 = std::min(p.w - 1, static_cast<int>(std::ceil(b.x1)));
  int y0 = std::max(0, static_cast<int>(std::floor(b.y0))), y1 = std::min(p.h - 1, static_cast<int>(std::ceil(b.y1)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int n = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) n += in(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
      // The hits out of 16 become the coverage, which smooths the edges: 8 hits blend at half
      // strength. The paint is asked only once, at the pixel's centre, so a gradient does not cost
      // 16 calls.
      if (n) p.blend(x, y, paint(x + 0.5f, y + 0.5f), n / 16.0f);
    }
}

void fill(Picture& p, Box b, const Inside& in, Rgba c) {
  fill(p, b, in, [c](float, float) { return c; });
}

// The box must enclose every point that `in` accepts, because fill() samples nothing beyond the
// pixels it touches; a box that is too small cuts the shape off.
struct Shape {
  Box box;
  Inside in;
};

// The left and top edges belong to the shape and the right and bottom ones do not, so two
// rectangles sharing an edge never both claim the same sample.
Shape rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0, x1, y1}, [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }};
}

Shape roundRect(float x0, float y0, float x1, float y1, float r) {
  return {{x0, y0, x1, y1}, [=](float x, float y) {
            if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
            // The distance to the inner rectangle, which is the outer one shrunk by r. Along a
            // straight side one of dx and dy is 0, so only the corners are cut to a circle. Keep r
            // within half the shorter side, or the corner zones overlap; exactly half, such as r
            // 22 at height 44, gives semicircular ends.
            float dx = std::max({x0 + r - x, x - (x1 - r), 0.0f}), dy = std::max({y0 + r - y, y - (y1 - r), 0.0f});
            return dx * dx + dy * dy <= r * r;
          }};
}

Shape circle(float cx, float cy, float r) {
  return {{cx - r, cy - r, cx + r, cy + r}, [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }};
}

// Compares squared distances, so no root is needed. With r0 = 0 it is a full disc, which
// promoIcon() uses for a wheel hub.
Shape ring(float cx, float cy, float r0, float r1) {
  return {{cx - r1, cy - r1, cx + r1, cy + r1}, [=](float x, float y) {
            float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d <= r1 * r1 && d >= r0 * r0;
          }};
}

// A thick line with round ends.
Shape capsule(float ax, float ay, float bx, float by, float r) {
  return {{std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r},
          [=](float x, float y) {
            float vx = bx - ax, vy = by - ay, len = vx * vx + vy * vy;
            // t is the place along the line nearest to the point, held between the two ends; that
            // clamp is what rounds them. For a line from (0, 0) to (10, 0) the point (4, 3) gives
            // t = 0.4 and a distance of 3. If both ends coincide, t stays 0 and the shape is a
            // disc.
            float t = len > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len, 0.0f, 1.0f) : 0.0f;
            float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
            return dx * dx + dy * dy <= r * r;
          }};
}

struct Pt {
  float x, y;
};

// The outline closes itself from the last point back to the first, and the points may run in
// either direction. They are copied into the test, so the caller's list need not outlive the
// shape.
Shape polygon(std::vector<Pt> pts) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Pt q : pts) b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
  return {b, [pts](float x, float y) {
            bool in = false;
            // Even-odd rule: each edge crossed to the right of the point flips the answer. The
            // division cannot be by zero, because the check before it passes only edges whose ends
            // lie on different sides of y, which a level edge never does.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
              if ((pts[i].y > y) != (pts[j].y > y) &&
                  x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
            return in;
          }};
}

void draw(Picture& p, const Shape& s, Rgba c) { fill(p, s.box, s.in, c); }
void draw(Picture& p, const Shape& s, const Paint& paint) { fill(p, s.box, s.in, paint); }

// Paints whole rows, taking the colour at the row's centre, so t stays strictly between 0 and 1.
// An opaque colour replaces whatever was there, so call it before drawing anything else.
void vertical(Picture& p, const std::function<Rgba(float t)>& colourAt) {
  for (int y = 0; y < p.h; ++y) {
    Rgba c = colourAt((y + 0.5f) / p.h);
    for (int x = 0; x < p.w; ++x) p.blend(x, y, c, 1);
  }
}

// Scrambles the bits of a small number using wrapping unsigned arithmetic. There is no state, so
// the same seed places the same stars on every run.
unsigned hashOf(unsigned x) {
  x = (x ^ 61) ^ (x >> 16);
  x *= 9;
  x ^= x >> 4;
  x *= 0x27d4eb2d;
  return x ^ (x >> 15);
}

bool writeJpg(const fs::path& file, const Picture& p) {
  auto b = p.bytes(3);
  return stbi_write_jpg(file.string().c_str(), p.w, p.h, 3, b.data(), 90) != 0;
}

bool writePng(const fs::path& file, const Picture& p) {
  auto b = p.bytes(4);
  return stbi_write_png(file.string().c_str(), p.w, p.h, 4, b.data(), p.w * 4) != 0;
}

// ---- text ----------------------------------------------------------------------------------------

class Font {
 public:
  // stb_truetype keeps a pointer to the bytes instead of copying them, so data_ has to stay
  // unchanged for as long as info_ is used. A file that cannot be opened leaves data_ empty and
  // returns false before the library is called.
  bool load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !data_.empty() && stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  }

  // The code points of UTF-8 text (a broken byte stands for itself).
  static std::vector<int> codepoints(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
      const auto b = static_cast<unsigned char>(s[i]);
      // The number of continuation bytes that the lead byte announces. It also sets the mask for
      // the lead byte's own bits: for 0xC3 n is 1 and the mask 0x1F, so C3 A9 becomes (3 << 6) |
      // 0x29 = 0xE9.
      const int n = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
      int cp = n == 0 ? b : b & (0x3F >> n);
      size_t j = 1;
      for (; j <= static_cast<size_t>(n) && i + j < s.size() && (static_cast<unsigned char>(s[i + j]) & 0xC0) == 0x80; ++j)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
      // The sequence was cut short by the end of the text or by a byte that does not continue it.
      // Only the lead byte is consumed, so the next round starts at the byte after it and no valid
      // character is swallowed.
      if (j != static_cast<size_t>(n) + 1) cp = b, j = 1;
      out.push_back(cp);
      i += j;
    }
    return out;
  }

  // Adds up the advances and the kerning exactly as draw() moves its pen. Keep the two in step, or
  // centred() and wrapped() will measure something other than what is drawn.
  float width(const std::string& text, float size) const {
    const std::vector<int> s = codepoints(text);
    float scale = stbtt_ScaleForPixelHeight(&info_, size), x = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      int ax = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info_, s[i], &ax, &lsb);
      x += ax * scale;
      if (i + 1 < s.size()) x += scale * stbtt_GetCodepointKernAdvance(&info_, s[i], s[i + 1]);
    }
    return x;
  }

  // One line of UTF-8 text from `x` on the baseline `y`.
  void draw(Picture& p, const std::string& text, float x, float y, float size, Rgba c) const {
    const std::vector<int> s = codepoints(text);
    float scale = stbtt_ScaleForPixelHeight(&info_, size);
    for (size_t i = 0; i < s.size(); ++i) {
      int cp = s[i];
      int ax = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetCodepointHMetrics(&info_, cp, &ax, &lsb);
      // The fraction of the pen position goes into the glyph's rasterising and the whole part into
      // its place: x = 10.25 draws at pixel 10 with a shift of 0.25. Letter spacing stays even
      // this way. Vertically the baseline is rounded to a whole pixel.
      float shift = x - std::floor(x);
      stbtt_GetCodepointBitmapBoxSubpixel(&info_, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
      int gw = x1 - x0, gh = y1 - y0;
      // A space has an empty box, so nothing is drawn for it and only the pen moves on.
      if (gw > 0 && gh > 0) {
        std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
        stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
        int ox = static_cast<int>(std::floor(x)) + x0, oy = static_cast<int>(std::lround(y)) + y0;
        for (int gy = 0; gy < gh; ++gy)
          for (int gx = 0; gx < gw; ++gx) p.blend(ox + gx, oy + gy, c, glyph[static_cast<size_t>(gy) * gw + gx] / 255.0f);
      }
      x += ax * scale;
      if (i + 1 < s.size()) x += scale * stbtt_GetCodepointKernAdvance(&info_, cp, s[i + 1]);
    }
  }

  void centred(Picture& p, const std::string& s, float cx, float y, float size, Rgba c) const {
    draw(p, s, cx - width(s, size) / 2, y, size, c);
  }

  // Word-wrapped lines within `maxWidth`, first baseline at `y`; returns the baseline after the last.
  float wrapped(Picture& p, const std::string& text, float x, float y, float maxWidth, float size, float lineGap,
                Rgba c) const {
    // Splitting on white space means that line breaks and repeated blanks in the text count as one
    // space.
    std::istringstream words(text);
    std::string word, line;
    // Draws the collected line and moves y down. y is the function's own copy, so after the last
    // flush it is the value to return: four lines from 262 with a gap of 36 return 406. Empty text
    // returns y unchanged.
    auto flush = [&] {
      draw(p, line, x, y, size, c);
      y += lineGap;
      line.clear();
    };
    while (words >> word) {
      std::string next = line.empty() ? word : line + " " + word;
      // Breaks before the word that would overflow. A single word wider than maxWidth is not
      // split; it gets a line of its own and runs past the edge.
      if (!line.empty() && width(next, size) > maxWidth) {
        flush();
        line = word;
      } else {
        line = next;
      }
    }
    if (!line.empty()) flush();
    return y;
  }

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

// Both must be loaded successfully before splash(), consentPicture() or modeIcon() draws text. The
// unnamed namespace gives each source file that includes this header its own pair.
Font gBold, gRegular;

// ---- the game's look -----------------------------------------------------------------------------

// The sky of the start-up screens, top (t = 0) to bottom (t = 1); the backdrop behind the consent
// pictures uses the same colours, so wide screens show no seam.
Rgba consentSky(float t) { return mix(hex("#0d2250"), hex("#1f6fa8"), t); }

// A truck seen from the side, facing right; (x, ground) is where its rear touches the road, s the
// scale (1: 430 pixels long). `lights`: a lit headlight with its glow.
void drawTruck(Picture& p, float x, float ground, float s, Rgba body, Rgba glass, bool lights = false) {
  // Turns the truck's own coordinates, measured up from the road and right from the rear, into
  // picture pixels. In the splash (x 900, ground 668, scale 1) P(306, 36) is (1206, 632).
  auto P = [&](float px, float py) { return Pt{x + px * s, ground - py * s}; };
  draw(p, roundRect(x, ground - 178 * s, x + 300 * s, ground - 44 * s, 8 * s), body);              // trailer box
  draw(p, rect(x + 6 * s, ground - 50 * s, x + 428 * s, ground - 34 * s), body);                    // chassis
  draw(p, polygon({P(306, 36), P(306, 168), P(372, 168), P(416, 112), P(430, 104), P(430, 36)}), body);  // cab
  draw(p, polygon({P(322, 156), P(368, 156), P(402, 114), P(322, 114)}), glass);                  // window
  draw(p, rect(x + 298 * s, ground - 206 * s, x + 308 * s, ground - 150 * s), body);              // exhaust stack
  // The centres lie one radius above the ground, so the tyres just touch the road. They come after
  // the box and the chassis so that the hubs stay visible.
  for (float wx : {46.0f, 104.0f, 248.0f, 386.0f}) {
    draw(p, circle(x + wx * s, ground - 24 * s, 24 * s), body);
    draw(p, circle(x + wx * s, ground - 24 * s, 9 * s), mix(body, glass, 0.35f));
  }
  if (!lights) return;
  draw(p, rect(x + 4 * s, ground - 178 * s, x + 296 * s, ground - 172 * s), mix(body, glass, 0.12f));  // rim light
  // Twelve faint discs laid over each other make the glow: the middle lies under all of them and
  // reaches about 35% (1 - 0.965^12), while the rim at radius 48 gets a single 3.5% layer.
  for (int k = 12; k >= 1; --k) draw(p, circle(x + 432 * s, ground - 58 * s, 4 * s * k), {1.0f, 0.85f, 0.5f, 0.035f});
  draw(p, circle(x + 430 * s, ground - 58 * s, 6 * s), glass);
}

void drawJeep(Picture& p, float x, float ground, float s, Rgba body, Rgba glass) {
  // The same mapping as in drawTruck(): x runs from the body's rear, y upwards from the road. The
  // spare wheel reaches 22 units to the left of x, so leave room for it.
  auto P = [&](float px, float py) { return Pt{x + px * s, ground - py * s}; };
  draw(p, polygon({P(0, 34), P(0, 96), P(40, 100), P(74, 146), P(172, 146), P(188, 100), P(236, 94), P(240, 34)}), body);
  draw(p, polygon({P(84, 134), P(122, 134), P(122, 102), P(56, 102)}), glass);
  draw(p, polygon({P(132, 134), P(164, 134), P(176, 102), P(132, 102)}), glass);
  draw(p, roundRect(x - 22 * s, ground - 112 * s, x + 4 * s, ground - 52 * s, 10 * s), body);  // spare wheel
  for (float wx : {52.0f, 190.0f}) {
    draw(p, circle(x + wx * s, ground - 34 * s, 34 * s), body);
    draw(p, circle(x + wx * s, ground - 34 * s, 13 * s), mix(body, glass, 0.35f));
  }
}

void drawBike(Picture& p, float x, float ground, float s, Rgba body) {
  // X and Y scale one coordinate each, for shapes that take plain numbers; Y turns a height above
  // the road into a picture row.
  auto X = [&](float v) { return x + v * s; };
  auto Y = [&](float v) { return ground - v * s; };
  for (float wx : {36.0f, 174.0f}) draw(p, ring(X(wx), Y(34), 22 * s, 34 * s), body);
  draw(p, capsule(X(36), Y(34), X(92), Y(70), 7 * s), body);
  draw(p, capsule(X(92), Y(70), X(150), Y(78), 7 * s), body);
  draw(p, capsule(X(150), Y(78), X(174), Y(34), 6 * s), body);
  draw(p, roundRect(X(84), Y(72), X(128), Y(36), 8 * s), body);  // engine
  draw(p, capsule(X(14), Y(62), X(50), Y(74), 5 * s), body);      // rear mudguard
  draw(p, polygon({{X(88), Y(78)}, {X(140), Y(96)}, {X(154), Y(78)}, {X(96), Y(66)}}), body);  // tank
  draw(p, capsule(X(52), Y(84), X(98), Y(84), 6 * s), body);   // seat
  draw(p, capsule(X(150), Y(78), X(160), Y(110), 5 * s), body);
  draw(p, capsule(X(156), Y(110), X(180), Y(114), 5 * s), body);
}

// Night road landscape, `w` x 720, with a truck at truckX.
Picture landscape(int w, float truckX, float truckScale, float sunX, unsigned seed) {
  Picture p(w, 720);
  vertical(p, [](float t) {
    if (t < 0.48f) return mix(hex("#0a1a45"), hex("#3c3a8c"), t / 0.48f);
    // Reaches full orange at t = 0.78, about row 562; below that mix() holds the colour.
    return mix(hex("#3c3a8c"), hex("#ff8e4a"), (t - 0.48f) / 0.3f);
  });
  for (int i = 0; i < 90; ++i) {  // stars
    // One hash supplies everything about a star from different bits: the column, a row in the top
    // 300, a radius of 1, 1.5 or 2, and an opacity from 0.35 to 0.75.
    unsigned h = hashOf(seed * 977u + static_cast<unsigned>(i));
    float sx = static_cast<float>(h % static_cast<unsigned>(w)), sy = static_cast<float>((h >> 11) % 300u);
    draw(p, circle(sx, sy, 1.0f + (h >> 24) % 3 * 0.5f), {1, 1, 1, 0.35f + ((h >> 20) % 5) * 0.1f});
  }
  // The halo works like the headlight glow, from radius 290 down to 81. The sun's disc covers its
  // middle, and the hills drawn later hide the lower part of both.
  for (int k = 20; k >= 1; --k) draw(p, circle(sunX, 470, 70.0f + 11 * k), {1.0f, 0.75f, 0.45f, 0.022f});
  draw(p, circle(sunX, 470, 72), hex("#ffd37a"));
  std::vector<Pt> far{{0, 720}, {0, 470}};
  // A crest point every 40 pixels, the seed shifting the wave. Keep w a multiple of 40, as 1600
  // is; otherwise the last point falls short of the right edge and the hill slopes down to the
  // corner there.
  for (int x = 0; x <= w; x += 40) far.push_back({static_cast<float>(x), 440.0f + 46 * std::sin(x * 0.011f + seed) + 20 * std::sin(x * 0.031f)});
  far.push_back({static_cast<float>(w), 720});
  draw(p, polygon(far), hex("#2a2c6e"));
  std::vector<Pt> nearHills{{0, 720}, {0, 520}};
  for (int x = 0; x <= w; x += 40) nearHills.push_back({static_cast<float>(x), 520.0f + 22 * std::sin(x * 0.007f + 2 * seed)});
  nearHills.push_back({static_cast<float>(w), 720});
  draw(p, polygon(nearHills), hex("#181c4a"));
  draw(p, rect(0, 586, static_cast<float>(w), 720), hex("#111530"));
  draw(p, rect(0, 596, static_cast<float>(w), 690), hex("#262a40"));
  draw(p, rect(0, 596, static_cast<float>(w), 600), hex("#3c405c"));
  // Lane marks 64 long with gaps of 46. The truck's wheels stand at 668, below the marks, so it is
  // drawn after them and covers those behind it.
  for (float x = 20; x < w; x += 110) draw(p, roundRect(x, 640, x + 64, 648, 4), hex("#ffd23f", 0.85f));
  drawTruck(p, truckX, 668, truckScale, hex("#070a18"), hex("#ffcf7a"), true);
  return p;
}

bool splash(const fs::path& file) {
  Picture p = landscape(1600, 900, 1.0f, 360, 3);
  const float cx = 800;
  // The shadow, 6 to the right and 8 down, has to come before the white letters.
  gBold.centred(p, "roadhaul", cx + 6, 258, 200, {0, 0, 0, 0.35f});
  gBold.centred(p, "roadhaul", cx, 250, 200, hex("#ffffff"));
  gBold.centred(p, "DRIVE  -  DELIVER  -  PARK", cx, 318, 36, hex("#ffd23f"));
  return writeJpg(file, p);
}

// ---- the consent screen (1280 x 720; the scene lays its buttons over these figures) ----

struct ConsentLayout {
  // All figures are pixels of the 1280 x 720 picture. consentPicture() reads only the card and the
  // tick box, so moving any other entry changes nothing in the image. The two answers lie evenly
  // about the card's middle, x = 640, and so do the two links.
  Box card{200, 70, 1080, 650};
  Box tickBox{270, 426, 328, 484};
  // Reaches 14 pixels beyond the tick box on the left, top and bottom; on the right it runs on
  // over the sentence that starts at x = 352.
  Box tickArea{256, 412, 1024, 498};     // the tap target: the box and its sentence
  Pt decline{490, 556};                  // the two answers, 260 x 84 each
  Pt ok{790, 556};
  Pt privacy{420, 622};                  // text links under them, 220 x 44
  Pt moreGames{860, 622};
};
const ConsentLayout kConsent;

// What the consent picture says, in the language of a catalogue (content/lang/CODE.json; English
// as written without one).
using Say = std::function<std::string(const std::string&)>;

// These English texts are also the keys that pictures() looks up in every catalogue. Changing even
// one character makes it stop with an error until the catalogues carry the new key.
const char* const kConsentTitle = "Before you hit the road";
const char* const kConsentBody =
    "roadhaul is free to play because it shows ads. With your consent our advertising partners may "
    "use your device's advertising identifier to show ads that suit you. Without it you still see "
    "ads, only less relevant ones. You can change your choice at any time.";
// The sentence is split by hand because its halves are drawn on two fixed baselines; a translation
// has to be split into the same two entries.
const char* const kConsentAgree1 = "I agree to personalised ads and accept";
const char* const kConsentAgree2 = "the Privacy Policy.";

// Only the tick box depends on `ticked`, so the two versions match everywhere else apart from JPEG
// rounding and can be swapped in place.
bool consentPicture(const fs::path& file, bool ticked, const Say& say) {
  Picture p(1280, 720);
  vertical(p, consentSky);
  const ConsentLayout& L = kConsent;
  draw(p, roundRect(L.card.x0 + 6, L.card.y0 + 12, L.card.x1 + 6, L.card.y1 + 12, 40), {0, 0, 0, 0.25f});
  draw(p, roundRect(L.card.x0, L.card.y0, L.card.x1, L.card.y1, 40), hex("#ffffff"));
  // A small truck over the title.
  drawTruck(p, 575, 150, 0.3f, hex("#1b2a4a"), hex("#ffd23f"));
  gBold.centred(p, say(kConsentTitle), 640, 205, 44, hex("#1b2a4a"));
  // The column from 262 to 1018 leaves 62 pixels on each side of the card. Five lines fit, the
  // last on baseline 406; a sixth at 442 would run into the rows of the tick box, which starts at
  // 426. Check this for long translations.
  gRegular.wrapped(p, say(kConsentBody), 262, 262, 756, 25, 36, hex("#3a4660"));
  const Box& b = L.tickBox;
  draw(p, roundRect(b.x0, b.y0, b.x1, b.y1, 12), hex("#2d8cff"));
  if (ticked) {
    // The tick was laid out for a box 58 wide, so s is 1 with the present layout and the mark
    // grows with the box.
    float s = (b.x1 - b.x0) / 58;
    draw(p, capsule(b.x0 + 14 * s, b.y0 + 30 * s, b.x0 + 25 * s, b.y0 + 42 * s, 4.5f * s), hex("#ffffff"));
    draw(p, capsule(b.x0 + 25 * s, b.y0 + 42 * s, b.x0 + 45 * s, b.y0 + 17 * s, 4.5f * s), hex("#ffffff"));
  } else {
    // A white inset leaves a 5 pixel blue frame, which reads as an empty box.
    draw(p, roundRect(b.x0 + 5, b.y0 + 5, b.x1 - 5, b.y1 - 5, 8), hex("#ffffff"));
  }
  gBold.draw(p, say(kConsentAgree1), 352, 449, 26, hex("#1b2a4a"));
  gBold.draw(p, say(kConsentAgree2), 352, 483, 26, hex("#1b2a4a"));
  return writeJpg(file, p);
}

// ---- menu pictures ----

Rgba white() { return hex("#ffffff"); }
Rgba iconShadow() { return {0, 0, 0, 0.22f}; }

// Modes 1 to 3 show a truck, a jeep and a bike; 4 and 5 put a parking sign beside a small truck or
// bike. The numbers must match the order of modeFiles in pictures().
bool modeIcon(const fs::path& file, int mode) {
  Picture p(256, 160);
  // White on the coloured mode cards, with a soft shadow below and to the right.
  auto pass = [&](float dx, float dy, Rgba c, Rgba glass) {
    switch (mode) {
      case 1: drawTruck(p, 10 + dx, 140 + dy, 0.54f, c, glass); break;
      case 2: drawJeep(p, 24 + dx, 146 + dy, 0.86f, c, glass); break;
      case 3: drawBike(p, 22 + dx, 146 + dy, 1.0f, c); break;
      default:
        draw(p, roundRect(10 + dx, 22 + dy, 110 + dx, 122 + dy, 18), c);  // the parking sign
        if (mode == 4) drawTruck(p, 122 + dx, 146 + dy, 0.3f, c, glass);
        else drawBike(p, 128 + dx, 146 + dy, 0.6f, c);
    }
  };
  // The same drawing twice: first moved by (4, 5) in the shadow colour, then in white on top. The
  // letter P follows both passes, so it lies on the white sign and casts no shadow.
  pass(4, 5, iconShadow(), iconShadow());
  pass(0, 0, white(), hex("#1b2a4a", 0.3f));
  if (mode >= 4) gBold.centred(p, "P", 60, 106, 88, hex("#1b2a4a", 0.8f));
  return writePng(file, p);
}

bool lockIcon(const fs::path& file) {
  Picture p(96, 96);
  Shape shackle = ring(48, 40, 15, 25);
  // Cuts the ring off at y = 46 to leave an arch, with a box made to match. The lock's body starts
  // at 42 and so covers the cut ends.
  draw(p, {{23, 15, 73, 46}, [&](float x, float y) { return y < 46 && shackle.in(x, y); }}, white());
  draw(p, roundRect(18, 42, 78, 88, 10), white());
  draw(p, circle(48, 60, 7), hex("#1d2438"));
  draw(p, roundRect(45, 60, 51, 76, 2), hex("#1d2438"));
  return writePng(file, p);
}

bool coinIcon(const fs::path& file) {
  Picture p(96, 96);
  draw(p, circle(48, 48, 45), hex("#d18f00"));
  // The face sits 2 pixels higher than the darker disc and is 3 smaller in radius, so the rim
  // shows 1 pixel at the top and 5 at the bottom, like a thick edge.
  draw(p, circle(48, 46, 42), hex("#ffc928"));
  draw(p, ring(48, 46, 31, 35), hex("#e6a600"));
  std::vector<Pt> star;
  for (int k = 0; k < 10; ++k) {
    // Ten points, 36 degrees apart, alternate between radius 22 and 10. The start at minus a
    // quarter turn points up, since y grows downwards: k = 0 gives (48, 25).
    float a = -1.5707963f + k * 0.6283185f, r = k % 2 ? 10.0f : 22.0f;
    star.push_back({48 + r * std::cos(a), 47 + r * std::sin(a)});
  }
  draw(p, polygon(star), hex("#fff1b0"));
  return writePng(file, p);
}

bool promoIcon(const fs::path& file, const char* top, const char* bottom, int kind) {
  Picture p(192, 192);
  Rgba a = hex(top), b = hex(bottom);
  draw(p, roundRect(0, 0, 192, 192, 40), [&](float, float y) { return mix(a, b, y / 192); });
  // The detail colour is the lower background colour darkened by 35%, so windows and wheels suit
  // whichever pair of colours is passed in.
  Rgba c = white(), dark = mix(b, hex("#000000"), 0.35f);
  switch (kind) {
    case 0:  // bus
      draw(p, roundRect(22, 56, 170, 138, 14), c);
      // Windows at 34, 64, 94 and 124; the loop stops before 150, where the taller door is drawn.
      for (float x = 34; x < 150; x += 30) draw(p, roundRect(x, 68, x + 22, 94, 4), dark);
      draw(p, roundRect(150, 68, 162, 110, 3), dark);
      for (float x : {54.0f, 136.0f}) { draw(p, circle(x, 140, 16), dark); draw(p, circle(x, 140, 6), c); }
      break;
    case 1:  // tractor
      draw(p, polygon({{40, 130}, {40, 90}, {70, 90}, {70, 50}, {112, 50}, {118, 90}, {160, 96}, {164, 130}}), c);
      draw(p, roundRect(78, 58, 106, 86, 4), dark);
      draw(p, ring(62, 132, 12, 32), dark);
      draw(p, ring(62, 132, 0, 12), c);
      draw(p, ring(146, 140, 6, 18), dark);
      break;
    case 2:  // sailing boat
      draw(p, polygon({{30, 122}, {162, 122}, {140, 150}, {52, 150}}), c);
      draw(p, polygon({{98, 40}, {98, 114}, {150, 114}}), c);
      draw(p, polygon({{90, 56}, {90, 114}, {50, 114}}), c);
      draw(p, rect(94, 36, 98, 122), c);
      for (float x = 20; x < 180; x += 36) draw(p, capsule(x, 166, x + 20, 166, 3), hex("#ffffff", 0.7f));
      break;
    default:  // aeroplane
      draw(p, capsule(36, 96, 160, 96, 14), c);
      draw(p, polygon({{84, 92}, {120, 92}, {92, 40}, {76, 40}}), c);
      draw(p, polygon({{84, 100}, {120, 100}, {92, 152}, {76, 152}}), c);
      draw(p, polygon({{40, 96}, {58, 96}, {46, 66}, {34, 66}}), c);
      for (float x = 110; x < 150; x += 14) draw(p, circle(x, 94, 3.5f), dark);
      break;
  }
  return writePng(file, p);
}

// A white rounded button face of its own size (corners stay round however the scene sizes it): light
// at the top, a darker lip along the bottom edge. Tinted by the scene.
bool buttonFace(const fs::path& file, int w, int h, float r) {
  Picture p(w, h);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The dark shape fills the full height and the lighter one ends 7 pixels sooner, so the strip
  // left uncovered is the lip. The order matters: the light face has to lie on top.
  draw(p, roundRect(0, 0, fw, fh, r), [&](float, float) { return hex("#a8a8a8"); });
  draw(p, roundRect(0, 0, fw, fh - 7, r), [&](float, float y) { return mix(hex("#ffffff"), hex("#d2d2d2"), y / fh); });
  return writePng(file, p);
}

// A plain white rounded shape of its own size, for panels, chips and bars.
bool flatFace(const fs::path& file, int w, int h, float r) {
  Picture p(w, h);
  draw(p, roundRect(0, 0, static_cast<float>(w), static_cast<float>(h), r), white());
  return writePng(file, p);
}

// The program's icon for desktop menus: a truck under the evening sky on a rounded square.
bool backdrop(const fs::path& file) {
  // A narrow strip of the sky that consentPicture() paints. Every row has a single colour, so it
  // can be stretched sideways without any visible change.
  Picture p(8, 256);
  vertical(p, consentSky);
  return writePng(file, p);
}

// Load both fonts first. content/lang must exist, since listing a missing directory throws. A
// false result can leave the files written so far in place.
bool pictures(const fs::path& content) {
  fs::create_directories(content / "shipped");
  fs::create_directories(content / "pictures/ui");
  const fs::path ui = content / "pictures/ui";
  // The consent pictures in English, and in each other language of the catalogues under
  // shipped/lang/CODE/ (the game shows those in that language).
  bool ok = true;
  for (const auto& e : fs::directory_iterator(content / "lang")) {
    const std::string code = e.path().stem().string();
    // English is skipped because its texts are the keys themselves; its pictures are made after
    // the loop, directly under shipped/.
    if (e.path().extension() != ".json" || code == "en") continue;
    std::ifstream in(e.path());
    // Parsing does not throw here. A broken file yields a value that is not an object, texts ends
    // up empty, and the check below reports the first text as missing.
    const J doc = J::parse(in, nullptr, false, true);  // comments allowed
    const J texts = doc.is_object() ? doc.value("texts", J::object()) : J::object();
    for (const char* t : {kConsentTitle, kConsentBody, kConsentAgree1, kConsentAgree2})
      if (!texts.contains(t) || !texts[t].is_string()) {
        std::cerr << "shell_content: " << e.path().string() << " has no translation of \"" << t << "\"\n";
        return false;
      }
    // Holds its own copy of the catalogue. The lookup is on a constant object, where a missing key
    // is not allowed, so the check above has to cover every text that consentPicture() asks for.
    Say say = [texts](const std::string& english) { return texts[english].get<std::string>(); };
    const fs::path dir = content / "shipped/lang" / code;
    fs::create_directories(dir);
    ok = ok && consentPicture(dir / "ConsentS1.jpg", false, say) && consentPicture(dir / "ConsentS2.jpg", true, say);
  }
  const Say english = [](const std::string& t) { return t; };
  // The chain stops at the first picture that cannot be written, and the later ones are not
  // attempted. The same holds for the mode and promo icons below.
  ok = ok && consentPicture(content / "shipped/ConsentS1.jpg", false, english) && consentPicture(content / "shipped/ConsentS2.jpg", true, english) &&
            splash(content / "shipped/UserSplash.jpg") && writeJpg(ui / "menu_background.jpg", landscape(1600, 1010, 0.75f, 420, 7)) &&
            backdrop(ui / "backdrop.png") && lockIcon(ui / "lock.png") && coinIcon(ui / "coin.png") &&
            buttonFace(ui / "card.png", 224, 380, 30) && buttonFace(ui / "tile.png", 100, 84, 18) &&
            buttonFace(ui / "tile_wide.png", 160, 96, 20) && flatFace(ui / "sheet.png", 780, 520, 40) &&
            flatFace(ui / "chip.png", 240, 68, 30) && flatFace(ui / "bar.png", 900, 44, 22);
  // Entry m - 1 belongs to mode m of modeIcon(), so mode 2, the jeep, becomes mode_offroad.png.
  // Keep the two orders together.
  const char* modeFiles[] = {"mode_truck.png", "mode_offroad.png", "mode_bike.png", "mode_parking.png", "mode_bike_parking.png"};
  for (int m = 1; m <= 5 && ok; ++m) ok = modeIcon(ui / modeFiles[m - 1], m);
  ok = ok && promoIcon(ui / "promo_bus.png", "#ffc23a", "#ff7a1a", 0) && promoIcon(ui / "promo_tractor.png", "#7ee06a", "#2f9e44", 1) &&
       promoIcon(ui / "promo_boat.png", "#5cc8ff", "#1f6fd1", 2) && promoIcon(ui / "promo_plane.png", "#c08cff", "#6a3fd1", 3);
  return ok;
}

}  // namespace
