// SPDX-License-Identifier: MIT
// TrueType fonts on the CPU through stb_truetype: metrics, wrap, best fit and per-size glyph atlases.
#include "engine/render/font.h"

#include <stb/stb_truetype.h>

#include <atomic>
#include <cmath>
#include <unordered_map>

#include "engine/core/files.h"
#include "platform/log.h"

namespace rh::gfx {

namespace {

// Font::id() returns 0 for a font that is not loaded, so real ids start at 1. Font::init takes a
// new one for each successful load, and loading again into the same Font therefore changes its id.
std::atomic<uint64_t> nextFontId{1};

constexpr int kGutter = 1;  // empty pixels around each glyph so filtering never bleeds a neighbour in

int clampSize(int size) { return std::clamp(size, Font::kMinSize, Font::kMaxSize); }

// Smallest power of two not below v: 118 gives 128, 128 stays 128, and anything up to 1 gives 1.
int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Where one code point's bitmap sits in the atlas. A glyph with nothing to draw, such as a space,
// is stored too, with an empty box, so bake does not measure it again.
struct BakedGlyph {
  int page = 0;
  int x = 0, y = 0, w = 0, h = 0;  // in the page, pixels
  int xoff = 0, yoff = 0;          // bitmap corner relative to pen and baseline
};

// Everything baked for one pixel size. Glyphs are keyed by code point, not glyph index, so two
// code points that share a glyph each get their own bitmap. The packer state describes the last
// page alone; earlier pages take no more glyphs.
struct SizeAtlas {
  int size = 0;
  std::vector<FontAtlasPage> pages;
  std::unordered_map<uint32_t, BakedGlyph> glyphs;
  // Shelf packer state on the last page.
  int penX = 0, penY = 0, shelfH = 0;
};

// Independent of pixel size, so one entry serves all atlases; walk multiplies the advance by the
// scale.
struct GlyphMetrics {
  int index = 0;
  int advance = 0;  // font units
};

}  // namespace

// The caller must pass i < text.size(), since the first byte is read unchecked. Each path moves i
// forward by at least one, which is what lets loops over a string end.
uint32_t decodeUtf8(std::string_view text, size_t& i) {
  constexpr uint32_t kBad = 0xFFFD;
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte's high bits give the number of continuation bytes. A stray continuation byte or
  // an impossible lead gives -1, and a sequence cut off by the end of the text is rejected before
  // its missing bytes are read.
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return kBad;
  }
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
  // bytes. E2 82 AC starts as 2, becomes 0x82 after the second byte and 0x20AC after the third.
  uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      // Step over the lead byte alone, so the byte that broke the sequence is read again as a
      // possible start of its own.
      ++i;
      return kBad;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest value that needs each length. C0 80 decodes to 0, below 0x80, so this overlong form
  // is refused, as are surrogates and values past 0x10FFFF.
  static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kBad;
  }
  i += extra + 1;
  return cp;
}

// The loaded state behind a Font. The stb_truetype info points into the font bytes, so those must
// stay in place as long as it is used; moving a Font hands over the pointer to this object and
// leaves the bytes where they are.
struct Font::Impl {
  // The font file's bytes: a copy handed in, or the file mapped.
  std::vector<uint8_t> data;
  std::unique_ptr<MappedFile> mapped;
  // A non-null mapping means the font came from loadFile; otherwise the bytes are in data.
  const uint8_t* bytes() const { return mapped ? mapped->data() : data.data(); }
  size_t size() const { return mapped ? mapped->size() : data.size(); }
  stbtt_fontinfo info{};
  uint64_t id = 0;
  std::string source;
  int ascent = 0, descent = 0, lineGap = 0;  // font units
  // Caches filled from const methods, hence mutable. References to entries survive later
  // insertions into an unordered_map, which glyph, atlas and bake rely on when they return them.
  mutable std::unordered_map<uint32_t, GlyphMetrics> metrics;
  mutable std::unordered_map<int, SizeAtlas> atlases;

  // Clamps by itself, so metrics asked for at size 0 or 1000 are those of size 1 or 256.
  float scale(int size) const {
    return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(clampSize(size)));
  }

  const GlyphMetrics& glyph(uint32_t cp) const {
    auto it = metrics.find(cp);
    if (it != metrics.end()) return it->second;
    GlyphMetrics m;
    // Index 0 is the font's missing-glyph shape. It is cached and drawn like any other, and
    // hasGlyph tests for it.
    m.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&info, m.index, &m.advance, &lsb);
    return metrics.emplace(cp, m).first->second;
  }

  // Walks one line, calling fn(codepoint, glyph index, pen x in pixels) per glyph; returns the end pen x.
  // Measuring and layout both go through here, so they cannot disagree.
  template <typename Fn>
  float walk(std::string_view line, int size, Fn&& fn) const {
    float s = scale(size);
    float pen = 0;
    int prev = -1;
    for (size_t i = 0; i < line.size();) {
      uint32_t cp = decodeUtf8(line, i);
      // Line break characters neither move the pen nor reset prev, so kerning carries across them.
      if (cp == '\n' || cp == '\r') continue;
      const GlyphMetrics& g = glyph(cp);
      // Kerning depends on the pair, so it is added before fn sees the pen: the position handed
      // out already includes it.
      if (prev >= 0) pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&info, prev, g.index)) * s;
      fn(cp, g.index, pen);
      pen += static_cast<float>(g.advance) * s;
      prev = g.index;
    }
    return pen;
  }

  float width(std::string_view line, int size) const {
    return walk(line, size, [](uint32_t, int, float) {});
  }

  // Lines of text; `broken` reports whether a word had to be split to fit.
  std::vector<TextLine> split(std::string_view text, int size, float boxW, bool wrap, bool* broken) const {
    // Handles one paragraph per turn. The loop ends when a paragraph reaches the end of the text,
    // so "a\n" gives two lines, the second empty, and an empty text gives one.
    std::vector<TextLine> out;
    if (broken) *broken = false;
    size_t paraBegin = 0;
    while (true) {
      size_t paraEnd = text.find('\n', paraBegin);
      if (paraEnd == std::string_view::npos) paraEnd = text.size();
      if (!wrap) {
        size_t e = paraEnd;
        // Drops the carriage return of a CRLF ending from the byte range. The wrapping path needs
        // no such step, as it counts '\r' as a space.
        if (e > paraBegin && text[e - 1] == '\r') --e;
        out.push_back({paraBegin, e, width(text.substr(paraBegin, e - paraBegin), size)});
      } else {
        wrapParagraph(text, paraBegin, paraEnd, size, boxW, out, broken);
      }
      if (paraEnd >= text.size()) break;
      paraBegin = paraEnd + 1;
    }
    return out;
  }

  // Greedy wrap: words join the open line while it fits. With a box of 100, words of 40 and spaces
  // of 10, "aa bb cc" measures 40, then 90, then 140, so "aa bb" is emitted at 90 and "cc" opens
  // the next line.
  void wrapParagraph(std::string_view text, size_t begin, size_t end, int size, float boxW,
                     std::vector<TextLine>& out, bool* broken) const {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    auto measure = [&](size_t a, size_t b) { return width(text.substr(a, b - a), size); };
    constexpr size_t kNone = std::string_view::npos;
    // out already holds the lines of earlier paragraphs; comparing with this count shows whether
    // this one added any.
    const size_t emittedBefore = out.size();
    // kNone in lineBegin means no line is open. lineEnd stops at the last accepted word, which
    // keeps trailing spaces out of the range and the width.
    size_t lineBegin = kNone, lineEnd = begin;
    float lineW = 0;
    bool firstLine = true;
    size_t i = begin;
    while (true) {
      size_t wb = i;
      while (wb < end && isSpace(text[wb])) ++wb;
      if (wb >= end) break;
      size_t we = wb;
      while (we < end && !isSpace(text[we])) ++we;
      if (lineBegin == kNone) {
        // The paragraph's first line keeps its leading spaces (indent); wrapped lines start at a word.
        size_t start = firstLine ? begin : wb;
        firstLine = false;
        float w = measure(start, we);
        if (w > boxW) {
          // Too wide on its own: break the word between letters (at least one letter a line).
          if (broken) *broken = true;
          size_t fit = start;
          // Steps by whole code points so that a cut does not fall inside a UTF-8 sequence. The
          // fit > start test lets the first letter through whatever its width; without it a very
          // narrow box would loop forever.
          for (size_t k = start; k < we;) {
            size_t next = k;
            decodeUtf8(text, next);
            if (fit > start && measure(start, next) > boxW) break;
            fit = next;
            k = next;
          }
          if (fit < we) {
            out.push_back({start, fit, measure(start, fit)});
            // The rest of the word goes round again as a word of its own, and is cut again if
            // still too wide. A lone letter wider than the box has fit == we and opens a line
            // below instead.
            i = fit;
            continue;
          }
        }
        lineBegin = start;
        lineEnd = we;
        lineW = w;
        i = we;
        continue;
      }
      // Measured from the start of the line rather than summed word by word, so spaces and kerning
      // between words count.
      float w = measure(lineBegin, we);
      if (w <= boxW) {
        lineEnd = we;
        lineW = w;
        i = we;
        continue;
      }
      out.push_back({lineBegin, lineEnd, lineW});
      lineBegin = kNone;
      // Go back to the word that did not fit; with no line open, it now starts one.
      i = wb;
    }
    if (lineBegin != kNone)
      out.push_back({lineBegin, lineEnd, lineW});
    else if (out.size() == emittedBefore)
      out.push_back({begin, begin, 0});  // empty or blank paragraph
  }

  SizeAtlas& atlas(int size) const {
    // Clamp before the lookup, so that sizes 0 and 1 share one atlas instead of baking two.
    size = clampSize(size);
    auto it = atlases.find(size);
    if (it != atlases.end()) return it->second;
    SizeAtlas& a = atlases[size];
    a.size = size;
    // Page size from the area ASCII + Latin-1 need, so one page usually holds them all.
    float s = scale(size);
    long area = 0;
    auto eachLatin = [](auto&& fn) {
      for (uint32_t cp = 32; cp < 127; ++cp) fn(cp);
      for (uint32_t cp = 160; cp < 256; ++cp) fn(cp);
      fn(0xFFFD);
    };
    eachLatin([&](uint32_t cp) {
      int x0, y0, x1, y1;
      stbtt_GetGlyphBitmapBox(&info, glyph(cp).index, s, s, &x0, &y0, &x1, &y1);
      area += static_cast<long>(x1 - x0 + 2 * kGutter) * (y1 - y0 + 2 * kGutter);
    });
    // The extra 40% allows for space lost by packing in shelves. At size 32 an area of 10000
    // becomes 14000: its root, 118, gives a width of 128, and 109 + 32 + 4 = 145 gives a height of
    // 256.
    int w = std::clamp(nextPow2(static_cast<int>(std::sqrt(static_cast<double>(area) * 1.4))), 64, 2048);
    int h = std::clamp(nextPow2(static_cast<int>(area * 1.4 / w) + size + 4), 64, 4096);
    a.pages.push_back(newPage(w, h));
    eachLatin([&](uint32_t cp) { bake(a, size, cp); });
    return a;
  }

  // Draws every glyph of a page again into fresh pixels; the same bitmaps as when first baked.
  void redraw(SizeAtlas& a, int index) const {
    FontAtlasPage& page = a.pages[static_cast<size_t>(index)];
    // Refills the pixels without touching version: they match what was uploaded, so a GPU copy
    // made earlier is still current.
    page.alpha.assign(static_cast<size_t>(page.width) * page.height, 0);
    const float s = scale(a.size);
    for (const auto& [cp, g] : a.glyphs)
      if (g.page == index && g.w > 0 && g.h > 0)
        stbtt_MakeGlyphBitmap(&info, &page.alpha[static_cast<size_t>(g.y) * page.width + g.x], g.w, g.h,
                              page.width, s, s, glyph(cp).index);
  }

  static FontAtlasPage newPage(int w, int h) {
    FontAtlasPage p;
    p.width = w;
    p.height = h;
    p.alpha.assign(static_cast<size_t>(w) * h, 0);
    // A FontPageTexture starts at version 0, so a new page differs from it and gets uploaded on
    // first use.
    p.version = 1;
    return p;
  }

  // Returns the glyph's place in the atlas, drawing it on first request. Glyphs go left to right
  // on a shelf as tall as its tallest cell, then on a new shelf below, then on a new page.
  const BakedGlyph& bake(SizeAtlas& a, int size, uint32_t cp) const {
    auto it = a.glyphs.find(cp);
    if (it != a.glyphs.end()) return it->second;
    float s = scale(size);
    int gi = glyph(cp).index;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info, gi, s, s, &x0, &y0, &x1, &y1);
    BakedGlyph g;
    g.w = x1 - x0;
    g.h = y1 - y0;
    g.xoff = x0;
    g.yoff = y0;
    if (g.w > 0 && g.h > 0) {
      // The gutter goes on all four sides: a glyph 10 pixels wide takes a cell of 12 and is drawn
      // one pixel in.
      int cellW = g.w + 2 * kGutter, cellH = g.h + 2 * kGutter;
      FontAtlasPage* page = &a.pages.back();
      if (a.penX + cellW > page->width) {
        a.penX = 0;
        a.penY += a.shelfH;
        a.shelfH = 0;
      }
      if (a.penY + cellH > page->height) {
        int w = std::max(page->width, nextPow2(cellW)), h = std::max(page->height, nextPow2(cellH));
        a.pages.push_back(newPage(w, h));
        // push_back may have moved the pages, so the old pointer cannot be used any more.
        page = &a.pages.back();
        a.penX = a.penY = a.shelfH = 0;
      }
      g.page = static_cast<int>(a.pages.size()) - 1;
      // This glyph is not in a.glyphs yet, so redraw restores just the earlier ones and the call
      // below adds the new one.
      if (page->alpha.empty()) redraw(a, g.page);  // let go after upload: the old glyphs first
      g.x = a.penX + kGutter;
      g.y = a.penY + kGutter;
      stbtt_MakeGlyphBitmap(&info, &page->alpha[static_cast<size_t>(g.y) * page->width + g.x], g.w, g.h,
                            page->width, s, s, gi);
      a.penX += cellW;
      a.shelfH = std::max(a.shelfH, cellH);
      ++page->version;
    }
    return a.glyphs.emplace(cp, g).first->second;
  }
};

// Defined here rather than in the header because unique_ptr needs the complete Impl to destroy it.
Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

// A failed load, here or in init, also drops any font loaded before, leaving valid() false.
bool Font::loadFile(const std::string& path, Log* log) {
  std::unique_ptr<MappedFile> file = MappedFile::open(path);
  if (!file) {
    if (log) log->error("FONT: could not open font file, on " + path);
    impl_.reset();
    return false;
  }
  auto impl = std::make_unique<Impl>();
  impl->mapped = std::move(file);
  if (!init(std::move(impl))) {
    if (log) log->error("FONT: not a TrueType font, on " + path);
    return false;
  }
  // Set through impl_, since init has taken over the local pointer.
  impl_->source = path;
  return true;
}

bool Font::loadMemory(std::vector<uint8_t> ttf, Log* log) {
  auto impl = std::make_unique<Impl>();
  impl->data = std::move(ttf);
  // Read now for the message below: init takes the impl and destroys it on failure.
  const size_t size = impl->data.size();
  if (!init(std::move(impl))) {
    if (log) log->error("FONT: not a TrueType font, on " + std::to_string(size) + " bytes in memory");
    return false;
  }
  return true;
}

bool Font::init(std::unique_ptr<Impl> impl) {
  // Data shorter than 12 bytes fails here, before stb_truetype looks at it.
  int offset = impl->size() >= 12 ? stbtt_GetFontOffsetForIndex(impl->bytes(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes(), offset)) {
    impl_.reset();
    return false;
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  impl->id = nextFontId.fetch_add(1);
  impl_ = std::move(impl);
  return true;
}

bool Font::valid() const { return impl_ != nullptr; }
uint64_t Font::id() const { return impl_ ? impl_->id : 0; }

const std::string& Font::source() const {
  static const std::string kNone;
  return impl_ ? impl_->source : kNone;
}

float Font::ascent(int size) const { return impl_ ? impl_->ascent * impl_->scale(size) : 0.0f; }
// The font stores descent as a negative number below the baseline; the sign is turned here.
// lineHeight subtracts it for the same reason: 800, -200 and a gap of 90 make 1090 font units.
float Font::descent(int size) const { return impl_ ? -impl_->descent * impl_->scale(size) : 0.0f; }
float Font::lineHeight(int size) const {
  return impl_ ? (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(size) : 0.0f;
}

bool Font::hasGlyph(uint32_t codepoint) const { return impl_ && impl_->glyph(codepoint).index != 0; }

float Font::lineWidth(std::string_view line, int size) const {
  return impl_ ? impl_->width(line, size) : 0.0f;
}

std::vector<TextLine> Font::lines(std::string_view text, int size, float boxWidth, bool wrap) const {
  // One empty line even without a font, so callers can count on having at least one.
  if (!impl_) return {TextLine{}};
  return impl_->split(text, size, boxWidth, wrap, nullptr);
}

// Without wrap, boxWidth has no effect. An empty text in a loaded font still measures one line
// high.
Vec2 Font::measure(std::string_view text, int size, float boxWidth, bool wrap) const {
  if (!impl_) return {};
  std::vector<TextLine> ls = impl_->split(text, size, boxWidth, wrap, nullptr);
  float w = 0;
  for (const TextLine& l : ls) w = std::max(w, l.width);
  return {w, static_cast<float>(ls.size()) * lineHeight(size)};
}

bool Font::fits(std::string_view text, int size, float boxWidth, float boxHeight, bool wrap) const {
  if (!impl_) return false;
  constexpr float kSlack = 0.01f;  // rounding noise must not flip a fit
  bool broken = false;
  std::vector<TextLine> ls = impl_->split(text, size, boxWidth, wrap, &broken);
  if (broken) return false;
  if (static_cast<float>(ls.size()) * lineHeight(size) > boxHeight + kSlack) return false;
  for (const TextLine& l : ls)
    if (l.width > boxWidth + kSlack) return false;
  return true;
}

// Binary search over whole sizes. For 10..20 with 14 the largest that fits, it tries 20 and 10,
// then 15 (no), 12, 13 and 14 (yes), and stops with lo at 14 and hi at 15.
int Font::fitSize(std::string_view text, float boxWidth, float boxHeight, int minSize, int maxSize,
                  bool wrap) const {
  minSize = clampSize(minSize);
  maxSize = clampSize(maxSize);
  if (maxSize < minSize) std::swap(minSize, maxSize);
  // Text shrinks in proportion to its size, so "fits" only turns false going up: search for the edge.
  if (fits(text, maxSize, boxWidth, boxHeight, wrap)) return maxSize;
  int lo = minSize, hi = maxSize;  // fits(lo) unknown, fits(hi) false
  if (!fits(text, lo, boxWidth, boxHeight, wrap)) return minSize;
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    if (fits(text, mid, boxWidth, boxHeight, wrap))
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

TextLayout Font::layout(std::string_view text, int size, const Rect& box, TextAlign align, bool wrap) const {
  TextLayout out;
  size = clampSize(size);
  out.size = size;
  if (!impl_) return out;
  out.lineHeight = lineHeight(size);
  out.lines = impl_->split(text, size, box.w, wrap, nullptr);
  float blockH = static_cast<float>(out.lines.size()) * out.lineHeight;
  float top = box.y;
  int v = verticalIndex(align), hz = horizontalIndex(align);
  if (v == 1)
    top = box.y + (box.h - blockH) * 0.5f;
  else if (v == 2)
    top = box.bottom() - blockH;
  top = std::round(top);

  // This reference holds while glyphs are baked below, but its pages may move, so each glyph looks
  // up its page after bake returns.
  SizeAtlas& atlas = impl_->atlas(size);
  float asc = ascent(size);
  float minX = 1e30f, maxW = 0;
  for (size_t li = 0; li < out.lines.size(); ++li) {
    const TextLine& line = out.lines[li];
    float x = box.x;
    if (hz == 1)
      x = box.x + (box.w - line.width) * 0.5f;
    else if (hz == 2)
      x = box.right() - line.width;
    x = std::round(x);
    minX = std::min(minX, x);
    maxW = std::max(maxW, line.width);
    float baseline = std::round(top + static_cast<float>(li) * out.lineHeight + asc);
    impl_->walk(text.substr(line.begin, line.end - line.begin), size, [&](uint32_t cp, int, float pen) {
      // Spaces need no quad; walk has already counted their advance.
      if (cp == ' ' || cp == '\t') return;
      const BakedGlyph& g = impl_->bake(atlas, size, cp);
      if (g.w <= 0 || g.h <= 0) return;
      const FontAtlasPage& page = atlas.pages[g.page];
      GlyphQuad q;
      // The pen is rounded for each glyph, so a bitmap covers whole pixels at its own size. The
      // offsets are whole numbers, and yoff is negative for a glyph that rises above the baseline.
      q.rect = {std::round(x + pen) + static_cast<float>(g.xoff), baseline + static_cast<float>(g.yoff),
                static_cast<float>(g.w), static_cast<float>(g.h)};
      q.uv = {static_cast<float>(g.x) / page.width, static_cast<float>(g.y) / page.height,
              static_cast<float>(g.w) / page.width, static_cast<float>(g.h) / page.height};
      q.page = g.page;
      q.codepoint = cp;
      out.quads.push_back(q);
    });
  }
  out.bounds = {out.lines.empty() ? box.x : minX, top, maxW, blockH};
  return out;
}

// The pages may have empty alpha after a release; pagePixels is the way to get at the pixels.
// Baking can add pages, so do not keep a reference to one of them across a layout.
const std::vector<FontAtlasPage>& Font::atlasPages(int size) const {
  static const std::vector<FontAtlasPage> kNone;
  return impl_ ? impl_->atlas(size).pages : kNone;
}

const std::vector<uint8_t>& Font::pagePixels(int size, int page) const {
  static const std::vector<uint8_t> kNone;
  if (!impl_) return kNone;
  SizeAtlas& a = impl_->atlas(size);
  if (page < 0 || static_cast<size_t>(page) >= a.pages.size()) return kNone;
  // Empty alpha is the mark of a released page.
  if (a.pages[static_cast<size_t>(page)].alpha.empty()) impl_->redraw(a, page);
  return a.pages[static_cast<size_t>(page)].alpha;
}

void Font::releasePagePixels(int size, int page) const {
  if (!impl_) return;
  SizeAtlas& a = impl_->atlas(size);
  if (page < 0 || static_cast<size_t>(page) >= a.pages.size()) return;
  // Swapping with an empty vector frees the memory, whereas clear() would keep the capacity. The
  // version stays as it is, so the uploaded texture still counts as current.
  std::vector<uint8_t>().swap(a.pages[static_cast<size_t>(page)].alpha);
}

}  // namespace rh::gfx
