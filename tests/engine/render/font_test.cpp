// SPDX-License-Identifier: MIT
// Font metrics, wrapping, best fit and layout: what the UI model relies on to size and place its texts.
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/log.h"
#include "tests/engine/render/render_fixture.h"

namespace rh::gfx {
namespace {

class RenderFont : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sans.loadFile(test::kSansPath)) GTEST_SKIP() << "DejaVu fonts not installed at " << test::kSansPath;
  }
  Font sans;
};

TEST_F(RenderFont, LoadsTrueTypeAndRejectsWhatIsNot) {
  EXPECT_TRUE(sans.valid());
  EXPECT_NE(sans.id(), 0u);
  EXPECT_EQ(sans.source(), test::kSansPath);
  Font bold;
  ASSERT_TRUE(bold.loadFile(test::kBoldPath));
  EXPECT_NE(bold.id(), sans.id());

  Log log;
  log.setQuiet(true);
  Font missing;
  EXPECT_FALSE(missing.loadFile("/no/such/font.ttf", &log));
  EXPECT_FALSE(missing.valid());
  EXPECT_TRUE(log.contains("FONT: could not open font file, on /no/such/font.ttf"));
  Font garbage;
  EXPECT_FALSE(garbage.loadMemory(std::vector<uint8_t>(64, 0x5A), &log));
  EXPECT_FALSE(garbage.valid());
  // A font that is not loaded measures nothing and lays out nothing, without crashing.
  EXPECT_EQ(garbage.lineWidth("GO", 20), 0);
  EXPECT_TRUE(garbage.layout("GO", 20, {0, 0, 100, 40}, TextAlign::MiddleCenter, false).quads.empty());
}

TEST_F(RenderFont, MetricsScaleWithSize) {
  EXPECT_GT(sans.lineHeight(20), 20.0f);  // DejaVu's line is taller than its em
  EXPECT_NEAR(sans.lineHeight(40), 2 * sans.lineHeight(20), 0.01f);
  EXPECT_NEAR(sans.ascent(20) + sans.descent(20), sans.lineHeight(20), 1.0f);
  EXPECT_NEAR(sans.lineWidth("Roadhaul", 40), 2 * sans.lineWidth("Roadhaul", 20), 0.05f);
  EXPECT_GT(sans.lineWidth("GOGO", 20), sans.lineWidth("GO", 20));
  EXPECT_EQ(sans.lineWidth("", 20), 0);
  // Sizes outside the supported range clamp rather than fail.
  EXPECT_EQ(sans.lineHeight(0), sans.lineHeight(Font::kMinSize));
  EXPECT_EQ(sans.lineHeight(10000), sans.lineHeight(Font::kMaxSize));
}

TEST_F(RenderFont, WrapBreaksBetweenWordsToFitTheBox) {
  const std::string text = "Deliver the fuel to the station before dark";
  const float box = 150;
  std::vector<TextLine> lines = sans.lines(text, 20, box, true);
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (const TextLine& l : lines) {
    std::string part = text.substr(l.begin, l.end - l.begin);
    EXPECT_LE(l.width, box) << part;
    EXPECT_NE(part.front(), ' ') << "a wrapped line starts with a space";
    EXPECT_NE(part.back(), ' ') << "a line keeps its trailing space";
    EXPECT_NEAR(l.width, sans.lineWidth(part, 20), 0.01f);
    joined += (joined.empty() ? "" : " ") + part;
  }
  EXPECT_EQ(joined, text);
  // Each line is as full as it can be: the next word would not have fitted.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    std::string withNext = text.substr(lines[i].begin, lines[i + 1].end - lines[i].begin);
    size_t cut = withNext.find(' ', lines[i].end - lines[i].begin + 1);
    EXPECT_GT(sans.lineWidth(withNext.substr(0, cut), 20), box);
  }
  // Without wrap only newlines split.
  EXPECT_EQ(sans.lines(text, 20, box, false).size(), 1u);
  EXPECT_EQ(sans.lines("LEVEL\nCOMPLETE", 20, 1e9f, false).size(), 2u);
  EXPECT_EQ(sans.lines("", 20, 100, true).size(), 1u);
  EXPECT_EQ(sans.lines("A\n\nB", 20, 100, true).size(), 3u);
}

TEST_F(RenderFont, WordWiderThanTheBoxIsBrokenAndDoesNotFit) {
  std::vector<TextLine> lines = sans.lines("Supercalifragilistic", 20, 60, true);
  ASSERT_GT(lines.size(), 1u);
  size_t covered = 0;
  for (const TextLine& l : lines) {
    EXPECT_LE(l.width, 60.0f);
    EXPECT_EQ(l.begin, covered);
    covered = l.end;
  }
  EXPECT_EQ(covered, std::string("Supercalifragilistic").size());
  EXPECT_FALSE(sans.fits("Supercalifragilistic", 20, 60, 1000, true));
}

TEST_F(RenderFont, FitSizePicksTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    float w, h;
    int minSize, maxSize;
    bool wrap;
  };
  const Case cases[] = {
      {"GO", 200, 60, 8, 120, false},
      {"PARK THE TANKER", 200, 60, 8, 120, false},
      {"Deliver the fuel to the station before the time runs out", 200, 60, 4, 120, false},
      {"Deliver the fuel to the station before the time runs out", 200, 120, 8, 120, true},
      {"OK", 400, 400, 10, 40, false},  // everything fits: the maximum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int s = sans.fitSize(c.text, c.w, c.h, c.minSize, c.maxSize, c.wrap);
    EXPECT_GE(s, c.minSize);
    EXPECT_LE(s, c.maxSize);
    EXPECT_TRUE(sans.fits(c.text, s, c.w, c.h, c.wrap));
    if (s < c.maxSize) {
      EXPECT_FALSE(sans.fits(c.text, s + 1, c.w, c.h, c.wrap));
    }
    Vec2 m = sans.measure(c.text, s, c.w, c.wrap);
    EXPECT_LE(m.x, c.w + 0.01f);
    EXPECT_LE(m.y, c.h + 0.01f);
  }
  // Longer text gets a smaller size in the same box.
  int shortSize = sans.fitSize("GO", 200, 60, 8, 120, false);
  int longSize = sans.fitSize("PARK THE TANKER", 200, 60, 8, 120, false);
  EXPECT_GT(shortSize, longSize);
  EXPECT_EQ(sans.fitSize("OK", 400, 400, 10, 40, false), 40);
  // Wrapping into a tall box lets long text stay larger than on one line.
  const char* sentence = "Deliver the fuel to the station before the time runs out";
  EXPECT_GT(sans.fitSize(sentence, 200, 160, 8, 120, true), sans.fitSize(sentence, 200, 160, 8, 120, false));
  // Nothing fits: the minimum, even though it overflows.
  EXPECT_EQ(sans.fitSize(sentence, 20, 5, 12, 40, false), 12);
  // Bounds given the wrong way round still work.
  EXPECT_EQ(sans.fitSize("GO", 200, 60, 120, 8, false), shortSize);
}

TEST_F(RenderFont, LayoutPlacesTheBlockByAlignment) {
  const Rect box{40, 30, 300, 200};
  const std::string text = "Fuel\nStation";
  const int size = 24;
  Vec2 block = sans.measure(text, size);
  for (int a = 0; a < 9; ++a) {
    TextAlign align = static_cast<TextAlign>(a);
    SCOPED_TRACE(a);
    TextLayout l = sans.layout(text, size, box, align, false);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_NEAR(l.bounds.w, block.x, 0.01f);
    EXPECT_NEAR(l.bounds.h, block.y, 0.01f);
    float expectX = horizontalIndex(align) == 0   ? box.x
                    : horizontalIndex(align) == 1 ? box.x + (box.w - block.x) / 2
                                                  : box.right() - block.x;
    float expectY = verticalIndex(align) == 0   ? box.y
                    : verticalIndex(align) == 1 ? box.y + (box.h - block.y) / 2
                                                : box.bottom() - block.y;
    EXPECT_NEAR(l.bounds.x, expectX, 1.0f);
    EXPECT_NEAR(l.bounds.y, expectY, 1.0f);
    // Every glyph sits inside the box (the text fits) and inside its line's band.
    for (const GlyphQuad& q : l.quads) {
      EXPECT_GE(q.rect.x, box.x - 1);
      EXPECT_LE(q.rect.right(), box.right() + 1);
      EXPECT_GE(q.rect.y, l.bounds.y - 1);
      EXPECT_LE(q.rect.bottom(), l.bounds.bottom() + 1);
    }
  }
}

// The renderer lets a page's pixels go once they are on the graphics card: asked again, they are
// drawn exactly as baked, and a glyph baked into such a page later keeps the glyphs already there.
TEST_F(RenderFont, PagesLetGoAreDrawnAgainExactly) {
  const int size = 30;
  const std::vector<uint8_t> baked = sans.pagePixels(size, 0);
  ASSERT_FALSE(baked.empty());
  sans.releasePagePixels(size, 0);
  EXPECT_TRUE(sans.atlasPages(size)[0].alpha.empty());
  EXPECT_EQ(sans.pagePixels(size, 0), baked);

  sans.releasePagePixels(size, 0);
  const uint32_t before = sans.atlasPages(size)[0].version;
  TextLayout omega = sans.layout("\u03A9", size, {0, 0, 200, 100}, TextAlign::UpperLeft, false);  // not Latin-1
  ASSERT_EQ(omega.quads.size(), 1u);
  ASSERT_EQ(omega.quads[0].page, 0);
  const FontAtlasPage& page = sans.atlasPages(size)[0];
  EXPECT_GT(page.version, before);
  ASSERT_EQ(page.alpha.size(), baked.size());
  size_t lost = 0, added = 0;
  for (size_t i = 0; i < baked.size(); ++i) {
    lost += baked[i] != 0 && page.alpha[i] != baked[i];
    added += baked[i] == 0 && page.alpha[i] != 0;
  }
  EXPECT_EQ(lost, 0u);
  EXPECT_GT(added, 20u);  // the new glyph's ink
}

TEST_F(RenderFont, LayoutQuadsMatchTheMeasuredText) {
  TextLayout l = sans.layout("Go Go", 32, {0, 0, 400, 100}, TextAlign::UpperLeft, false);
  ASSERT_EQ(l.quads.size(), 4u);  // the space draws nothing
  EXPECT_NEAR(l.bounds.w, sans.lineWidth("Go Go", 32), 0.01f);
  const auto& pages = sans.atlasPages(32);
  ASSERT_FALSE(pages.empty());
  for (size_t i = 0; i < l.quads.size(); ++i) {
    const GlyphQuad& q = l.quads[i];
    if (i > 0) {
      EXPECT_GT(q.rect.x, l.quads[i - 1].rect.x);
    }
    EXPECT_LE(q.rect.right(), l.bounds.right() + 2);  // ink may overhang the advance by a pixel
    EXPECT_GE(q.uv.x, 0);
    EXPECT_GE(q.uv.y, 0);
    EXPECT_LE(q.uv.right(), 1);
    EXPECT_LE(q.uv.bottom(), 1);
    // The quad is exactly the baked bitmap: its size in pixels equals its size in the atlas.
    const FontAtlasPage& p = pages[q.page];
    EXPECT_NEAR(q.rect.w, q.uv.w * p.width, 0.01f);
    EXPECT_NEAR(q.rect.h, q.uv.h * p.height, 0.01f);
    // The atlas really holds ink there.
    int inked = 0;
    for (int y = 0; y < static_cast<int>(q.rect.h); ++y)
      for (int x = 0; x < static_cast<int>(q.rect.w); ++x)
        inked += p.alpha[(static_cast<size_t>(q.uv.y * p.height) + y) * p.width +
                         static_cast<size_t>(q.uv.x * p.width) + x] > 128;
    EXPECT_GT(inked, 10);
  }
  // Same input, same output.
  TextLayout again = sans.layout("Go Go", 32, {0, 0, 400, 100}, TextAlign::UpperLeft, false);
  ASSERT_EQ(again.quads.size(), l.quads.size());
  EXPECT_EQ(again.quads[3].rect, l.quads[3].rect);
}

TEST_F(RenderFont, BakesLatin1UpFrontAndOtherLettersOnDemand) {
  const std::string latin = "Ünïçødé ß £ ¿";
  TextLayout l = sans.layout(latin, 20, {0, 0, 400, 50}, TextAlign::UpperLeft, false);
  size_t glyphs = 0;
  for (size_t i = 0; i < latin.size();) glyphs += decodeUtf8(latin, i) != ' ';
  EXPECT_EQ(l.quads.size(), glyphs);
  for (const char* s : {"Ü", "ß", "£", "¿"}) {
    size_t i = 0;
    EXPECT_TRUE(sans.hasGlyph(decodeUtf8(s, i))) << s;
  }
  uint32_t before = sans.atlasPages(20).back().version;
  TextLayout euro = sans.layout("€ → Ω", 20, {0, 0, 200, 50}, TextAlign::UpperLeft, false);
  EXPECT_EQ(euro.quads.size(), 3u);
  EXPECT_GT(sans.atlasPages(20).back().version, before) << "new letters must bump the atlas version";
  // Laying out the same letters again bakes nothing new.
  uint32_t after = sans.atlasPages(20).back().version;
  sans.layout("€ → Ω", 20, {0, 0, 200, 50}, TextAlign::UpperLeft, false);
  EXPECT_EQ(sans.atlasPages(20).back().version, after);
}

TEST(RenderFontUtf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> expect;
  };
  const Case cases[] = {
      {"GO", {'G', 'O'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC!", {0x20AC, '!'}},
      {"\xF0\x9F\x9A\x9A", {0x1F69A}},
      {"\xC3", {0xFFFD}},                          // cut short
      {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},     // bad continuation
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.bytes.size();) got.push_back(decodeUtf8(c.bytes, i));
    EXPECT_EQ(got, c.expect) << c.bytes;
  }
}

}  // namespace
}  // namespace rh::gfx
