// SPDX-License-Identifier: MIT
// TrueType fonts on the CPU: metrics, measuring, word wrap, best-fit sizes, and glyph atlases baked per
// pixel size on demand (ASCII and Latin-1 up front, any other code point the first time it is laid out).
// Needs stb_truetype (through libstb) and no GL, so the UI model can measure and lay out text headless.
//
// One layout function serves both sides: the UI model measures with it and the renderer draws the quads
// it returns, so what is measured is what is drawn. Sizes are whole pixels per em (like a CSS font-size).
// Text is UTF-8; '\n' starts a new line. A Font is not thread-safe (layout may bake glyphs).
#pragma once

#include "platform/log.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"

namespace rh::gfx {

using ::rh::Log;

// One line of laid-out text: a byte range of the source string (trailing spaces left out) and its width.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0;
};

// One glyph to draw: where on screen (pixels, top-left origin) and where in which atlas page (0..1).
struct GlyphQuad {
  Rect rect;
  Rect uv;
  int page = 0;
  uint32_t codepoint = 0;
};

struct TextLayout {
  int size = 0;
  float lineHeight = 0;
  std::vector<TextLine> lines;
  std::vector<GlyphQuad> quads;
  // The text block as placed in the box: widest line by (line count x line height).
  Rect bounds;
};

// A baked page of glyph coverage, one byte a pixel, rows top to bottom. `version` grows whenever glyphs
// are added, so a GPU copy knows when to upload again. Once uploaded, `alpha` may be let go
// (Font::releasePagePixels) and is then empty until Font::pagePixels draws the glyphs again.
struct FontAtlasPage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
  uint32_t version = 0;
};

class Font {
 public:
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 256;

  Font();
  ~Font();
  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads a .ttf file, mapped rather than read: only the tables and glyphs used are ever read from
  // it. False (and "FONT: ..." in the log) when the file is missing or not a font.
  bool loadFile(const std::string& path, Log* log = nullptr);
  // Same from the bytes of a .ttf; the font keeps its own copy.
  bool loadMemory(std::vector<uint8_t> ttf, Log* log = nullptr);
  bool valid() const;
  // Unique for each loaded font in this process, so GPU caches can tell fonts apart.
  uint64_t id() const;
  // The file the font came from ("" from memory).
  const std::string& source() const;

  // Metrics in pixels at a size (clamped to kMinSize..kMaxSize). All 0 for a font that is not loaded.
  float ascent(int size) const;      // line top to baseline
  float descent(int size) const;     // baseline to the lowest descender, positive
  float lineHeight(int size) const;  // baseline to baseline
  bool hasGlyph(uint32_t codepoint) const;

  // Width of one line of text in pixels (newlines are not looked at; pass a single line).
  float lineWidth(std::string_view line, int size) const;
  // Splits text into lines: at each '\n', and with wrap also between words so each line fits boxWidth
  // (a word wider than the box is broken between letters). Always at least one line.
  std::vector<TextLine> lines(std::string_view text, int size, float boxWidth, bool wrap) const;
  // Size of the text block: widest line by (line count x line height).
  Vec2 measure(std::string_view text, int size, float boxWidth = 1e9f, bool wrap = false) const;
  // True when the text fits the box at this size: the block is no taller than the box, no line is wider,
  // and (with wrap) no word had to be broken.
  bool fits(std::string_view text, int size, float boxWidth, float boxHeight, bool wrap) const;
  // The largest size in minSize..maxSize at which the text fits the box; minSize when none fits.
  int fitSize(std::string_view text, float boxWidth, float boxHeight, int minSize, int maxSize,
              bool wrap) const;

  // Lays out text in a box with an alignment and returns the glyph quads (baking missing glyphs). Text
  // that does not fit overflows the box from the aligned edge. Line starts and baselines sit on whole
  // pixels so glyphs stay crisp.
  TextLayout layout(std::string_view text, int size, const Rect& box, TextAlign align, bool wrap) const;

  // The atlas pages baked so far for a size (bakes ASCII + Latin-1 for that size on first use).
  const std::vector<FontAtlasPage>& atlasPages(int size) const;
  // A page's pixels, drawn again exactly as baked if they were let go.
  const std::vector<uint8_t>& pagePixels(int size, int page) const;
  // Lets go of a page's pixels (the renderer has them on the graphics card); a glyph baked into it
  // later draws the page again first.
  void releasePagePixels(int size, int page) const;

 private:
  struct Impl;
  bool init(std::unique_ptr<Impl> impl);  // reads the font's header from the impl's bytes
  std::unique_ptr<Impl> impl_;
};

// Reads one UTF-8 code point at text[i] and moves i past it. Malformed bytes read as U+FFFD, one byte each.
uint32_t decodeUtf8(std::string_view text, size_t& i);

}  // namespace rh::gfx
