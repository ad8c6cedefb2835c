// SPDX-License-Identifier: MIT
// Text measurement: word wrap, best fit, alignment, and a measurer plugged in for the real font.
#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace rh::test {
namespace {

// Every character `factor` x size wide: a stand-in for a real font's metrics.
struct WideMeasurer final : TextMeasurer {
  // Width of one character as a fraction of the font size: at 0.5 and size 20, four characters are
  // 40 wide.
  float factor;
  explicit WideMeasurer(float f) : factor(f) {}
  float width(std::string_view text, int size) const override {
    // Counts bytes, which equals characters for the plain ASCII strings measured with it here.
    return factor * size * static_cast<float>(text.size());
  }
  float lineHeight(int size) const override { return 1.0f * size; }
};

TEST(UiText, WrapBreaksAtSpacesAndNewlines) {
  SimpleTextMeasurer m;
  // At size 10 each character is 5.5 wide: 40 units hold 7 characters.
  WrappedText t = wrapText(m, "load the  truck\n\nnow unbreakable", 10, 40);
  // "load the" would need 8 characters, or 44 units, so it breaks after "load". The double space
  // leaves no empty line behind, while the two newlines in a row do.
  EXPECT_EQ(t.lines, (std::vector<std::string>{"load", "the", "truck", "", "now", "unbreakable"}));
  EXPECT_NEAR(t.widths[0], 22, 1e-4);
  EXPECT_GT(t.width(), 40) << "a word wider than the box overflows on its own line";
  // The empty line counts towards the height like the other five.
  EXPECT_NEAR(t.height(), 6 * 11.5f, 1e-4);
  EXPECT_TRUE(wrapText(m, "", 10, 40).lines.empty());
  // Each accented letter takes two bytes in UTF-8, so this string is 5 bytes long but 3 characters
  // wide.
  EXPECT_NEAR(m.width("\xc3\xa9t\xc3\xa9", 10), 3 * 5.5f, 1e-4) << "characters, not bytes";
}

TEST(UiText, BestFitPicksASmallerSizeForLongerText) {
  World w(uiFixtureOptions());
  // Pins the widths to the estimate, which the SimpleTextMeasurer further down has to agree with.
  useEstimatedMetrics(w);
  GameObject* canvas = makeCanvas(w, "Canvas");
  RectTransform* box = makeRect(w, "Box", canvas, {0, 0}, {300, 80});
  auto* text = box->gameObject().addComponent<Text>();
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 8;
  text->resizeTextMaxSize = 60;

  text->setText("Go");
  const int shortSize = text->resolvedFontSize();
  EXPECT_EQ(shortSize, 60) << "a short word fits at the largest size";
  text->setText("Deliver the fuel tanker to the harbour before the countdown runs out");
  const int longSize = text->resolvedFontSize();
  EXPECT_LT(longSize, shortSize);
  // The largest that fits: one size up does not.
  SimpleTextMeasurer m;
  EXPECT_TRUE(wrapText(m, text->text, longSize, 300).fits({300, 80}));
  // Together with the check above, this pins the size to the exact border. It needs longSize to be
  // below the maximum of 60, which the comparison with shortSize has established.
  EXPECT_FALSE(wrapText(m, text->text, longSize + 1, 300).fits({300, 80}));
  EXPECT_GT(wrapText(m, text->text, longSize, 300).lines.size(), 1u) << "it fits by wrapping";

  // What the renderer gets agrees, and every line stays inside the box.
  auto canvases = ui(w).layout();
  ASSERT_EQ(canvases.size(), 1u);
  const UiElement& e = canvases[0].elements.at(0);
  EXPECT_EQ(e.fontSize, longSize);
  for (const UiTextLine& line : e.lines) {
    // The small tolerance absorbs float rounding for lines that touch the edge of the box.
    EXPECT_GE(line.rect.x, e.rect.x - 1e-3);
    EXPECT_LE(line.rect.x + line.rect.width, e.rect.x + e.rect.width + 1e-3);
    EXPECT_GE(line.rect.y, e.rect.y - 1e-3);
    EXPECT_LE(line.rect.y + line.rect.height, e.rect.y + e.rect.height + 1e-3);
  }

  // Too long for any size: the minimum. Without best fit: fontSize as set.
  text->setText(std::string(400, 'x'));
  // Without spaces the text cannot wrap, and even at size 8 it is 400 x 0.55 x 8 = 1760 units wide
  // in a box of 300.
  EXPECT_EQ(text->resolvedFontSize(), 8);
  text->resizeTextForBestFit = false;
  text->fontSize = 17;
  EXPECT_EQ(text->resolvedFontSize(), 17);
}

TEST(UiText, PluggedMeasurerDecidesTheFit) {
  World w(uiFixtureOptions());
  useEstimatedMetrics(w);
  GameObject* canvas = makeCanvas(w, "Canvas");
  RectTransform* box = makeRect(w, "Box", canvas, {0, 0}, {200, 100});
  auto* text = box->gameObject().addComponent<Text>();
  text->resizeTextForBestFit = true;
  text->resizeTextMaxSize = 60;
  text->setText("Garage");
  const int estimated = text->resolvedFontSize();  // 6 x 0.55 x size <= 200: 60
  ui(w).setFontMeasurer("Wide", std::make_shared<WideMeasurer>(1.0f));
  EXPECT_EQ(text->resolvedFontSize(), estimated) << "another font's measurer leaves this one alone";
  text->font = "Wide";
  // Size 33 gives 198 units and 34 would give 204.
  EXPECT_EQ(text->resolvedFontSize(), 33);  // 6 x size <= 200
  // This measurer serves fonts that have none of their own. DejaVuSans is such a font here because
  // useEstimatedMetrics cleared its entry.
  ui(w).setTextMeasurer(std::make_shared<WideMeasurer>(2.0f));
  text->font = "DejaVuSans";
  EXPECT_EQ(text->resolvedFontSize(), 16);  // 12 x size <= 200
  ui(w).setTextMeasurer(nullptr);
  // The text has not changed between these checks, so a size remembered from an earlier measurer
  // would show up as a failure.
  EXPECT_EQ(text->resolvedFontSize(), estimated) << "null brings the estimate back";
}

TEST(UiText, LinesArePlacedByTheAlignment) {
  World w(uiFixtureOptions());
  useEstimatedMetrics(w);
  GameObject* canvas = makeCanvas(w, "Canvas");
  // Must come after useEstimatedMetrics, which would reset this measurer to null.
  ui(w).setTextMeasurer(std::make_shared<WideMeasurer>(0.5f));
  RectTransform* box = makeRect(w, "Box", canvas, {0, 0}, {200, 100});  // screen (540, 310) 200 x 100
  auto* text = box->gameObject().addComponent<Text>();
  text->fontSize = 20;
  text->setText("abcd");  // 40 wide, 20 tall
  struct Case {
    Text::Alignment a;
    Vec2 topLeft;
  };
  // The line leaves 200 - 40 = 160 units free across and 100 - 20 = 80 down. Centring adds half of
  // that, giving 620 and 350; right and lower add all of it, giving 700 and 390.
  const Case cases[] = {
      {Text::Alignment::UpperLeft, {540, 310}},   {Text::Alignment::MiddleCenter, {620, 350}},
      {Text::Alignment::LowerRight, {700, 390}},  {Text::Alignment::UpperRight, {700, 310}},
      {Text::Alignment::LowerCenter, {620, 390}}, {Text::Alignment::MiddleLeft, {540, 350}},
  };
  for (const Case& c : cases) {
    text->alignment = c.a;
    // Copied by value: layout() returns a temporary, and a reference to its element would dangle
    // after this statement.
    const UiElement e = ui(w).layout().at(0).elements.at(0);
    ASSERT_EQ(e.lines.size(), 1u);
    expectRect(e.lines[0].rect, {c.topLeft.x, c.topLeft.y, 40, 20},
               "alignment " + std::to_string(static_cast<int>(c.a)));
  }
}

}  // namespace
}  // namespace rh::test
