// SPDX-License-Identifier: MIT
// Textures made in code, named "gen:NAME" in scenes: plain white, a checker, road and grass
// surfaces, the route-arrow stripe, soft round and rounded-panel shapes for the interface, cab icons
// and emoji faces.
#include <algorithm>
#include <cmath>

#include "platform/asset_library.h"

namespace rh {
namespace {

using Painter = void (*)(int x, int y, int w, int h, unsigned char* px);

// Width and height are filled in before the sizeOnly return, so a caller that asks only for the
// size gets it without any pixels being allocated. The painter is a plain function pointer, so the
// lambdas passed here can't capture; all they know is the position, the size and the four bytes to
// write.
bool paint(Texture& t, int w, int h, Painter p) {
  t.width = w;
  t.height = h;
  if (t.sizeOnly) return true;
  // The cast makes the product size_t rather than int. Filling with 255 means a byte that a
  // painter leaves alone stays white or opaque.
  t.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p(x, y, w, h, &t.rgba[(static_cast<size_t>(y) * w + x) * 4]);
  // Counts up only when pixels were really written; the sizeOnly path leaves it as it was.
  ++t.revision;
  return true;
}

// Mixes a position into repeatable noise: the same x and y give the same value on every run, so
// the surfaces never change between starts. The casts come before the multiplications because
// unsigned overflow wraps, while signed overflow would be undefined.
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
  // Measured from the pixel's centre, so opposite sides come out symmetric.
  float fx = x + 0.5f, fy = y + 0.5f;
  // How far the pixel lies beyond the corner centres, or 0 between them. This needs r to be at
  // most half the shorter side. With w = 128 and r = 24, x = 0 gives 23.5: halfway down the side
  // dy is 0 and coverage is 1, but at y = 0 the distance is about 33.2 and coverage is 0.
  float dx = std::max({r - fx, fx - (w - r), 0.0f});
  float dy = std::max({r - fy, fy - (h - r), 0.0f});
  return std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

// ---- cab icons: white glyphs on a clear ground, drawn from distances in a -1..1 square ----

struct P2 {
  float x, y;
};
float len(P2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// Distance to the segment a-b.
float segment(P2 p, P2 a, P2 b) {
  P2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
  // The clamp keeps the nearest point between a and b, which gives strokes round ends. The two
  // points must differ, or this divides zero by zero. Callers subtract half the stroke's thickness
  // from the result.
  float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return len({pa.x - ba.x * h, pa.y - ba.y * h});
}
// Signed distance to a triangle (either winding): negative inside.
float triangle(P2 p, P2 a, P2 b, P2 c) {
  // The sign tells which side of the edge u-v the point is on. A point inside has the same sign
  // for all three edges, positive or negative depending on the winding, hence the two tests below.
  auto side = [](P2 q, P2 u, P2 v) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
  float s1 = side(p, a, b), s2 = side(p, b, c), s3 = side(p, c, a);
  bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  float d = std::min({segment(p, a, b), segment(p, b, c), segment(p, c, a)});
  return inside ? -d : d;
}
// Exact inside and beside the edges, but short of the true distance off a corner: 0.3 past both
// sides gives 0.3, not 0.42. Growing the shape therefore keeps its corners square.
float box(P2 p, P2 centre, P2 half) {
  return std::max(std::fabs(p.x - centre.x) - half.x, std::fabs(p.y - centre.y) - half.y);
}

using Glyph = float (*)(P2 p);  // signed distance, negative inside

template <Glyph G>
bool icon(Texture& t) {
  return paint(t, 96, 96, [](int x, int y, int w, int h, unsigned char* px) {
    P2 p{(x + 0.5f) / w * 2 - 1, 1 - (y + 0.5f) / h * 2};  // y up
    set(px, 1, 1, 1, std::clamp(0.5f - G(p) * w / 2, 0.0f, 1.0f));
  });
}

// Glyphs combine shapes by distance: min joins them, max keeps the overlap, and max with a negated
// shape cuts that shape out. Here fabs turns a circle into a ring from 0.62 to 0.82.
float glyphWheel(P2 p) {
  float ring = std::fabs(len(p) - 0.72f) - 0.1f;
  float hub = len(p) - 0.18f;
  float spokes = std::min({segment(p, {0, 0}, {-0.7f, 0.1f}), segment(p, {0, 0}, {0.7f, 0.1f}), segment(p, {0, 0}, {0, -0.7f})}) - 0.07f;
  return std::min({ring, hub, spokes});
}
float glyphTilt(P2 p) {  // a phone leaning right under a curved arrow
  float c = std::cos(-0.35f), s = std::sin(-0.35f);
  P2 q{c * p.x - s * p.y, s * p.x + c * p.y};
  // fabs keeps only a band 0.06 to either side of the box's edge, so the phone is an outline.
  float phone = std::fabs(box(q, {0, -0.1f}, {0.3f, 0.55f})) - 0.06f;
  // The second term of the max drops the part of the ring below y = 0.45.
  float arc = std::max(std::fabs(len({p.x, p.y + 0.2f}) - 0.85f) - 0.05f, 0.45f - p.y);
  float head = triangle(p, {0.62f, 0.72f}, {0.88f, 0.42f}, {0.5f, 0.4f});
  return std::min({phone, arc, head});
}
float glyphArrows(P2 p) {
  return std::min(triangle(p, {-0.9f, 0}, {-0.15f, 0.5f}, {-0.15f, -0.5f}), triangle(p, {0.9f, 0}, {0.15f, 0.5f}, {0.15f, -0.5f}));
}
float glyphIndicator(P2 p) {  // points left
  // The shaft starts at x = -0.25, slightly inside the head's base at -0.2, so no seam shows
  // between them.
  return std::min(triangle(p, {-0.9f, 0}, {-0.2f, 0.6f}, {-0.2f, -0.6f}), box(p, {0.3f, 0}, {0.55f, 0.22f}));
}
// Mirrors the sample point rather than the shape, so both indicators stay identical when one is
// edited.
float glyphIndicatorRight(P2 p) { return glyphIndicator({-p.x, p.y}); }
float glyphHazard(P2 p) {
  float outer = triangle(p, {0, 0.85f}, {-0.9f, -0.7f}, {0.9f, -0.7f});
  float inner = triangle(p, {0, 0.45f}, {-0.5f, -0.45f}, {0.5f, -0.45f});
  return std::max(outer, -inner);
}
// An offset added to p moves the shape the other way: the head is centred at (-0.1, 0.55). It ends
// at y = 0.33 and the body begins at 0.2, which leaves a neck gap.
float person(P2 p) { return std::min(len({p.x + 0.1f, p.y - 0.55f}) - 0.22f, box(p, {-0.1f, -0.3f}, {0.35f, 0.5f})); }
float glyphBeltOn(P2 p) {  // the strap across the body, with a clear edge around it
  float strap = segment(p, {0.45f, 0.6f}, {-0.5f, -0.7f}) - 0.1f;
  // The icon is a single colour, so a strap laid straight over the body would vanish. A strap 0.06
  // wider is cut from the person first, then the real one is added back.
  return std::min(std::max(person(p), -(strap - 0.06f)), strap);
}
// The strap hangs beside the body, whose right edge is at x = 0.25, so it needs no cut-out.
float glyphBeltOff(P2 p) { return std::min(person(p), segment(p, {0.55f, 0.6f}, {0.7f, -0.7f}) - 0.08f); }
float glyphCamera(P2 p) {
  float body = box(p, {0, -0.1f}, {0.8f, 0.5f});
  // Subtracted from the body below, so the lens is a clear hole.
  float lens = len({p.x, p.y + 0.1f}) - 0.32f;
  return std::min(std::max(body, -lens), box(p, {-0.3f, 0.5f}, {0.25f, 0.12f}));
}
float glyphHorn(P2 p) { return std::min(triangle(p, {-0.5f, 0}, {0.6f, 0.6f}, {0.6f, -0.6f}), box(p, {-0.65f, 0}, {0.2f, 0.2f})); }
float glyphMusic(P2 p) {
  float heads = std::min(len({p.x + 0.45f, p.y + 0.55f}) - 0.22f, len({p.x - 0.45f, p.y + 0.4f}) - 0.22f);
  // Each stem starts at the height of its note head's centre and overlaps its right edge, so the
  // two join without a gap.
  float stems = std::min(box(p, {-0.27f, 0.05f}, {0.06f, 0.6f}), box(p, {0.63f, 0.2f}, {0.06f, 0.6f}));
  return std::min({heads, stems, segment(p, {-0.27f, 0.62f}, {0.63f, 0.77f}) - 0.1f});
}
float glyphCab(P2 p) {  // three sliders: the cab panel's opener
  float bars = std::min({box(p, {0, 0.5f}, {0.8f, 0.06f}), box(p, {0, 0}, {0.8f, 0.06f}), box(p, {0, -0.5f}, {0.8f, 0.06f})});
  float knobs = std::min({len({p.x + 0.35f, p.y - 0.5f}) - 0.16f, len({p.x - 0.3f, p.y}) - 0.16f, len({p.x + 0.1f, p.y + 0.5f}) - 0.16f});
  return std::min(bars, knobs);
}

// ---- emoji faces for the win burst: a yellow face with features drawn from distances ----

struct Ink {
  float r, g, b;
};
constexpr Ink kFace{1.0f, 0.82f, 0.2f}, kFeature{0.36f, 0.2f, 0.06f}, kRed{0.93f, 0.16f, 0.24f},
    kWhite{1, 1, 1}, kShades{0.08f, 0.08f, 0.12f}, kTongue{0.95f, 0.42f, 0.45f};

// The premultiplied colour of one pixel, painted layer by layer.
struct Paint {
  float r = 0, g = 0, b = 0, a = 0;
  // Has no default: it must be set before the first over(), which scales distances by it to get an
  // edge one texel wide.
  float pixels;  // texels per unit of distance
  // Blends this layer over what is already there, so the order of calls decides what hides what.
  // Shade scales the colour but not the coverage, and may push it above 1; set() clamps it at the
  // end.
  void over(float sd, Ink ink, float shade = 1) {
    float cover = std::clamp(0.5f - sd * pixels, 0.0f, 1.0f);
    r = ink.r * shade * cover + r * (1 - cover);
    g = ink.g * shade * cover + g * (1 - cover);
    b = ink.b * shade * cover + b * (1 - cover);
    a = cover + a * (1 - cover);
  }
};

float circle(P2 p, P2 c, float r) { return len({p.x - c.x, p.y - c.y}) - r; }
// The lower (or, with up, upper) half of a ring: a smile, a frown or a closed eye.
float arc(P2 p, P2 c, float r, float width, bool up = false) {
  float ring = std::fabs(circle(p, c, r)) - width;
  return std::max(ring, up ? c.y - p.y : p.y - c.y);
}
float heart(P2 p, P2 c, float s) {
  // The heart is worked out at unit size and the result multiplied by s again. Without that, a
  // heart of size 0.2 would report distances five times too large and lose its soft edge.
  P2 q{(p.x - c.x) / s, (p.y - c.y) / s};
  float lobes = std::min(circle(q, {-0.5f, 0.25f}, 0.55f), circle(q, {0.5f, 0.25f}, 0.55f));
  return std::min(lobes, triangle(q, {-1.0f, 0.05f}, {1.0f, 0.05f}, {0, -1.0f})) * s;
}
float star(P2 p, P2 c, float r) {
  P2 q{p.x - c.x, p.y - c.y};
  // The swapped arguments measure the angle from straight up, so one point faces upwards. The
  // outline then swings between r at the five points and 0.24 r in the notches.
  float angle = std::atan2(q.x, q.y);
  return len(q) - r * (0.62f + 0.38f * std::cos(5 * angle));
}

void face(Paint& c, P2 p) {
  float d = circle(p, {0, 0}, 0.92f);
  c.over(d + 0.04f, {0.86f, 0.55f, 0.08f});  // rim
  c.over(d + 0.09f, kFace, 1.0f + 0.12f * p.y);
}
void faceSmile(Paint& c, P2 p) {
  face(c, p);
  c.over(std::min(circle(p, {-0.3f, 0.22f}, 0.1f), circle(p, {0.3f, 0.22f}, 0.1f)), kFeature);
  c.over(arc(p, {0, 0.05f}, 0.48f, 0.06f), kFeature);
}
void faceGrin(Paint& c, P2 p) {  // laughing: eyes shut, mouth wide open
  face(c, p);
  c.over(std::min(arc(p, {-0.3f, 0.18f}, 0.14f, 0.05f, true), arc(p, {0.3f, 0.18f}, 0.14f, 0.05f, true)), kFeature);
  // The lower half of a disc, cut flat at y = -0.05. Adding 0.05 to it below shrinks it on every
  // side, so teeth and tongue keep a dark border; the teeth fill y from -0.17 to -0.10.
  float mouth = std::max(circle(p, {0, -0.05f}, 0.5f), p.y + 0.05f);
  c.over(mouth, kFeature);
  c.over(std::max(mouth + 0.05f, -0.17f - p.y), kWhite);
  c.over(std::max(mouth + 0.05f, circle(p, {0, -0.62f}, 0.3f)), kTongue);
}
void faceHeartEyes(Paint& c, P2 p) {
  face(c, p);
  c.over(std::min(heart(p, {-0.33f, 0.22f}, 0.2f), heart(p, {0.33f, 0.22f}, 0.2f)), kRed);
  c.over(arc(p, {0, -0.02f}, 0.42f, 0.06f), kFeature);
}
void faceStarEyes(Paint& c, P2 p) {
  face(c, p);
  c.over(std::min(star(p, {-0.33f, 0.22f}, 0.23f), star(p, {0.33f, 0.22f}, 0.23f)), kRed, 1.05f);
  float mouth = std::max(circle(p, {0, -0.12f}, 0.4f), p.y + 0.12f);
  c.over(mouth, kFeature);
  c.over(std::max(mouth + 0.05f, -0.24f - p.y), kWhite);
}
void faceCool(Paint& c, P2 p) {  // sunglasses and a crooked smile
  face(c, p);
  float lenses = std::min(circle(p, {-0.33f, 0.2f}, 0.24f), circle(p, {0.33f, 0.2f}, 0.24f));
  c.over(std::min({lenses, box(p, {0, 0.34f}, {0.62f, 0.05f})}), kShades);
  // The circle reaches only the left lens: its centre is about 0.52 from the right one, more than
  // the 0.48 their radii add up to.
  c.over(std::max(lenses + 0.06f, circle(p, {-0.1f, 0.5f}, 0.3f)), {0.45f, 0.5f, 0.6f});  // a glint
  c.over(arc(p, {0.1f, -0.05f}, 0.36f, 0.055f), kFeature);
}
void faceWink(Paint& c, P2 p) {  // one eye shut, tongue out
  face(c, p);
  c.over(std::min(circle(p, {-0.3f, 0.22f}, 0.1f), arc(p, {0.3f, 0.24f}, 0.13f, 0.05f, true)), kFeature);
  c.over(arc(p, {0, 0.02f}, 0.45f, 0.06f), kFeature);
  // Cut at y = -0.43, the middle of the smile's stroke at its lowest point, and painted after it,
  // so the tongue seems to come out of the mouth.
  c.over(std::max(circle(p, {0.12f, -0.47f}, 0.17f), p.y + 0.43f), kTongue);  // below the smile
}

using Face = void (*)(Paint&, P2);
// Layers are gathered premultiplied, then divided by alpha before they are stored. The small floor
// on the divisor avoids 0 / 0 in the clear corners.
template <Face F>
bool emoji(Texture& t) {
  return paint(t, 128, 128, [](int x, int y, int w, int h, unsigned char* px) {
    Paint c;
    c.pixels = w / 2.0f;
    F(c, {(x + 0.5f) / w * 2 - 1, 1 - (y + 0.5f) / h * 2});
    // Straight alpha, as every other picture.
    float a = std::max(c.a, 1e-4f);
    set(px, c.r / a, c.g / a, c.b / a, c.a);
  });
}

// The initialiser runs for its side effect, registering the makers during static initialisation;
// the value itself means nothing.
const bool kRegistered = [] {
  AssetLibrary::registerTextureMaker("white", [](Texture& t) {
    return paint(t, 4, 4, [](int, int, int, int, unsigned char* px) { set(px, 1, 1, 1); });
  });
  AssetLibrary::registerTextureMaker("checker", [](Texture& t) {
    return paint(t, 64, 64, [](int x, int y, int, int, unsigned char* px) {
      // Squares of 8 pixels, eight each way. The even count lets the pattern continue unbroken
      // when the texture repeats.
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
      // Fine grain per pixel plus a weaker patch value shared by 6 by 6 blocks. The weights add up
      // to exactly 1 at the brightest.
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
      // At 64 pixels wide this lights columns 3 and 4 on one side and 59 and 60 on the other.
      bool edge = (u > 0.04f && u < 0.08f) || (u > 0.92f && u < 0.96f);
      // Columns 31 and 32, in the upper half of the rows only, so each repeat along V holds one
      // dash and an equal gap.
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
      // Tracks use the same grey range as the bare road, 0.42 to 0.52; the snow runs from 0.7 to
      // 0.8, with blocks stretched along V.
      float v = track ? 0.42f + 0.1f * n : 0.7f + 0.06f * n + 0.04f * m;
      set(px, v, v * 1.01f, v * 1.05f);
    });
  });
  // Chevrons pointing along +U, for scrolling route arrows.
  AssetLibrary::registerTextureMaker("arrow", [](Texture& t) {
    return paint(t, 128, 64, [](int x, int y, int w, int h, unsigned char* px) {
      // The remainder restarts u every 64 pixels, which puts two identical chevrons in one
      // texture.
      float u = static_cast<float>(x % (w / 2)) / (w / 2), v = std::fabs(static_cast<float>(y) / h - 0.5f);
      float d = u - v;  // chevron: u = |v| + k
      bool on = d > 0.15f && d < 0.45f;
      set(px, 1, 1, 1, on ? 1.0f : 0.0f);
    });
  });
  AssetLibrary::registerTextureMaker("round", [](Texture& t) {
    return paint(t, 64, 64, [](int x, int y, int w, int h, unsigned char* px) {
      float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
      // Solid up to radius 31, then fading to nothing at 32, so the rim is smooth without touching
      // the texture's border.
      float a = std::clamp(w / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      set(px, 1, 1, 1, a);
    });
  });
  AssetLibrary::registerTextureMaker("soft", [](Texture& t) {
    return paint(t, 64, 64, [](int x, int y, int w, int h, unsigned char* px) {
      float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
      // Falls evenly from the centre to 0 at the rim. Squaring it below makes the fade gentler at
      // the end: halfway out, 0.5 becomes 0.25.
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
      // Multiplying by the float first avoids an integer y / h, which would be 0 on every row. The
      // last row comes to about 0.75.
      float g = 1.0f - 0.25f * y / h;
      set(px, g, g, g, roundedCoverage(x, y, w, h, 18));
    });
  });
  // Cab control icons.
  AssetLibrary::registerTextureMaker("icon_wheel", icon<glyphWheel>);
  AssetLibrary::registerTextureMaker("icon_tilt", icon<glyphTilt>);
  AssetLibrary::registerTextureMaker("icon_arrows", icon<glyphArrows>);
  AssetLibrary::registerTextureMaker("icon_indicator", icon<glyphIndicator>);
  AssetLibrary::registerTextureMaker("icon_indicator_right", icon<glyphIndicatorRight>);
  AssetLibrary::registerTextureMaker("icon_hazard", icon<glyphHazard>);
  AssetLibrary::registerTextureMaker("icon_belt_on", icon<glyphBeltOn>);
  AssetLibrary::registerTextureMaker("icon_belt_off", icon<glyphBeltOff>);
  AssetLibrary::registerTextureMaker("icon_camera", icon<glyphCamera>);
  AssetLibrary::registerTextureMaker("icon_horn", icon<glyphHorn>);
  AssetLibrary::registerTextureMaker("icon_music", icon<glyphMusic>);
  AssetLibrary::registerTextureMaker("icon_cab", icon<glyphCab>);
  // Faces for the win panels' emoji burst.
  AssetLibrary::registerTextureMaker("emoji_smile", emoji<faceSmile>);
  AssetLibrary::registerTextureMaker("emoji_grin", emoji<faceGrin>);
  AssetLibrary::registerTextureMaker("emoji_heart_eyes", emoji<faceHeartEyes>);
  AssetLibrary::registerTextureMaker("emoji_star_eyes", emoji<faceStarEyes>);
  AssetLibrary::registerTextureMaker("emoji_cool", emoji<faceCool>);
  AssetLibrary::registerTextureMaker("emoji_wink", emoji<faceWink>);
  return true;
}();

}  // namespace
}  // namespace rh
